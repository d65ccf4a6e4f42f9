#include "platform/text/FontLibrary.h"

#include "platform/base/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>

namespace {

const char* ScriptLabel(FontScript script) {
    switch (script) {
    case FontScript::Main:
        return "Latin, Cyrillic and Greek";
    case FontScript::Arabic:
        return "Arabic";
    case FontScript::Thai:
        return "Thai";
    case FontScript::Japanese:
        return "Japanese and Chinese";
    case FontScript::Korean:
        return "Korean";
    }
    return "?";
}

// The configured folder, or empty (system fonts) when it is not a folder.
std::string CheckedFolder(const std::string& folder) {
    std::error_code error;
    if (folder.empty() || std::filesystem::is_directory(folder, error)) {
        return folder;
    }
    Log::Warning("Font folder not found: " + folder + "; using the system fonts");
    return {};
}

} // namespace

FontLibrary::FontLibrary(std::string fontFolder) : locator(CheckedFolder(fontFolder)) {
    if (FT_Init_FreeType(&library) != 0) {
        library = nullptr;
        Log::Error("Cannot start FreeType; text is not drawn");
    }
}

FontLibrary::~FontLibrary() {
    faces.clear(); // faces belong to the FreeType library: release them first
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

const FontFace* FontLibrary::Face(FontScript script, FontWeight weight) {
    Slot& slot = SlotFor(script, weight);
    if (!slot.resolved) {
        slot.face = Resolve(script, weight);
        slot.resolved = true;
    }
    return slot.face;
}

bool FontLibrary::HasOwnFace(FontScript script, FontWeight weight) {
    return Own(script, weight) != nullptr;
}

FontLibrary::Slot& FontLibrary::SlotFor(FontScript script, FontWeight weight) {
    return slots[static_cast<int>(script)][static_cast<int>(weight)];
}

const FontFace* FontLibrary::Own(FontScript script, FontWeight weight) {
    Slot& slot = SlotFor(script, weight);
    if (!slot.located) {
        slot.located = true;
        if (auto file = locator.Find(script, weight)) {
            slot.own = LoadFile(*file);
        }
    }
    return slot.own;
}

// Own face in the weight, then own regular, then the main face; the first fallback to the main face
// of a script is the one that warns (the regular weight resolves it first).
const FontFace* FontLibrary::Resolve(FontScript script, FontWeight weight) {
    if (const FontFace* own = Own(script, weight)) {
        return own;
    }
    if (weight != FontWeight::Regular) {
        return Face(script, FontWeight::Regular);
    }
    if (script == FontScript::Main) {
        return MainFallback();
    }
    Log::Warning(std::string("No font found for ") + ScriptLabel(script) + " text (" +
                 FontLocator::FamilyName(script) + "); it is drawn with the main font");
    return Face(FontScript::Main, FontWeight::Regular);
}

// Without the main family any other installed face is better than nothing.
const FontFace* FontLibrary::MainFallback() {
    Log::Warning(std::string("No font found for ") + ScriptLabel(FontScript::Main) + " text (" +
                 FontLocator::FamilyName(FontScript::Main) + ")");
    for (FontScript other :
         {FontScript::Arabic, FontScript::Thai, FontScript::Japanese, FontScript::Korean}) {
        if (const FontFace* face = Own(other, FontWeight::Regular)) {
            return face;
        }
    }
    Log::Error("No fonts found; text is not drawn");
    return nullptr;
}

const FontFace* FontLibrary::LoadFile(const FontFile& file) {
    if (library == nullptr) {
        return nullptr;
    }
    auto key = std::make_pair(file.path, file.index);
    if (auto it = facesByFile.find(key); it != facesByFile.end()) {
        return it->second;
    }
    auto loaded = FontFace::Load(library, file.path, file.index, static_cast<int>(faces.size()));
    if (!loaded.ok()) {
        Log::Warning(loaded.error());
        facesByFile[key] = nullptr;
        return nullptr;
    }
    faces.push_back(std::move(loaded).value());
    facesByFile[key] = faces.back().get();
    return faces.back().get();
}
