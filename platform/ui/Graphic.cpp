#include "platform/ui/Graphic.h"

#include "platform/SceneObject.h"
#include "platform/ui/UiColor.h"
#include "platform/ui/UiDrawContext.h"
#include "platform/ui/UiGeometry.h"

RgbaColor Graphic::DrawnColor() const {
    return UiColor::Multiply(colorValue, stateTintValue);
}

Rect Graphic::ScreenRect() const {
    return UiGeometry::ScreenRect(Object().Layout());
}

bool Graphic::IsShownIn(const Rect& clip) const {
    const Rect rect = ScreenRect();
    return !UiGeometry::IsEmpty(rect) && UiGeometry::Overlaps(rect, clip) && DrawnColor().a > 0;
}

bool Graphic::Draw(UiDrawContext& context) {
    if (!IsShownIn(context.clip)) {
        return false;
    }
    OnDraw(context, ScreenRect(), UiColor::ToDraw(DrawnColor()));
    return true;
}
