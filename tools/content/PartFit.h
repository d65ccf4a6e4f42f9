#pragma once
// PartFit: where each layer's parts may draw on an avatar, and which drawn pixels fall outside.
// A layer's place is given relative to other layers of the same avatar: within `margin` pixels of
// what the `within` layers draw (the head, the ears, the body). So a mouth must stay on whatever
// head it is combined with, while hair and hats may reach a fair way round the head.
//
// Coverage masks are square, row 0 at the top; a pixel is covered when the layer changes the
// picture there.

#include "platform/pictures/Texture.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Coverage {
    int side = 0;
    std::vector<std::uint8_t> on; // side * side, row by row from the top

    bool At(int x, int y) const { return on[static_cast<size_t>(y) * side + x] != 0; }
    int Count() const;
};

struct FitRule {
    std::string leaf;
    std::vector<std::string> within;
    int margin = 0;
};

// A leaf layer's part that drew outside its place on one avatar.
struct Misfit {
    std::string leaf;
    std::int32_t part = -1;
    int pixels = 0;   // covered pixels outside the place
    int farthest = 0; // their largest distance from it, in whole pixels
};

class PartFit {
  public:
    // The places of the built-in catalogue's layers. The head and the body define the places and
    // the background may cover everything, so they have no rule.
    static const std::vector<FitRule>& BuiltInRules();

    // The pixels where two pictures of the same size differ by more than `threshold` (0..255) in
    // any channel. Texture rows are stored bottom row first; the mask's row 0 is the top.
    static Coverage Difference(const Texture& without, const Texture& with, int threshold = 8);

    // Distance, in pixels (octagonal steps of 1 and √2), from each pixel to the nearest covered
    // pixel of any of the masks; a large value where none is covered.
    static std::vector<float> DistanceTo(const std::vector<const Coverage*>& masks, int side);

    // The misfits of one avatar: `coverage` holds each drawn leaf's mask, `parts` the part each leaf
    // shows. A rule whose reference layers drew nothing is skipped (nothing to fit to).
    static std::vector<Misfit> Check(const std::map<std::string, Coverage>& coverage,
                                     const std::map<std::string, std::int32_t>& parts,
                                     const std::vector<FitRule>& rules);
};
