#include "editor_ui/TableViewController.h"

#include "editor_ui/TableCell.h"
#include "platform/base/Log.h"
#include "platform/base/WeakHandle.h"
#include "platform/files/PreferenceStore.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace {

constexpr RgbaColor kIndicatorGrey{0.4f, 0.4f, 0.4f, 1};

int32_t RowsFor(int32_t count, int32_t perRow) {
    return static_cast<int32_t>(std::ceil(static_cast<float>(count) / static_cast<float>(perRow)));
}

// The whole rows a pool of `count` cells holds: rows of three leave one of the 40 cells spare.
int32_t PooledRows(int32_t count, int32_t perRow) {
    return count / perRow;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The tile picture covers the whole cell, so the mark shows only through its transparent pixels.
void StretchOverParent(LayoutRect& layout) {
    layout.SetLocalScale({1, 1, 1});
    layout.SetAnchorMin({0, 0});
    layout.SetAnchorMax({1, 1});
    layout.SetPivot({0, 1});
    layout.SetAnchoredPosition({0, 0});
    layout.SetSizeDelta({0, 0});
}

// The badge's share of the tile, in its top-right corner.
constexpr float kBadgeFrom = 0.64f;
constexpr float kBadgeTo = 0.97f;

} // namespace

void TableViewController::Awake() {
    Connect();
}

void TableViewController::Start() {
    if (cachePool.empty()) {
        BuildPool();
    }
}

void TableViewController::Connect() {
    if (connected || !scrollView) {
        return;
    }
    // The scroll view may outlive this grid: the listener checks the grid is still there.
    WeakHandle<TableViewController> self(this);
    scrollView->AddValueChangedListener([self](Vec2 np) {
        if (self) {
            self->Scroll(np);
        }
    });
    connected = true;
}

void TableViewController::BuildPool() {
    if (tilesNumInRow <= 0) {
        Log::Error("The part grid needs at least one tile per row");
        return;
    }
    const int32_t rows = RowsFor(cashSize, tilesNumInRow);
    cachePool.reserve(static_cast<size_t>(rows * tilesNumInRow));
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < tilesNumInRow; ++c) {
            cachePool.push_back(&CreateCell((r - 1) * tilesNumInRow + c));
        }
    }
    rowNum = rows;
}

TableCell& TableViewController::CreateCell(int32_t id) {
    SceneObject& cellObject = Object().CreateChild("Icon");
    auto& selecter = cellObject.AddComponent<UiImage>();
    auto& button = cellObject.AddComponent<UiButton>();
    auto& cell = cellObject.AddComponent<TableCell>();
    SceneObject& tile = cellObject.CreateChild("");
    StretchOverParent(tile.Layout());
    auto& image = tile.AddComponent<UiImage>();
    button.SetTargetGraphic(&selecter);
    button.AddClickListener([this, &cell] { click(cell); });
    cell.SetCell(id, &image, &selecter, &cellObject.Layout(), &button);
    // Nothing shows until the first fill.
    HideCell(cell);
    cell.Select(false);
    return cell;
}

// Every cell gets its badge at a fill, never while scrolling, so that the pool's objects stay fixed
// between fills.
void TableViewController::AddLockBadges() {
    if (!lockSprite) {
        return;
    }
    for (TableCell* cell : cachePool) {
        if (cell->lockBadge) {
            continue;
        }
        SceneObject& badge = cell->GetImage()->Object().CreateChild("Lock");
        LayoutRect& layout = badge.Layout();
        layout.SetAnchorMin({rightToLeft ? 1 - kBadgeTo : kBadgeFrom, kBadgeFrom});
        layout.SetAnchorMax({rightToLeft ? 1 - kBadgeFrom : kBadgeTo, kBadgeTo});
        layout.SetSizeDelta({0, 0});
        auto& picture = badge.AddComponent<UiImage>();
        picture.SetSprite(lockSprite);
        picture.SetRaycastTarget(false);
        cell->SetLockBadge(&badge);
    }
}

void TableViewController::SetContent(const std::string& title, const std::vector<std::string>& images,
                                     std::function<void(int32_t)> _clickFunction,
                                     std::function<bool(int32_t)> _selectedFunction) {
    if (!partsContainerTransform) {
        Log::Error("The part grid has no content rectangle: set partsContainerTransform");
        return;
    }
    if (cachePool.empty()) {
        BuildPool();
    }
    const int32_t perRow = tilesNumInRow;
    const int32_t rows = perRow > 0 ? PooledRows(static_cast<int32_t>(cachePool.size()), perRow) : 0;
    if (perRow <= 0 || rows < 1) {
        Log::Error("The part grid's pool of " + std::to_string(cachePool.size()) +
                   " cells cannot hold rows of " + std::to_string(perRow) + " tiles");
        return;
    }

    AddLockBadges();
    contentTitle = title;
    backgroundList = Lower(title) == "background";
    unlockedCount = GetEngine().Preferences().GetInt("unlocks-" + title, 0);
    clickFunction = std::move(_clickFunction);
    selectedFunction = std::move(_selectedFunction);
    LoadContent(images);

    rowNum = rows;
    lastPosition = 0;
    scrollProgress = 0;
    bottomNum = -perRow;

    LayoutRect& container = partsContainerTransform->Layout();
    const float width = container.Size().x;
    tileSize = (width - padding * static_cast<float>(perRow + 1)) / static_cast<float>(perRow);
    cellSize = padding + tileSize;
    filledPerRow = perRow; // the cells take their columns from it

    for (std::size_t i = static_cast<std::size_t>(rows * perRow); i < cachePool.size(); ++i) {
        HideCell(*cachePool[i]);
        cachePool[i]->SetCurrentNumber(-1);
    }
    for (int32_t r = 0; r < rowNum; ++r) {
        for (int32_t c = 0; c < perRow; ++c) {
            TableCell& cell = *cachePool[static_cast<size_t>(r * perRow + c)];
            HideCell(cell);
            const int32_t n = (r - 1) * perRow + c;
            if (n >= 0 && n < ContentCount()) {
                SetMovable(cell, n);
            }
            cell.SetCurrentNumber(n);
            if (cell.Object().Parent() != partsContainerTransform) {
                cell.Object().SetParent(*partsContainerTransform);
            }
            PlaceCell(cell, c, -padding - static_cast<float>(r - 1) * cellSize);
        }
    }

    // The number after the last pooled slot, shown or not: a row moved below the bottom takes the
    // numbers that follow its new place. Counting only the shown cells gave a list shorter than the
    // pool lower numbers there, which a pull past the top and back brought into view a second time.
    topNum = rows * perRow - perRow;
    rowNum = RowsFor(ContentCount(), perRow);
    scrollRectHeight = padding + cellSize * static_cast<float>(rowNum);
    container.SetSizeDelta({0, scrollRectHeight});

    moveHeight = padding;
    scrollLimit = cellSize;
    filledCells = rows * perRow;
    updateSelected();
}

void TableViewController::LoadContent(const std::vector<std::string>& images) {
    ResourceStore& resources = GetEngine().Resources();
    // The store drops its own references to the old pictures; the ones the new list shares stay
    // loaded because the old list still holds them while the new one loads.
    for (const std::string& path : contentPaths) {
        resources.Release(path);
    }
    std::vector<std::shared_ptr<Sprite>> loaded;
    loaded.reserve(images.size());
    for (const std::string& path : images) {
        loaded.push_back(resources.LoadSprite(path));
    }
    content = std::move(loaded);
    contentPaths = images;
}

void TableViewController::PlaceCell(TableCell& cell, int32_t column, float y) {
    LayoutRect& layout = *cell.GetTransform();
    // y is the cell's top edge from the content's top, up (so zero or below).
    const int32_t slot = rightToLeft ? filledPerRow - 1 - column : column;
    layout.SetBoxFromTopLeft({padding + static_cast<float>(slot) * cellSize, -y, tileSize, tileSize});
    layout.SetLocalScale({1, 1, 1});
}

void TableViewController::SetMovable(TableCell& movable, int32_t num) {
    UiImage& image = *movable.GetImage();
    image.SetEnabled(true);
    movable.SetCurrentNumber(num);
    image.SetSprite(content[static_cast<size_t>(num)]);
    if (IsUnlocked(num)) {
        movable.UnLock();
    } else {
        movable.Lock();
    }
}

// A hidden cell keeps no picture, so the grid holds only the current list's pictures.
void TableViewController::HideCell(TableCell& cell) {
    cell.GetImage()->SetEnabled(false);
    cell.GetImage()->SetSprite(nullptr);
    cell.HideLockBadge();
}

bool TableViewController::IsUnlocked(int32_t num) const {
    if (num < unlockedCount) {
        return true;
    }
    // Index 0 of the background list is the gallery entry, always open, so its parts sit one further.
    return num <= unlockedCount && backgroundList;
}

void TableViewController::Scroll(Vec2 np) {
    MoveIndicator(np);
    if (!partsContainerTransform || filledPerRow <= 0 || !(scrollLimit > 0)) {
        return;
    }
    const float y = partsContainerTransform->Layout().localPosition().y;
    deltaY = y - lastPosition;
    lastPosition = y;
    scrollProgress += deltaY;
    while (scrollProgress >= scrollLimit) {
        MoveUp();
    }
    while (scrollProgress <= -scrollLimit) {
        MoveDown();
    }
}

void TableViewController::MoveIndicator(Vec2 np) {
    scrollTimer = 1;
    if (!scrollTransform) {
        return;
    }
    const float ownHeight = scrollTransform->sizeDelta().y;
    const float b = std::max((1 - np.y) * scrollRectHeight, ownHeight);
    scrollTransform->SetLocalPosition({scrollTransform->localPosition().x, -b, 0});
}

// The content moved up by a row: the top pooled row goes below the bottom one with the next numbers.
void TableViewController::MoveUp() {
    scrollProgress -= scrollLimit;
    Log::Info("MOVE UP!");
    const int32_t perRow = filledPerRow;
    const auto poolEnd = cachePool.begin() + filledCells;
    const auto rowEnd = cachePool.begin() + perRow;
    const int32_t k = (filledCells - perRow) / perRow;
    const float y = -(moveHeight + static_cast<float>(k) * cellSize);
    int32_t g = 0;
    for (auto it = cachePool.begin(); it != rowEnd; ++it, ++g) {
        ShowInSlot(**it, g, y, topNum);
        ++topNum;
        ++bottomNum;
    }
    moveHeight += cellSize;
    std::rotate(cachePool.begin(), rowEnd, poolEnd);
    updateSelected();
}

// The content moved down by a row: the bottom pooled row goes above the top one with the numbers
// before it, filled from its right end.
void TableViewController::MoveDown() {
    scrollProgress += scrollLimit;
    Log::Info("MOVE DOWN!");
    const int32_t perRow = filledPerRow;
    const auto poolEnd = cachePool.begin() + filledCells;
    const auto rowBegin = poolEnd - perRow;
    const int32_t k = 1; // only the bottom row stays in place while the others are taken out
    const float y = -(moveHeight - static_cast<float>(k + 1) * cellSize);
    int32_t c = perRow - 1;
    for (auto it = rowBegin; it != poolEnd; ++it, --c) {
        --topNum;
        --bottomNum;
        ShowInSlot(**it, c, y, bottomNum);
    }
    moveHeight -= cellSize;
    std::rotate(cachePool.begin(), rowBegin, poolEnd);
    updateSelected();
}

// A moved cell takes its slot and number together, so the numbers stay paired with the columns; a
// number outside the list leaves the cell hidden.
void TableViewController::ShowInSlot(TableCell& cell, int32_t column, float y, int32_t num) {
    PlaceCell(cell, column, y);
    if (num >= 0 && num < ContentCount()) {
        SetMovable(cell, num);
    } else {
        HideCell(cell);
        cell.SetCurrentNumber(num);
    }
}

void TableViewController::Update() {
    scrollTimer -= GetEngine().Time().DeltaTime();
    if (scrollTimer >= 0 && scrollImage) {
        RgbaColor tint = kIndicatorGrey;
        tint.a = scrollTimer;
        scrollImage->SetColor(tint);
    }
}

void TableViewController::updateSelected() {
    updateSelected(cachePool);
}

void TableViewController::updateSelected(const std::vector<TableCell*>& selectels) {
    for (TableCell* cell : selectels) {
        const bool shown = cell->GetImage()->Enabled();
        cell->Select(shown && selectedFunction && selectedFunction(cell->GetCurrentNumber()));
    }
}

void TableViewController::OnAllUnlocked() {
    for (TableCell* cell : cachePool) {
        cell->UnLock();
    }
    unlockedCount = std::numeric_limits<int32_t>::max();
}

void TableViewController::click(TableCell& cell) {
    // The click function may refill the grid, which replaces the stored function.
    const std::function<void(int32_t)> call = clickFunction;
    if (call) {
        call(cell.GetCurrentNumber());
    }
    updateSelected();
}
