#include "tools/content/Raster.h"

#include <cassert>
#include <utility>

Raster::Raster(int w, int h) : width(w), height(h) {
    assert(w > 0 && h > 0 && "Raster needs a positive size");
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
}

Raster::~Raster() {
    if (surface) {
        cairo_surface_destroy(surface);
    }
}

Raster::Raster(Raster&& other) noexcept
    : width(other.width), height(other.height), surface(std::exchange(other.surface, nullptr)) {}

Raster& Raster::operator=(Raster&& other) noexcept {
    if (this != &other) {
        if (surface) {
            cairo_surface_destroy(surface);
        }
        width = other.width;
        height = other.height;
        surface = std::exchange(other.surface, nullptr);
    }
    return *this;
}

const uint32_t* Raster::Row(int y) const {
    assert(y >= 0 && y < height && "Raster::Row outside the picture");
    cairo_surface_flush(surface);
    const unsigned char* row =
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row);
}

uint32_t* Raster::MutableRow(int y) {
    assert(y >= 0 && y < height && "Raster::MutableRow outside the picture");
    cairo_surface_flush(surface);
    unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<uint32_t*>(row);
}

void Raster::Straight(uint32_t p, uint8_t out[4]) {
    uint32_t a = p >> 24;
    uint32_t c[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
    for (int i = 0; i < 3; ++i) {
        out[i] = a == 0 ? 0 : static_cast<uint8_t>((c[i] * 255 + a / 2) / a);
    }
    out[3] = static_cast<uint8_t>(a);
}

void Raster::Multiply(const Tint& tint) {
    if (tint.IsWhite()) {
        return;
    }
    auto scale = [](uint32_t channel, double factor) {
        return static_cast<uint32_t>(channel * factor + 0.5);
    };
    for (int y = 0; y < height; ++y) {
        uint32_t* row = MutableRow(y);
        for (int x = 0; x < width; ++x) {
            uint32_t p = row[x];
            uint32_t r = scale((p >> 16) & 255, tint.r), g = scale((p >> 8) & 255, tint.g),
                     b = scale(p & 255, tint.b);
            row[x] = (p & 0xff000000u) | (r << 16) | (g << 8) | b;
        }
    }
    MarkDirty();
}

void Raster::DrawOver(const Raster& top, double x, double y, double scale) {
    cairo_t* cr = cairo_create(surface);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, top.surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
}

Raster Raster::Copy(const PixelBox& box) const {
    Raster copy(box.width, box.height);
    cairo_t* cr = cairo_create(copy.surface);
    cairo_set_source_surface(cr, surface, -box.x, -box.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return copy;
}
