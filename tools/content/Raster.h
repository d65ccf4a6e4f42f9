#pragma once
// Raster: an owned cairo ARGB32 picture (premultiplied alpha, native-endian 32-bit pixels), the
// pipeline's in-memory picture for rendering, tinting, cropping and composing.

#include <cairo.h>
#include <cstdint>

struct PixelBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Tint {
    double r = 1, g = 1, b = 1;
    bool IsWhite() const { return r == 1 && g == 1 && b == 1; }
};

class Raster {
  public:
    Raster(int width, int height); // fully transparent
    ~Raster();
    Raster(Raster&& other) noexcept;
    Raster& operator=(Raster&& other) noexcept;
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    cairo_surface_t* Surface() const { return surface; }

    // One row of premultiplied 0xAARRGGBB words, after any pending drawing has been flushed.
    const uint32_t* Row(int y) const;
    uint32_t* MutableRow(int y);
    // Tells cairo that the pixels were changed through MutableRow.
    void MarkDirty() { cairo_surface_mark_dirty(surface); }
    uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
    // Straight-alpha bytes r, g, b, a of a premultiplied pixel word.
    static void Straight(uint32_t pixel, uint8_t out[4]);

    // Multiplies every pixel's colour by the tint, keeping its alpha (a multiply tint).
    void Multiply(const Tint& tint);
    // Draws `top` over this picture with its top-left corner at (x, y), scaled by `scale`.
    void DrawOver(const Raster& top, double x, double y, double scale = 1.0);
    // A copy of one rectangle of this picture.
    Raster Copy(const PixelBox& box) const;

  private:
    int width;
    int height;
    cairo_surface_t* surface;
};
