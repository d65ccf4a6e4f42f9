#pragma once
// Writes screen pixels as a PNG file, for screen captures and picture tests.

#include <string>

#include "platform/Result.h"
#include "platform/render/PixelSource.h"

// image is RGBA bottom row first, as ReadPixels gives it; the file runs top row first as PNG does.
Status WriteScreenshotPng(const std::string& path, const PixelImage& image);
