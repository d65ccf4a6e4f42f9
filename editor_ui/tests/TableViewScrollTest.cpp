#include "editor_ui/tests/TableViewScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

constexpr float kPitch = TableViewScene::kPitch;
constexpr float kFrame = 1.0f / 60;

int Count(const LogCapture& log, const std::string& text) {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(), [&](const LogLine& line) {
        return line.level == LogLevel::Info && line.text == text;
    }));
}

// A list of 100 pictures: 20 rows, 2280 high in a 700 high view.
class TableViewScrollTest : public ::testing::Test {
  protected:
    TableViewScrollTest() { scene.Fill("hair", 100); }

    std::vector<int32_t> Numbers() const {
        std::vector<int32_t> numbers;
        for (TableCell* cell : grid.Pool()) {
            numbers.push_back(cell->GetCurrentNumber());
        }
        return numbers;
    }
    // The pool's first row as a sorted list of numbers.
    std::vector<int32_t> TopRow() const {
        const std::vector<int32_t> all = Numbers();
        std::vector<int32_t> row(all.begin(), all.begin() + 5);
        std::sort(row.begin(), row.end());
        return row;
    }
    void ExpectSettled() const {
        scene.ExpectConsistent();
        scene.ExpectViewCovered();
    }

    TableViewScene scene;
    TableViewController& grid = *scene.grid;
    LogCapture log;
};

TEST_F(TableViewScrollTest, MovingUpByOneRowMovesTheTopRowToTheBottomWithTheNextNumbers) {
    const int objects = scene.ObjectCount();
    scene.ScrollTo(kPitch);
    EXPECT_EQ(Count(log, "MOVE UP!"), 1);
    EXPECT_EQ(Count(log, "MOVE DOWN!"), 0);
    EXPECT_FLOAT_EQ(grid.ScrollProgress(), 0);
    EXPECT_EQ(grid.TopNum(), 40);
    EXPECT_EQ(grid.BottomNum(), 0);
    EXPECT_FLOAT_EQ(grid.MoveHeight(), 40 + kPitch);
    EXPECT_EQ(TopRow(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    for (int32_t n = 35; n < 40; ++n) {
        TableCell& cell = *scene.CellOf(n);
        EXPECT_EQ(cell.GetTransform()->anchoredPosition().y, -(40 + 7 * kPitch)) << n;
        EXPECT_EQ(cell.GetImage()->sprite(), grid.ContentAt(n)) << n;
    }
    EXPECT_EQ(scene.ObjectCount(), objects);
    ExpectSettled();
}

TEST_F(TableViewScrollTest, AJumpOfTwoAndAHalfRowsMovesTwoRowsAndKeepsTheRest) {
    scene.ScrollTo(2.5f * kPitch);
    EXPECT_EQ(Count(log, "MOVE UP!"), 2);
    EXPECT_NEAR(grid.ScrollProgress(), 0.5f * kPitch, TableViewScene::kTolerance);
    EXPECT_EQ(grid.BottomNum(), 5);
    EXPECT_EQ(grid.TopNum(), 45);
    ExpectSettled();
    scene.ScrollTo(3 * kPitch); // the kept half row completes the third move
    EXPECT_EQ(Count(log, "MOVE UP!"), 3);
    ExpectSettled();
}

TEST_F(TableViewScrollTest, ScrollingBackToTheTopRestoresTheHiddenRowAboveTheList) {
    const std::vector<int32_t> filled = Numbers();
    for (float y : {1.2f, 3.7f, 6.1f}) {
        scene.ScrollTo(y * kPitch);
        ExpectSettled();
    }
    scene.ScrollTo(0);
    EXPECT_EQ(Count(log, "MOVE UP!"), 6);
    EXPECT_EQ(Count(log, "MOVE DOWN!"), 6);
    EXPECT_EQ(TopRow(), (std::vector<int32_t>{-5, -4, -3, -2, -1}));
    for (int32_t n = -5; n < 0; ++n) {
        EXPECT_FALSE(TableViewScene::Shown(*scene.CellOf(n)));
    }
    EXPECT_EQ(grid.TopNum(), 35);
    EXPECT_EQ(grid.BottomNum(), -5);
    EXPECT_FLOAT_EQ(grid.MoveHeight(), 40);
    std::vector<int32_t> now = Numbers();
    std::sort(now.begin(), now.end());
    std::vector<int32_t> before = filled;
    std::sort(before.begin(), before.end());
    EXPECT_EQ(now, before);
    ExpectSettled();
}

TEST_F(TableViewScrollTest, OverscrollAtTheTopMovesTheBottomRowAboveWithHiddenNumbersAndBack) {
    scene.ScrollTo(-1.4f * kPitch); // pulled down past the top by more than a row
    EXPECT_EQ(Count(log, "MOVE DOWN!"), 1);
    EXPECT_EQ(TopRow(), (std::vector<int32_t>{-10, -9, -8, -7, -6}));
    EXPECT_EQ(grid.TopNum(), 30);
    ExpectSettled();
    scene.ScrollTo(0); // let go: the spring brings it back
    EXPECT_EQ(Count(log, "MOVE UP!"), 1);
    EXPECT_EQ(TopRow(), (std::vector<int32_t>{-5, -4, -3, -2, -1}));
    EXPECT_EQ(grid.TopNum(), 35);
    ExpectSettled();
}

TEST_F(TableViewScrollTest, OverscrollAtTheBottomShowsNothingPastTheEndAndComesBack) {
    const float end = grid.ScrollRectHeight() - TableViewScene::kHeight; // 1580
    scene.ScrollTo(end);
    ExpectSettled();
    scene.ScrollTo(end + 2.2f * kPitch);
    ExpectSettled();
    for (int32_t n = 100; n < grid.TopNum(); ++n) {
        EXPECT_FALSE(TableViewScene::Shown(*scene.CellOf(n))) << n;
    }
    scene.ScrollTo(end);
    ExpectSettled();
    EXPECT_TRUE(TableViewScene::Shown(*scene.CellOf(99)));
}

TEST_F(TableViewScrollTest, AFingerDragScrollsThePoolWithoutNewObjects) {
    const int objects = scene.ObjectCount();
    scene.world.Frame(); // the scroll view reports the new content size
    scene.world.DragHold({300, 200}, {0, 400}, 20);
    EXPECT_GE(Count(log, "MOVE UP!"), 2);
    ExpectSettled();
    scene.world.Up({300, 600}, 1);
    scene.world.Frames(120); // it glides on and stops
    EXPECT_GT(scene.content->Layout().anchoredPosition().y, 400);
    ExpectSettled();
    scene.world.DragHold({300, 600}, {0, -500}, 20);
    scene.world.Up({300, 100}, 1);
    scene.world.Frames(120);
    EXPECT_GE(Count(log, "MOVE DOWN!"), 2);
    ExpectSettled();
    EXPECT_EQ(scene.ObjectCount(), objects);
}

TEST_F(TableViewScrollTest, MarksAreRefreshedAfterEveryRowMove) {
    scene.selected = [](int32_t n) { return n == 37; };
    scene.Fill("hair", 100);
    scene.ScrollTo(kPitch);
    EXPECT_TRUE(TableViewScene::Marked(*scene.CellOf(37)));
    scene.ScrollTo(0);
    for (TableCell* cell : grid.Pool()) {
        EXPECT_FALSE(TableViewScene::Marked(*cell)) << cell->GetCurrentNumber();
    }
}

TEST_F(TableViewScrollTest, TheIndicatorFollowsThePositionAndFadesOverASecond) {
    scene.world.Frame(); // the scroll view has reported the fill
    const float x = scene.indicator->localPosition().x;
    grid.Scroll({0, 1});
    EXPECT_EQ(scene.indicator->localPosition(), (Vec3{x, -50, 0})) << "at the top: minus its own height";
    grid.Scroll({0, 0.25f});
    EXPECT_NEAR(scene.indicator->localPosition().y, -0.75f * grid.ScrollRectHeight(),
                TableViewScene::kTolerance);
    EXPECT_EQ(grid.ScrollTimer(), 1);

    scene.world.Frame();
    EXPECT_NEAR(scene.indicatorImage->color().a, 1 - kFrame, 1e-4f);
    EXPECT_NEAR(scene.indicatorImage->color().r, 0.4f, 1e-6f);
    scene.world.Frames(44);
    EXPECT_NEAR(scene.indicatorImage->color().a, 0.25f, 1e-4f);
    scene.world.Frames(20); // the timer has run out: the tint stays as last set
    const RgbaColor last = scene.indicatorImage->color();
    EXPECT_LT(last.a, kFrame);
    scene.world.Frames(30);
    EXPECT_EQ(scene.indicatorImage->color(), last);
}

// A list shorter than the pool, pulled down past its top by more than a row and let go: the row that
// comes back below the bottom takes the numbers of its place, hidden, and shows none of the list a
// second time (the monkey once saw the brows' item 22 in two cells after such a fling).
TEST_F(TableViewScrollTest, AShortListPulledPastItsTopAndBackShowsEachItemOnce) {
    scene.Fill("hair", 12);
    scene.ScrollTo(-1.4f * kPitch);
    scene.ScrollTo(0);
    ExpectSettled();
    std::vector<int32_t> shown;
    for (TableCell* cell : grid.Pool()) {
        if (TableViewScene::Shown(*cell)) {
            shown.push_back(cell->GetCurrentNumber());
        }
    }
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

} // namespace
