#include "editor_ui/TableCell.h"

#include "editor_ui/Theme.h"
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
}

void TableCell::UnLock() {
    image->SetColor(RgbaColor::white);
}

void TableCell::Select(bool b) {
    selecter->SetEnabled(b);
}
