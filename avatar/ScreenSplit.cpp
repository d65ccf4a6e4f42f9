#include "avatar/ScreenSplit.h"

#include <cmath>

namespace {

// The tab view's depth that holds the bar and the rows of tiles of a grid `across` units wide.
float UprightNeed(float across, const TabViewNeeds& needs) {
    const float n = ScreenSplit::kUprightTiles;
    const float tile = std::max(needs.minTileSide, (across - needs.gridPadding * (n + 1)) / n);
    return needs.barHeight + needs.gridPadding + TabViewNeeds::kRows * (tile + needs.gridPadding);
}

// The tab view's width that gives tiles of the smallest usable side in rows of four.
float LyingNeed(const TabViewNeeds& needs, int tiles = ScreenSplit::kLyingTiles) {
    const float n = static_cast<float>(tiles);
    return n * needs.minTileSide + (n + 1) * needs.gridPadding;
}

} // namespace

ScreenSplit ScreenSplit::For(int width, int height, float scale, const TabViewNeeds& needs) {
    ScreenSplit split;
    split.lying = width > height;
    const float s = scale > 0 ? scale : 1;
    const float w = static_cast<float>(width) / s, h = static_cast<float>(height) / s;
    const float shortSide = std::min(w, h);
    float room = shortSide;
    if (needs.Any()) {
        room = split.lying ? w - LyingNeed(needs) : h - UprightNeed(w, needs);
        // Once the square gives way (square and tablet shapes), it gives the banner's band too, so
        // that both rows show above it. A phone keeps the square of its short side; its grid scrolls.
        if (room < shortSide) {
            room -= split.lying ? 0 : needs.banner;
        }
        const float beside =
            std::min(w - LyingNeed(needs, kBesideTiles), h - needs.banner - 2 * needs.squareControls);
        if (!split.lying && room < shortSide && beside > room) {
            split.lying = split.beside = true;
            split.bannerBand = needs.banner;
            room = beside;
        }
    }
    split.square = std::clamp(room, 0.0f, shortSide);
    // The whole short side is exactly that side in pixels, whatever the rounding.
    const int side =
        split.square >= shortSide ? std::min(width, height) : static_cast<int>(std::lround(split.square * s));
    if (split.lying) {
        const int banner = static_cast<int>(std::lround(split.bannerBand * s));
        split.pixels = {width - side, banner + (height - banner - side) / 2, side};
    } else {
        split.pixels = {(width - side) / 2, height - side, side};
    }
    return split;
}
