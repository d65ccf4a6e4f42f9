#pragma once
// TableViewScene: the part grid on the widget harness, as the grid tests drive it. A 600 × 700
// viewport, pivoted at its top-left corner and placed at the canvas's lower-left corner, holds a scroll
// view whose content ("Content") is pivoted at its top-left corner and as wide as the view. The grid
// ("Grid") keeps its default padding of 40, so five tiles a row are 72 wide on a pitch of 112 (four a
// row: 100 on 140); its pool of 8 rows of 112 covers a view up to 712 high. A scroll indicator
// ("Indicator", 10 × 50) sits in the viewport. Pictures "images/<title>_<n>" come from a resource tree
// in a temporary folder; the preferences live beside it.

#include "editor_ui/TableCell.h"
#include "editor_ui/TableViewController.h"

#include "avatar/tests/support/TestCatalogue.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/tests/UiTestHarness.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TableViewScene {
  public:
    static constexpr float kWidth = 600;
    static constexpr float kHeight = 700;
    static constexpr float kTile = 72;
    static constexpr float kPitch = 112;
    // Layout comes out of float arithmetic.
    static constexpr float kTolerance = 1e-3f;

    TableViewScene() : world(int(kWidth), 800), root(MakeFolder()) {
        catalogue.AddPictures("hair", 100);
        catalogue.AddPictures("background", 12);
        catalogue.WriteTo(root / "resources");
        auto store = ResourceStore::Open(root / "resources");
        EXPECT_TRUE(store.ok()) << store.error();
        resources = std::make_unique<ResourceStore>(std::move(store.value()));
        auto directory = DataDirectory::Open((root / "data").string());
        EXPECT_TRUE(directory.ok()) << directory.error();
        preferences = std::make_unique<PreferenceStore>(directory.value());
        world.engine.SetResources(resources.get());
        world.engine.SetPreferences(preferences.get());
        BuildScene();
    }
    ~TableViewScene() {
        world.engine.Shutdown();
        preferences.reset();
        resources.reset();
        std::filesystem::remove_all(root);
    }
    TableViewScene(const TableViewScene&) = delete;
    TableViewScene& operator=(const TableViewScene&) = delete;

    // Paths "images/<title>_0" … of `count` pictures.
    static std::vector<std::string> Paths(const std::string& title, int count) {
        std::vector<std::string> paths;
        for (int n = 0; n < count; ++n) {
            paths.push_back("images/" + title + "_" + std::to_string(n));
        }
        return paths;
    }

    // Fills the grid; taps are recorded in `clicks`, marks come from `selected` when it is set.
    void Fill(const std::string& title, int count) {
        grid->SetContent(
            title, Paths(title, count), [this](int32_t n) { clicks.push_back(n); },
            selected ? std::function<bool(int32_t)>([this](int32_t n) { return selected(n); })
                     : std::function<bool(int32_t)>());
    }

    // Puts the content at local height `y` (positive: moved up) and reports it as the scroll view does.
    void ScrollTo(float y) {
        content->Layout().SetAnchoredPosition({0, y});
        grid->Scroll(scroll->normalizedPosition());
    }

    // The pooled cell numbered n, a shown one first, or null.
    TableCell* CellOf(int32_t n) const {
        TableCell* hidden = nullptr;
        for (TableCell* cell : grid->Pool()) {
            if (cell->GetCurrentNumber() == n) {
                if (Shown(*cell)) {
                    return cell;
                }
                hidden = cell;
            }
        }
        return hidden;
    }
    static bool Shown(const TableCell& cell) { return cell.GetImage()->Enabled(); }
    static bool Marked(const TableCell& cell) { return cell.GetSelecter()->Enabled(); }
    // The middle of a cell in screen pixels (the canvas's units are pixels).
    static Vec2 Centre(const TableCell& cell) { return cell.GetTransform()->WorldRect().center(); }

    // Every pooled cell sits in the slot of its number and shows the list's picture exactly when the
    // number is in the list; pool rows hold consecutive numbers from bottomNum, top row first. (For a
    // list longer than the pool: a shorter one hands the rows it moves down numbers from its end.)
    void ExpectConsistent() const {
        const int32_t perRow = grid->TilesNumInRow();
        const float pitch = grid->CellSize();
        const auto& pool = grid->Pool();
        // Rows that do not divide the pool leave its last cells out, hidden.
        const std::size_t used = pool.size() / std::size_t(perRow) * std::size_t(perRow);
        for (std::size_t i = used; i < pool.size(); ++i) {
            EXPECT_FALSE(Shown(*pool[i])) << "spare pool place " << i;
        }
        for (std::size_t i = 0; i < used; ++i) {
            const TableCell& cell = *pool[i];
            const int32_t n = cell.GetCurrentNumber();
            const int32_t row = n >= 0 ? n / perRow : -((-n + perRow - 1) / perRow);
            const int32_t column = n - row * perRow;
            const Vec2 at = cell.GetTransform()->anchoredPosition();
            EXPECT_NEAR(at.x, 40 + float(column) * pitch, kTolerance) << "number " << n;
            EXPECT_NEAR(at.y, -40 - float(row) * pitch, kTolerance) << "number " << n;
            const bool inList = n >= 0 && n < grid->ContentCount();
            EXPECT_EQ(Shown(cell), inList) << "number " << n;
            EXPECT_EQ(cell.GetImage()->sprite(), inList ? grid->ContentAt(n) : nullptr) << "number " << n;
            const int32_t poolRow = int32_t(i) / perRow;
            EXPECT_GE(n, grid->BottomNum() + poolRow * perRow) << "pool place " << i;
            EXPECT_LT(n, grid->BottomNum() + (poolRow + 1) * perRow) << "pool place " << i;
        }
    }

    // Every list index whose tile shows in the viewport is shown by a pooled cell.
    void ExpectViewCovered() const {
        const int32_t perRow = grid->TilesNumInRow();
        const float pitch = grid->CellSize();
        const float top = content->Layout().anchoredPosition().y; // how far the list has moved up
        for (int32_t n = 0; n < grid->ContentCount(); ++n) {
            const float tileTop = 40 + float(n / perRow) * pitch;
            const float tileBottom = tileTop + grid->TileSize();
            if (tileBottom > top && tileTop < top + kHeight) {
                const TableCell* cell = CellOf(n);
                EXPECT_TRUE(cell && Shown(*cell)) << "index " << n << " is in view but not shown";
            }
        }
    }

    // Every object of the scene, the root included.
    int ObjectCount() { return Count(world.engine.Root()); }

    UiHarness world;
    TestCatalogue catalogue;
    SceneObject* viewport = nullptr;
    SceneObject* content = nullptr;
    ScrollView* scroll = nullptr;
    LayoutRect* indicator = nullptr;
    UiImage* indicatorImage = nullptr;
    TableViewController* grid = nullptr;
    std::vector<int32_t> clicks;
    std::function<bool(int32_t)> selected;
    std::unique_ptr<ResourceStore> resources;
    std::unique_ptr<PreferenceStore> preferences;

  private:
    static std::filesystem::path MakeFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "am-grid-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a temporary folder";
        }
        return pattern;
    }
    static int Count(const SceneObject& object) {
        int total = 1;
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            total += Count(object.Child(i));
        }
        return total;
    }

    void BuildScene() {
        viewport = &UiHarness::Box(*world.canvasObject, "Viewport", {0, 0, kWidth, kHeight});
        // Pivoted at its top-left corner, so the content's local position is (0, 0) at the top.
        viewport->Layout().SetPivot({0, 1});
        viewport->AddComponent<RectMask>();
        viewport->AddComponent<UiImage>(); // catches drags between the tiles
        scroll = &viewport->AddComponent<ScrollView>();
        content = &viewport->CreateChild("Content");
        LayoutRect& layout = content->Layout();
        layout.SetAnchorMin({0, 1});
        layout.SetAnchorMax({1, 1});
        layout.SetPivot({0, 1});
        layout.SetAnchoredPosition({0, 0});
        layout.SetSizeDelta({0, 0});
        scroll->SetContent(content);

        SceneObject& bar = UiHarness::Box(*viewport, "Indicator", {kWidth - 10, kHeight - 50, 10, 50});
        indicator = &bar.Layout();
        indicatorImage = &bar.AddComponent<UiImage>();

        SceneObject& gridObject = world.engine.CreateObject("Grid");
        grid = &gridObject.AddComponent<TableViewController>();
        grid->partsContainerTransform = content;
        grid->scrollView = scroll;
        grid->scrollTransform = indicator;
        grid->scrollImage = indicatorImage;
        world.Frame(); // Awake connects the scroll view, Start builds the pool
    }

    std::filesystem::path root;
};
