#include "platform/scene/LayoutRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

// Readable failure messages for the geometry values.
void PrintTo(const Vec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(x " << r.x << ", y " << r.y << ", w " << r.width << ", h " << r.height << ")";
}

namespace {

// A root that fills its root size, as a canvas or a viewport does.
void MakeStretchRoot(LayoutRect& root, Vec2 size, float scale = 1) {
    root.SetRootSize(size);
    root.SetAnchorMin({0, 0});
    root.SetAnchorMax({1, 1});
    root.SetSizeDelta({0, 0});
    root.SetLocalScale({scale, scale, 1});
}

void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

// ---- Tab bar: icons laid out along a horizontally growing content rectangle ----

constexpr float kPadding = 20;
constexpr float kIconSize = 200;

struct TabBar {
    LayoutRect viewport;
    LayoutRect container;
    std::vector<std::unique_ptr<LayoutRect>> icons;

    TabBar() {
        MakeStretchRoot(viewport, {1080, 233});
        // Left edge and full height of the viewport, pivot at the top-left corner.
        container.SetParent(&viewport);
        container.SetAnchorMin({0, 0});
        container.SetAnchorMax({0, 1});
        container.SetPivot({0, 1});
        container.SetSizeDelta({0, 0});
        container.SetAnchoredPosition({0, 0});
    }

    // The bar's steps for adding one icon, applied to a copy of the icon template.
    LayoutRect& AddIcon() {
        auto icon = std::make_unique<LayoutRect>();
        icon->SetAnchorMin({0, 0.5f});
        icon->SetAnchorMax({0, 0.5f});
        icon->SetPivot({0, 0.5f});
        icon->SetLocalScale({0.5f, 0.5f, 1});
        icon->SetParent(&container);
        float tabsNum = static_cast<float>(icons.size());
        icon->SetLocalScale({1, 1, 1});
        icon->SetLocalPosition({kPadding + (kPadding + kIconSize) * tabsNum, -116.5f, 0});
        icon->SetOffsetMin({icon->offsetMin().x, kPadding});
        icon->SetOffsetMax({icon->offsetMax().x, -kPadding});
        icon->SetSizeDelta({kIconSize, kIconSize});
        container.SetSize({kPadding + (kPadding + kIconSize) * (tabsNum + 1), container.Size().y});
        icons.push_back(std::move(icon));
        return *icons.back();
    }
};

struct IconCase {
    float x;        // the icon's left edge
    float barWidth; // the bar's width once this icon is added
};

// Icon k at x = 20 + 220 k, 200 square, centred in the 233 high bar (16.5 above and below).
const IconCase kIconCases[] = {{20, 240}, {240, 460}, {460, 680}, {680, 900}, {900, 1120}};

TEST(LayoutRectTest, TabIconsLineUpAlongTheGrowingBar) {
    TabBar bar;
    for (const IconCase& c : kIconCases) {
        LayoutRect& icon = bar.AddIcon();
        EXPECT_EQ(icon.RectInParent(), (Rect{c.x, -216.5f, 200, 200}));
        EXPECT_EQ(icon.WorldRect(), (Rect{c.x, 16.5f, 200, 200}));
        EXPECT_EQ(icon.anchoredPosition(), (Vec2{c.x, 0}));
        EXPECT_EQ(icon.localScale(), (Vec3{1, 1, 1}));
        EXPECT_EQ(bar.container.WorldRect(), (Rect{0, 0, c.barWidth, 233}));
    }
    // Growing the bar leaves the icons added before where they were.
    for (size_t k = 0; k < bar.icons.size(); ++k) {
        EXPECT_EQ(bar.icons[k]->WorldRect().x, kIconCases[k].x) << k;
    }
}

TEST(LayoutRectTest, SelectedTabIconGrowsAroundItsLeftMiddle) {
    TabBar bar;
    bar.AddIcon();
    LayoutRect& second = bar.AddIcon();
    second.SetLocalScale({1.18f, 1.18f, 1.18f});
    Rect r = second.WorldRect();
    EXPECT_EQ(r.x, 240);
    EXPECT_FLOAT_EQ(r.width, 236);
    EXPECT_FLOAT_EQ(r.center().y, 116.5f);
    EXPECT_FLOAT_EQ(r.height, 236);
}

// ---- Part grid: cells placed by their top-left corners in a content rectangle hanging from the top ----

constexpr float kGridPadding = 40;

struct Grid {
    LayoutRect viewport;
    LayoutRect content;
    float tileSize = 0;
    float cellSize = 0;

    Grid(float width, int perRow) {
        MakeStretchRoot(viewport, {width, 1200});
        content.SetParent(&viewport);
        content.SetAnchorMin({0, 1});
        content.SetAnchorMax({1, 1});
        content.SetPivot({0, 1});
        content.SetSizeDelta({0, 0});
        content.SetAnchoredPosition({0, 0});
        tileSize = (content.Size().x - kGridPadding * (perRow + 1)) / perRow;
        cellSize = kGridPadding + tileSize;
    }

    void Place(LayoutRect& cell, int row, int column) {
        cell.SetParent(&content);
        cell.SetLocalScale({1, 1, 1});
        cell.SetAnchorMin({0, 1});
        cell.SetAnchorMax({0, 1});
        cell.SetPivot({0, 1});
        cell.SetSizeDelta({tileSize, tileSize});
        cell.SetLocalPosition({kGridPadding + column * cellSize, -kGridPadding - (row - 1) * cellSize, 0});
    }
};

struct CellCase {
    float width;
    int perRow;
    int row, column; // pool row 0 is the hidden row above the content's top edge
    Rect expected;   // in the content's space, its top-left corner at the origin
};

// 1080 wide, 5 per row: tiles 168, pitch 208. 560 wide, 4 per row: tiles 90, pitch 130.
const CellCase kCellCases[] = {
    {1080, 5, 0, 0, {40, 0, 168, 168}},     {1080, 5, 1, 0, {40, -208, 168, 168}},
    {1080, 5, 1, 4, {872, -208, 168, 168}}, {1080, 5, 3, 1, {248, -624, 168, 168}},
    {560, 4, 1, 3, {430, -130, 90, 90}},    {560, 4, 2, 0, {40, -260, 90, 90}},
};

TEST(LayoutRectTest, GridCellsSitAtTheirRowAndColumn) {
    for (const CellCase& c : kCellCases) {
        Grid grid(c.width, c.perRow);
        LayoutRect cell;
        grid.Place(cell, c.row, c.column);
        EXPECT_EQ(cell.RectInParent(), c.expected) << c.width << " row " << c.row << " column " << c.column;
        // The anchor point is the content's top-left corner, which is also its pivot.
        EXPECT_EQ(cell.anchoredPosition(), (Vec2{c.expected.x, c.expected.yMax()}));
    }
}

TEST(LayoutRectTest, GridContentGrowsDownFromTheTopEdge) {
    Grid grid(1080, 5);
    struct {
        float height;
        Rect world;
    } const cases[] = {{40 + 208 * 3, {0, 536, 1080, 664}}, {40, {0, 1160, 1080, 40}}};
    for (const auto& c : cases) {
        grid.content.SetSizeDelta({0, c.height});
        EXPECT_EQ(grid.content.Size(), (Vec2{1080, c.height}));
        EXPECT_EQ(grid.content.WorldRect(), c.world);
    }
}

TEST(LayoutRectTest, GridCellsFollowTheScrolledContentAndTheirPictureCoversThem) {
    Grid grid(1080, 5);
    LayoutRect cell;
    grid.Place(cell, 1, 0);
    LayoutRect picture;
    picture.SetParent(&cell);
    picture.SetAnchorMin({0, 0});
    picture.SetAnchorMax({1, 1});
    picture.SetPivot({0, 1});
    picture.SetOffsetMin({0, 0});
    picture.SetOffsetMax({0, 0});
    EXPECT_EQ(cell.WorldRect(), (Rect{40, 992, 168, 168}));
    EXPECT_EQ(picture.WorldRect(), cell.WorldRect());

    grid.content.SetLocalPosition({grid.content.localPosition().x, grid.content.localPosition().y + 208, 0});
    EXPECT_EQ(cell.WorldRect(), (Rect{40, 1200, 168, 168}));
    EXPECT_EQ(picture.WorldRect(), cell.WorldRect());
}

// ---- Screen split: the tab view below (upright) or left of (lying) the avatar's square ----

struct ScreenCase {
    float width, height;
    float bannerPixels;
    Vec2 anchorMax;
    Vec2 offsetMax;
    Rect tabViewPixels;
};

// Canvas scale 1.5; the tab view keeps its upper offset of -20 canvas units (-30 pixels).
const ScreenCase kScreenCases[] = {
    {1080, 1920, 150, {1, 0.4375f}, {0, -20}, {0, 150, 1080, 660}},
    {1920, 1080, 150, {1, 1}, {-720, -20}, {0, 150, 840, 900}},
    {1080, 1920, 0, {1, 0.4375f}, {0, -20}, {0, 0, 1080, 810}},
    {1080, 1080, 0, {1, 0}, {0, -20}, {0, 0, 1080, -30}},
};

TEST(LayoutRectTest, ScreenSplitLeavesTheAvatarSquareFreeAcrossRotations) {
    const float s = 1.5f;
    LayoutRect canvas;
    LayoutRect tabView;
    tabView.SetParent(&canvas);
    tabView.SetAnchorMin({0, 0});
    tabView.SetAnchorMax({1, 0.5f});
    tabView.SetOffsetMin({0, 0});
    tabView.SetOffsetMax({0, -20});
    // One tab view through a sequence of sizes, as the device turns.
    for (const ScreenCase& c : kScreenCases) {
        MakeStretchRoot(canvas, {c.width / s, c.height / s}, s);
        float shortSide = std::min(c.width, c.height);
        float longSide = std::max(c.width, c.height);
        float scale = canvas.localScale().y;
        if (c.width > c.height) {
            tabView.SetAnchorMax({1, 1});
            tabView.SetOffsetMax({-shortSide / scale, tabView.offsetMax().y});
        } else {
            tabView.SetAnchorMax({1, 1 - shortSide / longSide});
            tabView.SetOffsetMax({0, tabView.offsetMax().y});
        }
        tabView.SetOffsetMin({tabView.offsetMin().x, c.bannerPixels / scale});

        EXPECT_EQ(canvas.WorldRect(), (Rect{0, 0, c.width, c.height}));
        EXPECT_EQ(tabView.anchorMax(), c.anchorMax) << c.width << "x" << c.height;
        EXPECT_EQ(tabView.offsetMax(), c.offsetMax) << c.width << "x" << c.height;
        EXPECT_EQ(tabView.offsetMin(), (Vec2{0, c.bannerPixels / s}));
        EXPECT_EQ(tabView.WorldRect(), c.tabViewPixels) << c.width << "x" << c.height;
    }
}

// ---- Generic behaviour ----

struct OffsetCase {
    Vec2 anchorMin, anchorMax, pivot;
    Vec2 offsetMin, offsetMax;
    Vec2 sizeDelta, anchoredPosition;
    Rect inParent; // the parent is 400 x 300 with its pivot in the centre
};

const OffsetCase kOffsetCases[] = {
    {{0.25f, 0},
     {0.75f, 1},
     {0.5f, 0.5f},
     {10, 20},
     {-30, -40},
     {-40, -60},
     {-10, -10},
     {-90, -130, 160, 240}},
    {{0, 0}, {1, 1}, {0, 1}, {5, 5}, {-5, -5}, {-10, -10}, {5, -5}, {-195, -145, 390, 290}},
    {{1, 0}, {1, 0}, {1, 0}, {-110, 10}, {-10, 60}, {100, 50}, {-10, 10}, {90, -140, 100, 50}},
};

void Apply(LayoutRect& r, LayoutRect& parent, const OffsetCase& c, bool maxFirst) {
    r.SetParent(&parent);
    r.SetAnchorMin(c.anchorMin);
    r.SetAnchorMax(c.anchorMax);
    r.SetPivot(c.pivot);
    if (maxFirst) {
        r.SetOffsetMax(c.offsetMax);
        r.SetOffsetMin(c.offsetMin);
    } else {
        r.SetOffsetMin(c.offsetMin);
        r.SetOffsetMax(c.offsetMax);
    }
}

TEST(LayoutRectTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    LayoutRect parent;
    MakeStretchRoot(parent, {400, 300});
    for (const OffsetCase& c : kOffsetCases) {
        for (bool maxFirst : {false, true}) {
            LayoutRect r;
            Apply(r, parent, c, maxFirst);
            EXPECT_EQ(r.offsetMin(), c.offsetMin);
            EXPECT_EQ(r.offsetMax(), c.offsetMax);
            EXPECT_EQ(r.sizeDelta(), c.sizeDelta);
            EXPECT_EQ(r.anchoredPosition(), c.anchoredPosition);
            EXPECT_EQ(r.RectInParent(), c.inParent);
        }
    }
}

TEST(LayoutRectTest, PivotChangeKeepsTheRectangleInPlace) {
    LayoutRect parent;
    MakeStretchRoot(parent, {400, 300});
    const OffsetCase& stretch = kOffsetCases[0];
    struct {
        Vec2 pivot;
        Vec2 anchoredPosition;
        Vec3 localPosition;
    } const cases[] = {
        {{0, 0}, {10, 20}, {-90, -130, 0}},
        {{1, 1}, {-30, -40}, {70, 110, 0}},
        {{0.25f, 0.75f}, {0, -25}, {-50, 50, 0}},
    };
    for (const auto& c : cases) {
        LayoutRect r;
        Apply(r, parent, stretch, false);
        r.SetPivot(c.pivot);
        EXPECT_EQ(r.RectInParent(), stretch.inParent);
        EXPECT_EQ(r.offsetMin(), stretch.offsetMin);
        EXPECT_EQ(r.offsetMax(), stretch.offsetMax);
        EXPECT_EQ(r.anchoredPosition(), c.anchoredPosition);
        EXPECT_EQ(r.localPosition(), c.localPosition);
    }
}

TEST(LayoutRectTest, LocalPositionMovesThePivotAndSizeKeepsIt) {
    LayoutRect parent;
    MakeStretchRoot(parent, {400, 300});
    LayoutRect r;
    Apply(r, parent, kOffsetCases[0], false);
    EXPECT_EQ(r.localPosition(), (Vec3{-10, -10, 0}));

    r.SetLocalPosition({0, 0, 3});
    EXPECT_EQ(r.localPosition(), (Vec3{0, 0, 3}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(r.RectInParent(), (Rect{-80, -120, 160, 240}));

    r.SetSize({100, 100});
    EXPECT_EQ(r.sizeDelta(), (Vec2{-100, -200}));
    EXPECT_EQ(r.localPosition(), (Vec3{0, 0, 3}));
    EXPECT_EQ(r.RectInParent(), (Rect{-50, -50, 100, 100}));
}

TEST(LayoutRectTest, AnchorChangeMovesTheRectangleWithItsAnchors) {
    LayoutRect parent;
    MakeStretchRoot(parent, {400, 300});
    LayoutRect r;
    r.SetParent(&parent);
    EXPECT_EQ(r.RectInParent(), (Rect{-50, -50, 100, 100}));
    r.SetAnchorMin({1, 1});
    r.SetAnchorMax({1, 1});
    EXPECT_EQ(r.sizeDelta(), (Vec2{100, 100}));
    EXPECT_EQ(r.anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(r.RectInParent(), (Rect{150, 100, 100, 100}));
}

// A 720 x 1280 canvas scaled 1.5 to a 1080 x 1920 screen, a panel scaled 2 inside it, and a
// small child scaled (1, 0.5) inside the panel.
struct NestedScene {
    LayoutRect canvas, panel, child;

    NestedScene() {
        MakeStretchRoot(canvas, {720, 1280}, 1.5f);
        panel.SetParent(&canvas);
        panel.SetAnchorMin({0, 0});
        panel.SetAnchorMax({0, 0});
        panel.SetPivot({0, 0});
        panel.SetAnchoredPosition({100, 200});
        panel.SetSizeDelta({200, 100});
        panel.SetLocalScale({2, 2, 1});
        child.SetParent(&panel);
        child.SetSizeDelta({10, 10});
        child.SetAnchoredPosition({5, 0});
        child.SetLocalScale({1, 0.5f, 1});
    }
};

TEST(LayoutRectTest, NestedScalesAccumulateFromTheScaledRoot) {
    NestedScene scene;
    struct {
        const LayoutRect* rect;
        Rect world;
        Vec2 position;
        Vec2 scale;
    } const cases[] = {
        {&scene.canvas, {0, 0, 1080, 1920}, {540, 960}, {1.5f, 1.5f}},
        {&scene.panel, {150, 300, 600, 300}, {150, 300}, {3, 3}},
        {&scene.child, {450, 442.5f, 30, 15}, {465, 450}, {3, 1.5f}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.rect->WorldRect(), c.world);
        EXPECT_EQ(c.rect->WorldPosition(), c.position);
        EXPECT_EQ(c.rect->WorldScale(), c.scale);
    }
}

TEST(LayoutRectTest, RootResolvesAgainstItsRootSizeWithItsLowerLeftAtTheOrigin) {
    LayoutRect stretched;
    MakeStretchRoot(stretched, {720, 1280}, 1.5f);
    EXPECT_EQ(stretched.ParentRect(), (Rect{0, 0, 720, 1280}));
    EXPECT_EQ(stretched.RectInParent(), (Rect{0, 0, 720, 1280}));

    // A root keeps its own anchors and size delta: with the defaults it is 100 square.
    LayoutRect plain;
    plain.SetRootSize({720, 1280});
    plain.SetLocalScale({1.5f, 1.5f, 1});
    EXPECT_EQ(plain.Size(), (Vec2{100, 100}));
    EXPECT_EQ(plain.WorldRect(), (Rect{0, 0, 150, 150}));
}

TEST(LayoutRectTest, WorldToLocalUndoesThePlacement) {
    NestedScene scene;
    const Vec2 points[] = {{0, 0}, {1, 1}, {-5, -5}, {5, 5}, {2.5f, -3}};
    for (const LayoutRect* r : {&scene.canvas, &scene.panel, &scene.child}) {
        for (Vec2 p : points) {
            Vec2 world = r->WorldPosition() + p.Scale(r->WorldScale());
            Vec2 back = r->WorldToLocal(world);
            EXPECT_FLOAT_EQ(back.x, p.x);
            EXPECT_FLOAT_EQ(back.y, p.y);
        }
        ExpectRectNear(Rect{r->WorldToLocal(r->WorldRect().min()).x, r->WorldToLocal(r->WorldRect().min()).y,
                            r->rect().width, r->rect().height},
                       r->rect());
    }
    // A tap one pixel right and up of the child's pivot lands a third of a unit right and two thirds up.
    Vec2 tap = scene.child.WorldToLocal({466, 451});
    EXPECT_FLOAT_EQ(tap.x, 1.0f / 3);
    EXPECT_FLOAT_EQ(tap.y, 2.0f / 3);
}

TEST(LayoutRectTest, ZeroScaleMapsPointsToThePivot) {
    NestedScene scene;
    scene.panel.SetLocalScale({0, 2, 1});
    Vec2 local = scene.child.WorldToLocal({500, 500});
    EXPECT_EQ(local.x, 0);
    EXPECT_FLOAT_EQ(local.y, (500 - 450) / 1.5f);
}

} // namespace

TEST(LayoutRectTest, ScenePlacementsLandWhereTheyAreMeasuredFrom) {
    LayoutRect root;
    MakeStretchRoot(root, {400, 300});
    LayoutRect child;
    child.SetParent(&root);
    // A value left over from an earlier placement must not leak into the next one.
    child.SetPivot({0.3f, 0.9f});
    child.SetAnchoredPosition({7, 7});

    child.SetBoxFromBottomLeft({10, 20, 100, 50});
    EXPECT_EQ(child.WorldRect(), (Rect{10, 20, 100, 50}));
    child.SetBoxFromTopLeft({10, 20, 100, 50});
    EXPECT_EQ(child.WorldRect(), (Rect{10, 300 - 20 - 50, 100, 50}));
    child.SetSpan({0, 1}, {1, 1}, {5, -60}, {-15, -10});
    EXPECT_EQ(child.WorldRect(), (Rect{5, 240, 380, 50}));
    EXPECT_EQ(child.pivot(), (Vec2{0.5f, 0.5f}));

    LayoutRect inset;
    inset.SetParent(&root);
    inset.SetStretchedInset(12);
    EXPECT_EQ(inset.WorldRect(), (Rect{12, 12, 376, 276}));
}

// A mirrored placement covers the parent's other side, whatever its anchors and pivot; mirroring it
// again gives the placement back.
TEST(LayoutRectTest, AMirroredPlacementLandsOnTheOtherSide) {
    LayoutRect root;
    MakeStretchRoot(root, {400, 300});
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
    };
    const Case cases[] = {
        {"from the top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}},
        {"from the right edge", {1, 0}, {1, 1}, {1, 0.5f}, {-30, 0}, {80, -40}},
        {"stretched with uneven margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {25, 5}, {-90, -10}},
        {"between anchors, pivot off centre",
         {0.25f, 0.5f},
         {0.625f, 0.5f},
         {0.375f, 0.75f},
         {12, 4},
         {-20, 60}},
    };
    for (const Case& c : cases) {
        LayoutRect child;
        child.SetParent(&root);
        child.SetAnchorMin(c.anchorMin);
        child.SetAnchorMax(c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetAnchoredPosition(c.position);
        child.SetSizeDelta(c.size);
        child.SetLocalScale({1.5f, 1, 1});
        const Rect before = child.WorldRect();
        child.MirrorHorizontally();
        const Rect after = child.WorldRect();
        EXPECT_FLOAT_EQ(after.x, 400 - before.xMax()) << c.name;
        EXPECT_FLOAT_EQ(after.width, before.width) << c.name;
        EXPECT_FLOAT_EQ(after.y, before.y) << c.name;
        EXPECT_FLOAT_EQ(after.height, before.height) << c.name;
        EXPECT_EQ(child.localScale(), (Vec3{1.5f, 1, 1})) << c.name << ": a picture is not flipped";
        child.MirrorHorizontally();
        EXPECT_EQ(child.WorldRect(), before) << c.name;
    }
}
