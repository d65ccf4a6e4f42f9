#include "tools/content/SvgRenderer.h"

#include <cmath>
#include <librsvg/rsvg.h>
#include <memory>

namespace {

struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

Result<Handle> Open(const std::string& path) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        std::string message = path + ": " + (error ? error->message : "cannot be read");
        if (error) {
            g_error_free(error);
        }
        return MakeError(message);
    }
    rsvg_handle_set_dpi(handle, 96);
    return Handle(handle);
}

Result<std::pair<double, double>> IntrinsicSize(RsvgHandle* handle, const std::string& path) {
    double w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1) {
        return MakeError(path + ": the SVG needs a width and a height in pixels");
    }
    return std::pair(w, h);
}

Status Draw(RsvgHandle* handle, Raster& raster, const RsvgRectangle& viewport, const std::string& path) {
    cairo_t* cr = cairo_create(raster.Surface());
    GError* error = nullptr;
    bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    if (!ok) {
        std::string message = path + ": " + (error ? error->message : "cannot be drawn");
        if (error) {
            g_error_free(error);
        }
        return MakeError(message);
    }
    return Status::Ok();
}

} // namespace

Result<Raster> SvgRenderer::Render(const std::string& path) {
    AM_TRY_ASSIGN(Handle handle, Open(path));
    AM_TRY_ASSIGN(auto size, IntrinsicSize(handle.get(), path));
    auto [w, h] = size;
    Raster raster(static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)));
    AM_TRY(Draw(handle.get(), raster, RsvgRectangle{0, 0, w, h}, path));
    return raster;
}

Result<Raster> SvgRenderer::RenderView(const std::string& path, const SvgView& view, int side) {
    AM_TRY_ASSIGN(Handle handle, Open(path));
    AM_TRY_ASSIGN(auto size, IntrinsicSize(handle.get(), path));
    auto [w, h] = size;
    double scale = side / view.size;
    Raster raster(side, side);
    AM_TRY(Draw(handle.get(), raster, RsvgRectangle{-view.x * scale, -view.y * scale, w * scale, h * scale},
                path));
    return raster;
}
