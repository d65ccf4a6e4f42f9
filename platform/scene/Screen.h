#pragma once
// Screen: the display the app draws on: its size in pixels, its dots per inch, and reading back
// pixels of the frame just drawn (valid from the end-of-frame wait of a task). The window front
// end, the headless driver and test doubles implement it.

#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

class Screen {
  public:
    virtual ~Screen() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual float Dpi() const = 0;
    // The rectangle (lower-left origin, screen pixels) of the last drawn frame as a new texture.
    virtual Result<Texture> ReadPixels(int x, int y, int width, int height, TextureFormat format) = 0;
};
