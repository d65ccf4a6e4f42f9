#pragma once
// Writes screen pixels as a PNG file, for screen captures and picture tests.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/base/Result.h"
#include "platform/pictures/OverwriteAllocator.h"
#include "platform/render/PixelSource.h"

// image is RGBA bottom row first, as ReadPixels gives it; the file runs top row first as PNG does.
Status WriteScreenshotPng(const std::string& path, const PixelImage& image);
// The same bytes from RGBA rows top row first, read a band at a time into one reused buffer:
// readBand(firstRow, rows, rgba) fills rows × width × 4 bytes. A failed read ends the file
// unwritten (removed) with its error.
using ReadBand = std::function<Status(int firstRow, int rows, uint8_t* rgba)>;
Status WriteScreenshotPngInBands(const std::string& path, int width, int height, OverwriteBytes& buffer,
                                 const ReadBand& readBand);
