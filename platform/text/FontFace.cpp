#include "platform/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <cmath>
#include <cstring>

namespace {

// Vertical metrics from HarfBuzz (OS/2 or hhea, as the font asks), falling back to a usual shape.
void ReadLineMetrics(hb_font_t* font, float unitsPerEm, float& ascent, float& descent, float& lineGap) {
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(font, &extents) && extents.ascender > 0) {
        ascent = extents.ascender / unitsPerEm;
        descent = -extents.descender / unitsPerEm;
        lineGap = extents.line_gap / unitsPerEm;
        return;
    }
    ascent = 0.9f;
    descent = 0.25f;
    lineGap = 0;
}

void CopyBitmap(const FT_Bitmap& bitmap, GlyphImage& out) {
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.alpha.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::memcpy(out.alpha.data() + static_cast<size_t>(y) * out.width, row, out.width);
    }
}

} // namespace

Result<std::unique_ptr<FontFace>> FontFace::Load(FT_Library library, const std::string& path, int index,
                                                 int id) {
    std::unique_ptr<FontFace> face(new FontFace());
    face->id = id;
    face->path = path;
    face->index = index;
    if (FT_New_Face(library, path.c_str(), index, &face->ftFace) != 0) {
        face->ftFace = nullptr;
        return MakeError("Cannot open font " + path + " (face " + std::to_string(index) + ")");
    }
    if (!FT_IS_SCALABLE(face->ftFace)) {
        return MakeError("Font " + path + " has no outlines");
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr) {
        return MakeError("Cannot read font " + path);
    }
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
    hb_blob_destroy(blob);
    face->hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    face->unitsPerEm = static_cast<float>(face->ftFace->units_per_EM);
    hb_font_set_scale(face->hbFont, face->ftFace->units_per_EM, face->ftFace->units_per_EM);
    ReadLineMetrics(face->hbFont, face->unitsPerEm, face->ascent, face->descent, face->lineGap);
    face->familyName = face->ftFace->family_name != nullptr ? face->ftFace->family_name : "";
    return face;
}

FontFace::~FontFace() {
    if (hbFont != nullptr) {
        hb_font_destroy(hbFont);
    }
    if (ftFace != nullptr) {
        FT_Done_Face(ftFace);
    }
}

bool FontFace::HasCharacter(char32_t c) const {
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont, c, &glyph) && glyph != 0;
}

GlyphBox FontFace::InkBox(uint32_t glyph, float pixelSize) const {
    hb_glyph_extents_t extents{};
    if (!hb_font_get_glyph_extents(hbFont, glyph, &extents)) {
        return {};
    }
    float scale = pixelSize / unitsPerEm;
    return {extents.x_bearing * scale, -extents.y_bearing * scale,
            (extents.x_bearing + extents.width) * scale, -(extents.y_bearing + extents.height) * scale};
}

bool FontFace::RenderGlyph(uint32_t glyph, int pixelSize, float subpixelX, GlyphImage& out) const {
    out = GlyphImage{};
    if (pixelSize <= 0 || FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        return false;
    }
    if (FT_Load_Glyph(ftFace, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        return false;
    }
    FT_GlyphSlot slot = ftFace->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Translate(&slot->outline, static_cast<FT_Pos>(std::lround(subpixelX * 64)), 0);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;
    }
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    CopyBitmap(slot->bitmap, out);
    return true;
}
