#include "editor_ui/TableCell.h"

#include "editor_ui/Theme.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

namespace {

constexpr RgbaColor kLockedTint{0.5f, 0.5f, 0.5f, 1};

} // namespace

void TableCell::SetCell(int32_t id, UiImage* _image, UiImage* _selecter, LayoutRect* _transform,
                        UiButton* _button) {
    currentNumber = id;
    image = _image;
    selecter = _selecter;
    transform = _transform;
    button = _button;
    selecter->SetColor(Theme::PartSelected());
}

void TableCell::Lock() {
    image->SetColor(kLockedTint);
    if (lockBadge) {
        lockBadge->SetActive(true);
    }
}

void TableCell::UnLock() {
    image->SetColor(RgbaColor::white);
    HideLockBadge();
}

void TableCell::SetLockBadge(SceneObject* badge) {
    lockBadge = badge;
    HideLockBadge();
}

void TableCell::HideLockBadge() {
    if (lockBadge) {
        lockBadge->SetActive(false);
    }
}

bool TableCell::LockBadgeShown() const {
    return lockBadge && lockBadge->ActiveSelf();
}

void TableCell::Select(bool b) {
    selecter->SetEnabled(b);
}
