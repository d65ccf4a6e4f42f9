#pragma once
// SvgRenderer: draws SVG files with librsvg into rasters, either at the document's own size or a
// square window of the document scaled to a given side (previews). Safe to use from many threads:
// every call makes its own handle.

#include "platform/base/Result.h"
#include "tools/content/Raster.h"

#include <string>

struct SvgView {
    double x = 0, y = 0, size = 1024; // the square of the document to show, in document units
};

class SvgRenderer {
  public:
    // The document at its intrinsic pixel size.
    static Result<Raster> Render(const std::string& path);
    // The square `view` of the document, drawn into a side × side raster.
    static Result<Raster> RenderView(const std::string& path, const SvgView& view, int side);
};
