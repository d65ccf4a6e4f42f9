#pragma once
// FontLocator: finds the font file of each face family and weight, either in a configured font folder
// (by the fonts' file names, for reproducible pictures and platforms without fontconfig) or among the
// system fonts through fontconfig.

#include "platform/text/FontStyle.h"

#include <optional>
#include <string>

typedef struct _FcConfig FcConfig;

struct FontFile {
    std::string path;
    int index = 0; // face index inside a collection (.ttc)
};

class FontLocator {
  public:
    // The faces a page bundles (the browser build has no system fonts).
    static constexpr const char* kPageFontFolder = "/fonts";

    // An empty folder means the system fonts (in a page, kPageFontFolder).
    explicit FontLocator(std::string folder);
    ~FontLocator();
    FontLocator(const FontLocator&) = delete;
    FontLocator& operator=(const FontLocator&) = delete;

    std::optional<FontFile> Find(FontScript script, FontWeight weight);
    bool UsesFolder() const { return !folder.empty(); }

    // The family each script asks for first ("Noto Sans Arabic" ...), for messages.
    static const char* FamilyName(FontScript script);

  private:
    std::optional<FontFile> FindInFolder(FontScript script, FontWeight weight) const;
    std::optional<FontFile> FindInSystem(FontScript script, FontWeight weight);
    std::optional<FontFile> MatchSystem(FontScript script, FontWeight weight, bool byFamily);

    std::string folder;
#ifndef __EMSCRIPTEN__
    FcConfig* config = nullptr; // loaded on the first system lookup
#endif
};
