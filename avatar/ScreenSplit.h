#pragma once
// ScreenSplit: how the editor divides a screen between the avatar's square and the tab view. The
// square takes the screen's short side (at the top of an upright or square screen, at the right of a
// lying one) wherever that leaves the tab view room for the tab bar and two rows of usable tiles; on
// square, near-square and tablet shapes it shrinks so that they always fit, and sits in the middle of
// its band.

#include <algorithm>

// A square of screen pixels, lower-left corner (x, y) counted from the screen's lower-left corner.
struct ScreenSquare {
    int x = 0;
    int y = 0;
    int size = 0;
    friend bool operator==(const ScreenSquare&, const ScreenSquare&) = default;
};

// What the tab view needs to stay usable, in canvas units. All zero: no minimum.
struct TabViewNeeds {
    float barHeight = 0;   // the tab bar above the grid
    float gridPadding = 0; // the grid's gap around and between tiles
    float minTileSide = 0; // the smallest tile that still shows a part
    float banner = 0;      // the banner's band under the tab view; a shrunk square leaves it too
    // Beside the tab view, the depth the square's buttons need above and below it in its band.
    float squareControls = 0;
    static constexpr int kRows = 2;
    bool Any() const { return barHeight > 0 || gridPadding > 0 || minTileSide > 0 || banner > 0; }
};

struct ScreenSplit {
    static constexpr int kUprightTiles = 5;
    static constexpr int kLyingTiles = 4;
    // A square screen puts the tab view beside the square in rows of three, where that leaves the
    // avatar more room than the tab bar and two rows of five below it.
    static constexpr int kBesideTiles = 3;

    bool lying = false;
    // The tab view lies beside the square on a screen that is not lying (square shapes): rows of
    // three, and the square's band keeps clear of the banner's band below it.
    bool beside = false;
    float bannerBand = 0; // canvas units under the square's band
    // The square's side in canvas units, and the band it sits in: the full width above the tab view
    // (upright) or the full height right of it (lying), as deep as the square.
    float square = 0;
    // The same square in screen pixels.
    ScreenSquare pixels;

    int TilesPerRow() const { return beside ? kBesideTiles : lying ? kLyingTiles : kUprightTiles; }

    // `scale`: screen pixels per canvas unit.
    static ScreenSplit For(int width, int height, float scale, const TabViewNeeds& needs);
};
