#pragma once
// FontFace: one loaded font face (a file, or one face of a collection), shared by all text through the
// FontLibrary. Shaping reads it through HarfBuzz in font units; rasterising renders its glyphs with
// FreeType at a pixel size.

#include "platform/base/Result.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct hb_font_t hb_font_t;

// A rendered glyph: coverage rows from the top down; (left, top) place its top-left corner relative
// to the pen origin, `top` counted upward from the baseline.
struct GlyphImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;
};

// A glyph's ink box in pixels relative to its origin, y growing down (top < 0 above the baseline).
struct GlyphBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class FontFace {
  public:
    // Opens face `index` of the font file; `id` is unique within the library (glyph cache keys).
    static Result<std::unique_ptr<FontFace>> Load(FT_Library library, const std::string& path, int index,
                                                  int id);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int Id() const { return id; }
    const std::string& Path() const { return path; }
    int Index() const { return index; }
    const std::string& FamilyName() const { return familyName; }

    bool HasCharacter(char32_t c) const;
    // Line metrics as fractions of the em (descent positive below the baseline).
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineGap() const { return lineGap; }
    float UnitsPerEm() const { return unitsPerEm; }
    hb_font_t* HarfBuzzFont() const { return hbFont; }

    GlyphBox InkBox(uint32_t glyph, float pixelSize) const;
    // Renders an anti-aliased glyph at `pixelSize`, shifted right by `subpixelX` (0 <= x < 1) pixels.
    // False when FreeType cannot render it (the image is then empty).
    bool RenderGlyph(uint32_t glyph, int pixelSize, float subpixelX, GlyphImage& out) const;

  private:
    FontFace() = default;

    int id = 0;
    std::string path;
    int index = 0;
    std::string familyName;
    FT_Face ftFace = nullptr;
    hb_font_t* hbFont = nullptr;
    float unitsPerEm = 1000;
    float ascent = 0, descent = 0, lineGap = 0;
};
