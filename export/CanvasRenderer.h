#pragma once
// CanvasRenderer: draws a checked composition plan into the 8-bit picture in bands of canvas rows
// over cores. Each band loads its base rows as floats, blends every part's rows onto them part by
// part (each part's rows are read one after the other) and stores them clamped to 8 bits, so only
// a band of float rows per worker and the result are ever held.

#include "export/Compositor.h"

class CanvasRenderer {
  public:
    // `plan` must have passed Compositor's checks (a decoded 1024 × 1024 base, parts with at least
    // size × size pixels). Writes the canvas indices among the last ten that the parts reach to the
    // log, in drawing order, or appends them to `lastEntries` when given.
    static Texture Render(const CompositionPlan& plan, unsigned threads,
                          std::vector<std::int64_t>* lastEntries = nullptr);
};
