#include "tools/contact_sheet/ContactSheet.h"

#include <algorithm>

namespace {

int Side(int per, int cell, int gap) {
    return per * cell + (per + 1) * gap;
}

} // namespace

ContactSheet::ContactSheet(int count, int cols, int cellSide, int gapSize)
    : columns(std::max(1, cols)), cell(cellSide), gap(gapSize),
      sheet(Side(columns, cellSide, gapSize), Side((count + columns - 1) / columns, cellSide, gapSize)) {
    cairo_t* cr = cairo_create(sheet.Surface());
    cairo_set_source_rgb(cr, 0.96, 0.94, 0.95);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void ContactSheet::Place(int index, const Raster& picture) {
    int x = gap + (index % columns) * (cell + gap);
    int y = gap + (index / columns) * (cell + gap);
    cairo_t* cr = cairo_create(sheet.Surface());
    double radius = cell * 0.06;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + cell - radius, y + radius, radius, -1.5708, 0);
    cairo_arc(cr, x + cell - radius, y + cell - radius, radius, 0, 1.5708);
    cairo_arc(cr, x + radius, y + cell - radius, radius, 1.5708, 3.14159);
    cairo_arc(cr, x + radius, y + radius, radius, 3.14159, 4.71239);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, double(cell) / picture.Width(), double(cell) / picture.Height());
    cairo_set_source_surface(cr, picture.Surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_destroy(cr);
}
