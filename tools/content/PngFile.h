#pragma once
// PngFile: writes rasters (or one box of a raster) as 8-bit straight-alpha RGBA PNG files and reads
// PNG files back into rasters, with libpng.

#include "platform/base/Result.h"
#include "tools/content/Raster.h"

#include <string>
#include <utility>

class PngFile {
  public:
    static Status Write(const std::string& path, const Raster& raster);
    static Status Write(const std::string& path, const Raster& raster, const PixelBox& box);
    static Result<Raster> Read(const std::string& path);
    // Width and height from the file's header, without decoding the pixels.
    static Result<std::pair<int, int>> ReadSize(const std::string& path);
};
