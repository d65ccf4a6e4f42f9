#pragma once
// TableCell: one pooled tile of the part grid. It remembers which list index it shows and owns no
// objects: the grid builds the cell's scene object and hands over its image, mark, button and rectangle.

#include "platform/scene/Component.h"

#include <cstdint>

class LayoutRect;
class SceneObject;
class UiButton;
class UiImage;

class TableCell : public Component {
  public:
    // Stores the parts and tints the mark with the theme's selection colour.
    void SetCell(int32_t id, UiImage* _image, UiImage* _selecter, LayoutRect* _transform, UiButton* _button);

    // Grey tint and, when the cell has one, the padlock badge: the tile's part is locked. The tint
    // alone reads as a darker variant on skin-coloured previews, so the badge says it plainly.
    void Lock();
    // White tint, no badge: the tile's part is unlocked.
    void UnLock();
    // The badge shown on a locked tile (optional); a hidden cell hides it with HideLockBadge.
    void SetLockBadge(SceneObject* badge);
    void HideLockBadge();
    bool LockBadgeShown() const;
    // Shows or hides the selection mark.
    void Select(bool b);

    void SetCurrentNumber(int32_t number) { currentNumber = number; }
    int32_t GetCurrentNumber() const { return currentNumber; }
    UiImage* GetImage() const { return image; }
    LayoutRect* GetTransform() const { return transform; }
    UiImage* GetSelecter() const { return selecter; }
    UiButton* GetButton() const { return button; }

    // The list index shown; negative or past the end while the cell is hidden.
    int32_t currentNumber = 0;
    UiImage* image = nullptr;
    UiImage* selecter = nullptr;
    UiButton* button = nullptr;
    LayoutRect* transform = nullptr;
    SceneObject* lockBadge = nullptr;
};
