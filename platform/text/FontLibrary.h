#pragma once
// FontLibrary: the font faces of all text, found once and shared. Each script family (main, Arabic,
// Thai, Japanese, Korean) gets its own face in regular and bold when one is installed; a missing family
// falls back to the main face (its characters then show as the missing glyph) with one warning.

#include "platform/text/FontFace.h"
#include "platform/text/FontLocator.h"
#include "platform/text/FontStyle.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class FontLibrary {
  public:
    // Fonts come from `fontFolder` by their file names (NotoSans-Regular.ttf ...) or, when it is empty,
    // from the system through fontconfig. A folder that does not exist falls back to the system fonts.
    explicit FontLibrary(std::string fontFolder = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face for text of `script` in `weight`: its own family (regular when it has no bold), else the
    // main face. Null only when no font was found at all. Faces live as long as the library.
    const FontFace* Face(FontScript script, FontWeight weight = FontWeight::Regular);
    // Whether `script` has a face of its own family in that weight (no fallback).
    bool HasOwnFace(FontScript script, FontWeight weight = FontWeight::Regular);

    bool UsesFontFolder() const { return locator.UsesFolder(); }
    int LoadedFaceCount() const { return static_cast<int>(faces.size()); }

  private:
    struct Slot {
        bool located = false;
        const FontFace* own = nullptr;
        bool resolved = false;
        const FontFace* face = nullptr;
    };

    const FontFace* Own(FontScript script, FontWeight weight);
    const FontFace* Resolve(FontScript script, FontWeight weight);
    const FontFace* MainFallback();
    const FontFace* LoadFile(const FontFile& file);
    Slot& SlotFor(FontScript script, FontWeight weight);

    FT_Library library = nullptr;
    FontLocator locator;
    std::vector<std::unique_ptr<FontFace>> faces;
    std::map<std::pair<std::string, int>, const FontFace*> facesByFile;
    Slot slots[kFontScriptCount][kFontWeightCount];
};
