#pragma once
// TableViewController: the part grid. It shows one list of pictures as square tiles in rows inside a
// vertically scrolling view, with a fixed pool of cells built once: as the list scrolls, the row that
// leaves the view at one edge moves to the other edge and shows the next numbers (virtual scrolling).
// Tiles are tinted locked or unlocked from the list's stored unlocked count, marked through the owner's
// selected function, and report taps to the owner's click function with their list index.
//
// Scene set-up:
//   partsContainerTransform  the scroll view's content object (pivot at its top-left corner, anchored
//                            at the top of a viewport pivoted at its top-left corner, so that its
//                            local position is (0, 0, 0) at the top of the list); its width at fill
//                            time is the width the tiles share; parent of every cell
//   scrollView               the scroll view; its value-changed notification is connected to Scroll
//                            in Awake (or by Connect() when the field is set later)
//   scrollTransform,         the scroll indicator's rectangle and picture (optional)
//   scrollImage
//   lockSprite               the padlock badge drawn in a locked tile's top-right corner (optional;
//                            the cells get their badges at the next fill)
// The pool is built in Start, which runs before the avatar controller's Start (kExecutionOrder), so
// the first tab's fill finds it (a fill that comes earlier still builds it first); the cells wait under
// this component's own object until the first fill moves them into the content. A cell moved to a slot
// outside the list is hidden and still takes that slot's number.

#include "platform/base/Geometry.h"
#include "platform/pictures/Sprite.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class LayoutRect;
class ScrollView;
class SceneObject;
class TableCell;
class UiImage;

class TableViewController : public Component {
  public:
    // Earlier than the default order 0 of every other component.
    static constexpr int kExecutionOrder = -100;

    TableViewController() { SetExecutionOrder(kExecutionOrder); }

    // Shows a new list: `images` are resource paths, one per list index. `_selectedFunction` may be
    // empty (no marks).
    void SetContent(const std::string& title, const std::vector<std::string>& images,
                    std::function<void(int32_t)> _clickFunction,
                    std::function<bool(int32_t)> _selectedFunction);
    // Refreshes the selection marks of the whole pool, or of the given cells.
    void updateSelected();
    void updateSelected(const std::vector<TableCell*>& selectels);
    // Shows every pooled cell unlocked and treats every index as unlocked until the next fill.
    void OnAllUnlocked();
    // The scroll view's value-changed notification: `np` is the normalised position (y = 1 at the top).
    void Scroll(Vec2 np);
    // Connects the scroll view's notification to Scroll; does nothing when already connected or when
    // no scroll view is set.
    void Connect();

    // Tiles per row (5 upright, 4 lying); takes effect at the next fill.
    void SetTilesNumInRow(int32_t count) { tilesNumInRow = count; }
    int32_t TilesNumInRow() const { return tilesNumInRow; }

    // Read-only views of the grid's state, for the tests, the app's scene tests and the monkey
    // session's checks that look at what the grid shows; the editor's own components read none of them.
    const std::vector<TableCell*>& Pool() const { return cachePool; }
    const std::string& ContentTitle() const { return contentTitle; }
    int32_t ContentCount() const { return static_cast<int32_t>(content.size()); }
    const std::shared_ptr<Sprite>& ContentAt(int32_t index) const {
        return content.at(static_cast<size_t>(index));
    }
    float TileSize() const { return tileSize; }
    float CellSize() const { return cellSize; }
    int32_t RowNum() const { return rowNum; }
    int32_t TopNum() const { return topNum; }
    int32_t BottomNum() const { return bottomNum; }
    int32_t UnlockedCount() const { return unlockedCount; }
    float ScrollRectHeight() const { return scrollRectHeight; }
    float MoveHeight() const { return moveHeight; }
    float ScrollProgress() const { return scrollProgress; }
    float ScrollTimer() const { return scrollTimer; }

    // Scene references.
    SceneObject* partsContainerTransform = nullptr;
    ScrollView* scrollView = nullptr;
    LayoutRect* scrollTransform = nullptr;
    UiImage* scrollImage = nullptr;
    std::shared_ptr<Sprite> lockSprite;

    // Settings, read when the pool is built (cashSize) or at each fill.
    // Rows run from the right edge and a locked tile's badge sits in its top-left corner (a
    // right-to-left language); the list's numbers and the pool's order stay as they are.
    bool rightToLeft = false;
    float padding = 40;
    int32_t tilesNumInRow = 5;
    int32_t cashSize = 40;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void BuildPool();
    TableCell& CreateCell(int32_t id);
    void AddLockBadges();
    void LoadContent(const std::vector<std::string>& images);
    void PlaceCell(TableCell& cell, int32_t column, float y);
    // Shows list index `num` in the cell: picture, number and lock tint.
    void SetMovable(TableCell& movable, int32_t num);
    void HideCell(TableCell& cell);
    bool IsUnlocked(int32_t num) const;
    void MoveIndicator(Vec2 np);
    void MoveUp();
    void MoveDown();
    void ShowInSlot(TableCell& cell, int32_t column, float y, int32_t num);
    void click(TableCell& cell);

    std::string contentTitle;
    // The title lower-cased is "background": its index 0 is the gallery entry.
    bool backgroundList = false;
    std::vector<TableCell*> cachePool;
    std::function<bool(int32_t)> selectedFunction;
    std::function<void(int32_t)> clickFunction;
    std::vector<std::string> contentPaths;
    std::vector<std::shared_ptr<Sprite>> content;
    float tileSize = 0;
    float cellSize = 0;
    int32_t rowNum = 0;
    int32_t topNum = 0;
    int32_t bottomNum = 0;
    int32_t unlockedCount = 0;
    float scrollRectHeight = 0;
    float moveHeight = 0;
    float lastPosition = 0;
    float deltaY = 0;
    float scrollProgress = 0;
    float scrollLimit = 0;
    float scrollTimer = 0;
    // Tiles per row of the list on show: row moves keep the layout of the last fill.
    int32_t filledPerRow = 0;
    // The cells of the pool in those rows (the rest, fewer than a row, stay hidden).
    int32_t filledCells = 0;
    bool connected = false;
};
