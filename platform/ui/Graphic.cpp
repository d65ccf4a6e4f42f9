#include "platform/ui/Graphic.h"

#include "platform/scene/SceneObject.h"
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
    return IsShownIn(ScreenRect(), clip, DrawnColor());
}

bool Graphic::IsShownIn(const Rect& rect, const Rect& clip, RgbaColor drawn) {
    return !UiGeometry::IsEmpty(rect) && UiGeometry::Overlaps(rect, clip) && drawn.a > 0;
}

bool Graphic::Draw(UiDrawContext& context) {
    // The rectangle walks the layout chain up to the canvas: worked out once per draw.
    const Rect rect = ScreenRect();
    const RgbaColor drawn = DrawnColor();
    if (!IsShownIn(rect, context.clip, drawn)) {
        return false;
    }
    OnDraw(context, rect, UiColor::ToDraw(drawn));
    return true;
}
