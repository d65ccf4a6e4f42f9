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

bool Graphic::Draw(UiDrawContext& context) {
    const Rect rect = ScreenRect();
    if (UiGeometry::IsEmpty(rect) || !UiGeometry::Overlaps(rect, context.clip)) {
        return false;
    }
    const RgbaColor drawn = DrawnColor();
    if (!(drawn.a > 0)) {
        return false;
    }
    OnDraw(context, rect, UiColor::ToDraw(drawn));
    return true;
}
