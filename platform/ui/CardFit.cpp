#include "platform/ui/CardFit.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

CardFit::Fit CardFit::For(Vec2 design, Vec2 room, float header, float footer, bool scrolls,
                          float readableScale, float leastBody) {
    Fit fit;
    if (!(design.x > 0 && design.y > 0 && room.x > 0 && room.y > 0)) {
        fit.size = design;
        return fit;
    }
    const float across = room.x / design.x, whole = room.y / design.y;
    fit.scale = std::min({1.0f, across, whole});
    if (scrolls && fit.scale < readableScale) {
        // Readable first; but the bands and a little body must still fit on the screen.
        const float bands = std::min(design.y, header + footer + leastBody);
        fit.scale = std::min({readableScale, across, room.y / bands});
    }
    fit.size = {design.x, std::min(design.y, room.y / fit.scale)};
    return fit;
}

Vec2 CardFit::ScreenSize() const {
    const Screen* screen = GetEngine().FindService<Screen>();
    return screen ? Vec2{float(screen->Width()), float(screen->Height())} : Vec2{};
}

// A card opens with its body at the top, wherever it was scrolled when it closed.
void CardFit::OnEnable() {
    Arrange();
    if (body) {
        body->SetNormalizedPosition({0, 1});
    }
}

// A card built while the app runs wakes before it is given its size and before its overlay is
// sized: those count as changes too.
void CardFit::LateUpdate() {
    const LayoutRect* parent = Object().Layout().Parent();
    const Vec2 area = parent ? parent->Size() : Vec2{};
    if (ScreenSize() != arrangedScreen || BannerPixels() != arrangedBanner || designSize != arrangedDesign ||
        area != arrangedArea) {
        Arrange();
    }
}

void CardFit::Arrange() {
    arrangedScreen = ScreenSize();
    arrangedBanner = BannerPixels();
    arrangedDesign = designSize;
    LayoutRect& layout = Object().Layout();
    LayoutRect* parent = layout.Parent();
    if (!parent) {
        return;
    }
    // The overlay covers the canvas, so its units are canvas units and its scale is the canvas's.
    const Vec2 area = parent->Size();
    arrangedArea = area;
    const float canvasScale = parent->WorldScale().y;
    const float banner = canvasScale > 0 ? std::clamp(arrangedBanner / canvasScale, 0.0f, area.y / 2) : 0;
    if (fill) {
        layout.SetSpan({0, 0}, {1, 1}, {margin, banner + margin}, {-margin, -margin});
        layout.SetLocalScale({1, 1, 1});
        return;
    }
    const Vec2 room{area.x - 2 * margin, area.y - banner - 2 * margin};
    fit = For(designSize, room, header, footer, bodyScrolls, readableScale, leastBody);
    layout.SetAnchorMin({0.5f, 0.5f});
    layout.SetAnchorMax({0.5f, 0.5f});
    layout.SetPivot({0.5f, 0.5f});
    layout.SetSizeDelta(fit.size);
    layout.SetAnchoredPosition({0, banner / 2});
    layout.SetLocalScale({fit.scale, fit.scale, 1});
    if (body) {
        // The content keeps its height; a taller card than before leaves no gap under it.
        body->SetNormalizedPosition({0, fit.size.y < designSize.y ? body->normalizedPosition().y : 1});
    }
}
