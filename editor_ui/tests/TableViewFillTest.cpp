#include "editor_ui/tests/TableViewScene.h"

#include "editor_ui/Theme.h"
#include "platform/base/Log.h"
#include "platform/ui/UiButton.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>

namespace {

constexpr RgbaColor kGrey{0.5f, 0.5f, 0.5f, 1};

class TableViewFillTest : public ::testing::Test {
  protected:
    TableViewScene scene;
    TableViewController& grid = *scene.grid;
};

// Starts before the grid in hierarchy order, as the avatar controller does, and looks at the pool.
class PoolProbe : public Component {
  public:
    TableViewController* grid = nullptr;
    size_t poolAtStart = 0;

  protected:
    void Start() override { poolAtStart = grid->Pool().size(); }
};

TEST(TableViewPoolTest, ThePoolExistsBeforeOtherComponentsStart) {
    UiHarness world;
    PoolProbe& probe = world.engine.CreateObject("Avatar").AddComponent<PoolProbe>();
    SceneObject& gridObject = world.engine.CreateObject("Grid");
    probe.grid = &gridObject.AddComponent<TableViewController>();
    world.Frame();
    EXPECT_EQ(probe.poolAtStart, 40u);
}

TEST_F(TableViewFillTest, EachCellIsAnIconWithMarkButtonAndATileChild) {
    ASSERT_EQ(grid.Pool().size(), 40u);
    std::set<SceneObject*> objects;
    for (size_t i = 0; i < grid.Pool().size(); ++i) {
        TableCell& cell = *grid.Pool()[i];
        SceneObject& object = cell.Object();
        objects.insert(&object);
        EXPECT_EQ(object.Name(), "Icon");
        ASSERT_EQ(object.ComponentCount(), 3u);
        EXPECT_EQ(&object.ComponentAt(0), cell.GetSelecter());
        EXPECT_EQ(&object.ComponentAt(1), cell.GetButton());
        EXPECT_EQ(&object.ComponentAt(2), &cell);
        EXPECT_EQ(cell.GetTransform(), &object.Layout());
        EXPECT_EQ(cell.GetSelecter()->color(), Theme::PartSelected());
        EXPECT_EQ(cell.GetCurrentNumber(), int32_t(i) - 5) << "ids start one row before the list";

        ASSERT_EQ(object.ChildCount(), 1u);
        SceneObject& tile = object.Child(0);
        EXPECT_EQ(tile.Name(), "");
        EXPECT_EQ(tile.GetComponent<UiImage>(), cell.GetImage());
        const LayoutRect& layout = tile.Layout();
        EXPECT_EQ(layout.anchorMin(), (Vec2{0, 0}));
        EXPECT_EQ(layout.anchorMax(), (Vec2{1, 1}));
        EXPECT_EQ(layout.pivot(), (Vec2{0, 1}));
        EXPECT_EQ(layout.offsetMin(), (Vec2{0, 0}));
        EXPECT_EQ(layout.offsetMax(), (Vec2{0, 0}));
    }
    EXPECT_EQ(objects.size(), 40u);
}

TEST_F(TableViewFillTest, TwelvePicturesMakeThreeRowsAndHideTheRestOfThePool) {
    scene.Fill("hair", 12);
    EXPECT_FLOAT_EQ(grid.TileSize(), TableViewScene::kTile);
    EXPECT_FLOAT_EQ(grid.CellSize(), TableViewScene::kPitch);
    EXPECT_EQ(grid.RowNum(), 3);
    EXPECT_EQ(grid.TopNum(), 35) << "the number after the pool's last slot, shown or not";
    EXPECT_EQ(grid.BottomNum(), -5);
    EXPECT_FLOAT_EQ(scene.content->Layout().sizeDelta().y, 40 + 3 * TableViewScene::kPitch);
    EXPECT_FLOAT_EQ(grid.ScrollRectHeight(), 40 + 3 * TableViewScene::kPitch);

    for (int32_t n = 0; n < 12; ++n) {
        TableCell* cell = scene.CellOf(n);
        ASSERT_NE(cell, nullptr) << n;
        EXPECT_TRUE(TableViewScene::Shown(*cell)) << n;
        EXPECT_EQ(cell->GetImage()->sprite(),
                  scene.resources->LoadSprite("images/hair_" + std::to_string(n)));
        const LayoutRect& layout = *cell->GetTransform();
        EXPECT_EQ(layout.anchorMin(), (Vec2{0, 1}));
        EXPECT_EQ(layout.anchorMax(), (Vec2{0, 1}));
        EXPECT_EQ(layout.pivot(), (Vec2{0, 1}));
        EXPECT_EQ(layout.sizeDelta(), (Vec2{72, 72}));
        EXPECT_EQ(layout.anchoredPosition(), (Vec2{40 + float(n % 5) * 112, -40 - float(n / 5) * 112})) << n;
    }
    int hidden = 0;
    for (TableCell* cell : grid.Pool()) {
        EXPECT_EQ(cell->Object().Parent(), scene.content);
        const int32_t n = cell->GetCurrentNumber();
        if (n < 0 || n >= 12) {
            ++hidden;
            EXPECT_FALSE(TableViewScene::Shown(*cell)) << n;
            EXPECT_EQ(cell->GetImage()->sprite(), nullptr) << n;
        }
    }
    EXPECT_EQ(hidden, 28);
    // The first pooled row waits just above the content's top edge.
    EXPECT_EQ(scene.CellOf(-5)->GetTransform()->anchoredPosition(), (Vec2{40, 72}));
}

TEST_F(TableViewFillTest, AnEmptyListHidesEveryCell) {
    scene.Fill("hair", 12);
    scene.Fill("hair", 0);
    for (TableCell* cell : grid.Pool()) {
        EXPECT_FALSE(TableViewScene::Shown(*cell));
    }
    EXPECT_EQ(grid.TopNum(), 35);
    EXPECT_FLOAT_EQ(scene.content->Layout().sizeDelta().y, 40);
}

TEST_F(TableViewFillTest, LockTintsFollowTheStoredUnlockedCount) {
    struct Case {
        const char* title;
        int stored;        // -1: no key stored
        int32_t firstGrey; // indexes below it are white
    };
    for (Case c : {Case{"hair", -1, 0}, Case{"background", -1, 1}, Case{"hair", 3, 3},
                   Case{"background", 3, 4}, Case{"Background", 0, 1}}) {
        const std::string key = std::string("unlocks-") + c.title;
        if (c.stored >= 0) {
            scene.preferences->SetInt(key, c.stored);
        }
        grid.SetContent(c.title, TableViewScene::Paths("background", 8), [](int32_t) {}, {});
        for (int32_t n = 0; n < 8; ++n) {
            EXPECT_EQ(scene.CellOf(n)->GetImage()->color(), n < c.firstGrey ? RgbaColor::white : kGrey)
                << c.title << " stored " << c.stored << " index " << n;
        }
        scene.preferences->DeleteKey(key);
    }
}

TEST_F(TableViewFillTest, APadlockBadgeMarksExactlyTheLockedShownTiles) {
    grid.lockSprite = Sprite::Create(std::make_shared<Texture>(4, 4, TextureFormat::RGBA32));
    scene.preferences->SetInt("unlocks-hair", 3);
    scene.Fill("hair", 12);
    for (TableCell* cell : grid.Pool()) {
        const int32_t n = cell->GetCurrentNumber();
        const bool lockedAndShown = TableViewScene::Shown(*cell) && n >= 3;
        EXPECT_EQ(cell->LockBadgeShown(), lockedAndShown) << "number " << n;
    }
    // The badge sits inside the tile's top-right corner and takes no taps from the tile.
    TableCell& locked = *scene.CellOf(5);
    const Rect tile = locked.GetTransform()->WorldRect();
    const Rect badge = locked.lockBadge->Layout().WorldRect();
    EXPECT_GT(badge.x, tile.x + tile.width / 2);
    EXPECT_GT(badge.y, tile.y + tile.height / 2);
    EXPECT_LE(badge.x + badge.width, tile.x + tile.width + TableViewScene::kTolerance);
    EXPECT_LE(badge.y + badge.height, tile.y + tile.height + TableViewScene::kTolerance);
    scene.world.Tap(badge.center());
    EXPECT_EQ(scene.clicks, std::vector<int32_t>{5});

    // Scrolling brings new rows in with their badges; unlocking everything takes every badge away.
    scene.Fill("hair", 100);
    scene.ScrollTo(2 * TableViewScene::kPitch);
    EXPECT_TRUE(scene.CellOf(40)->LockBadgeShown());
    grid.OnAllUnlocked();
    scene.ScrollTo(3 * TableViewScene::kPitch);
    for (TableCell* cell : grid.Pool()) {
        EXPECT_FALSE(cell->LockBadgeShown()) << "number " << cell->GetCurrentNumber();
    }
}

TEST_F(TableViewFillTest, APathWithoutAPictureGivesAnEmptyTileThatStillReportsTaps) {
    std::vector<std::string> paths = TableViewScene::Paths("hair", 3);
    paths[1] = "images/missing_1";
    grid.SetContent("hair", paths, [this](int32_t n) { scene.clicks.push_back(n); }, {});
    TableCell& cell = *scene.CellOf(1);
    EXPECT_TRUE(TableViewScene::Shown(cell));
    EXPECT_EQ(cell.GetImage()->sprite(), nullptr);
    scene.world.Tap(TableViewScene::Centre(cell));
    EXPECT_EQ(scene.clicks, (std::vector<int32_t>{1}));
}

TEST_F(TableViewFillTest, ANewFillReleasesThePicturesOfThePreviousList) {
    scene.Fill("hair", 12);
    std::weak_ptr<Sprite> old = scene.resources->LoadSprite("images/hair_4");
    std::weak_ptr<Sprite> kept = scene.resources->LoadSprite("images/background_4");
    scene.Fill("background", 12);
    EXPECT_TRUE(old.expired()) << "the grid or the store still holds the old list's picture";
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(scene.CellOf(4)->GetImage()->sprite(), kept.lock());
}

TEST_F(TableViewFillTest, MarksShowWhereTheSelectedFunctionSaysAndTheTileIsShown) {
    std::set<int32_t> chosen{3, 12, -2};
    scene.selected = [&chosen](int32_t n) { return chosen.count(n) > 0; };
    scene.Fill("hair", 12);
    for (TableCell* cell : grid.Pool()) {
        EXPECT_EQ(TableViewScene::Marked(*cell), cell->GetCurrentNumber() == 3) << cell->GetCurrentNumber();
    }

    chosen = {7};
    std::vector<TableCell*> one{scene.CellOf(3)};
    grid.updateSelected(one);
    EXPECT_FALSE(TableViewScene::Marked(*scene.CellOf(3)));
    EXPECT_FALSE(TableViewScene::Marked(*scene.CellOf(7))) << "only the given cells are refreshed";
    grid.updateSelected();
    EXPECT_TRUE(TableViewScene::Marked(*scene.CellOf(7)));

    scene.selected = nullptr;
    scene.Fill("hair", 12);
    for (TableCell* cell : grid.Pool()) {
        EXPECT_FALSE(TableViewScene::Marked(*cell)) << "no selected function, no marks";
    }
}

TEST_F(TableViewFillTest, ATapReportsTheTileIndexAndMovesTheMark) {
    int32_t current = 0;
    scene.selected = [&current](int32_t n) { return n == current; };
    scene.grid->SetContent(
        "hair", TableViewScene::Paths("hair", 12),
        [&](int32_t n) {
            scene.clicks.push_back(n);
            current = n;
        },
        [&](int32_t n) { return scene.selected(n); });
    TableCell& seventh = *scene.CellOf(7);
    EXPECT_EQ(seventh.GetImage()->color(), kGrey) << "a locked tile takes taps too";
    scene.world.Tap(TableViewScene::Centre(seventh));
    EXPECT_EQ(scene.clicks, (std::vector<int32_t>{7}));
    EXPECT_TRUE(TableViewScene::Marked(seventh));
    EXPECT_FALSE(TableViewScene::Marked(*scene.CellOf(0)));

    // Where index 13 would be, the pooled cell is hidden and takes no tap.
    const Vec2 past = TableViewScene::Centre(*scene.CellOf(13));
    EXPECT_EQ(scene.world.ui->HitTest(past), scene.viewport);
    scene.world.Tap(past);
    EXPECT_EQ(scene.clicks, (std::vector<int32_t>{7}));
}

TEST_F(TableViewFillTest, FourTilesARowRefillTheSamePoolInTenRows) {
    scene.Fill("hair", 100);
    const int objects = scene.ObjectCount();
    grid.SetTilesNumInRow(4);
    scene.Fill("hair", 100);
    EXPECT_EQ(scene.ObjectCount(), objects);
    EXPECT_EQ(grid.Pool().size(), 40u);
    EXPECT_FLOAT_EQ(grid.TileSize(), 100);
    EXPECT_FLOAT_EQ(grid.CellSize(), 140);
    EXPECT_EQ(grid.TopNum(), 36);
    EXPECT_EQ(grid.BottomNum(), -4);
    EXPECT_EQ(grid.RowNum(), 25);
    EXPECT_FLOAT_EQ(grid.ScrollRectHeight(), 40 + 25 * 140);
    std::set<int32_t> numbers;
    for (TableCell* cell : grid.Pool()) {
        numbers.insert(cell->GetCurrentNumber());
    }
    EXPECT_EQ(numbers.size(), 40u);
    EXPECT_EQ(*numbers.begin(), -4);
    EXPECT_EQ(*numbers.rbegin(), 35);
    scene.ExpectConsistent();

    grid.SetTilesNumInRow(5);
    scene.Fill("hair", 100);
    EXPECT_FLOAT_EQ(grid.TileSize(), 72);
    scene.ExpectConsistent();
}

// Rows of three (square screens) use 13 whole rows of the 40 cells; the spare one stays hidden
// while rows move through a long list and back.
TEST_F(TableViewFillTest, RowsOfThreeLeaveOneCellOfThePoolSpare) {
    scene.Fill("hair", 12);
    grid.SetTilesNumInRow(3);
    scene.Fill("hair", 100);
    EXPECT_EQ(grid.Pool().size(), 40u);
    EXPECT_EQ(grid.TopNum(), 36);
    EXPECT_EQ(grid.BottomNum(), -3);
    scene.ExpectConsistent();
    scene.ExpectViewCovered();
    for (int rows : {3, 9, 20, 2, 0}) {
        scene.ScrollTo(float(rows) * grid.CellSize());
        scene.ExpectConsistent();
        scene.ExpectViewCovered();
    }
}

TEST_F(TableViewFillTest, TooManyCellsPerRowForThePoolLeaveTheGridAsItWas) {
    scene.Fill("hair", 12);
    LogCapture log;
    grid.SetTilesNumInRow(41); // not one whole row in 40 cells
    scene.Fill("background", 12);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot hold rows of 41 tiles"));
    EXPECT_EQ(grid.ContentTitle(), "hair");
    EXPECT_EQ(grid.Pool().size(), 40u);
}

TEST_F(TableViewFillTest, EverythingUnlockedHoldsForLaterRowsUntilTheNextFill) {
    scene.preferences->SetInt("unlocks-hair", 2);
    scene.Fill("hair", 100);
    EXPECT_EQ(scene.CellOf(5)->GetImage()->color(), kGrey);
    grid.OnAllUnlocked();
    EXPECT_EQ(grid.UnlockedCount(), std::numeric_limits<int32_t>::max());
    for (TableCell* cell : grid.Pool()) {
        EXPECT_EQ(cell->GetImage()->color(), RgbaColor::white);
    }
    scene.ScrollTo(2 * TableViewScene::kPitch); // rows 7 and 8 come into the pool
    for (int32_t n = 35; n < 45; ++n) {
        EXPECT_EQ(scene.CellOf(n)->GetImage()->color(), RgbaColor::white) << n;
    }

    scene.content->Layout().SetAnchoredPosition({0, 0});
    scene.Fill("hair", 100);
    EXPECT_EQ(scene.CellOf(1)->GetImage()->color(), RgbaColor::white);
    EXPECT_EQ(scene.CellOf(2)->GetImage()->color(), kGrey);
}

} // namespace
