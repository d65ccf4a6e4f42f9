#include "platform/text/FontLocator.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <filesystem>
#include <strings.h>
#include <vector>

namespace {

struct FolderCandidate {
    const char* regular;
    const char* bold;
    int index;
};

struct ScriptInfo {
    const char* family;
    const char* language;          // fontconfig language for a search by coverage
    std::vector<char32_t> samples; // characters a face must have to serve the script
    std::vector<FolderCandidate> files;
};

const ScriptInfo& Info(FontScript script) {
    static const ScriptInfo infos[kFontScriptCount] = {
        {"Noto Sans", "en", {U'A', U'\u0416', U'\u03A9'}, {{"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0}}},
        {"Noto Sans Arabic",
         "ar",
         {U'\u0628'},
         {{"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0}}},
        {"Noto Sans Thai", "th", {U'\u0E01'}, {{"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0}}},
        {"Noto Sans CJK JP",
         "ja",
         {U'\u3042', U'\u6F22'},
         {{"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0},
          {"NotoSansCJKjp-Regular.otf", "NotoSansCJKjp-Bold.otf", 0}}},
        {"Noto Sans CJK KR",
         "ko",
         {U'\uAC00'},
         {{"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1},
          {"NotoSansCJKkr-Regular.otf", "NotoSansCJKkr-Bold.otf", 0}}},
    };
    return infos[static_cast<int>(script)];
}

#ifndef __EMSCRIPTEN__
bool HasFamily(FcPattern* match, const char* family) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i) {
        if (strcasecmp(reinterpret_cast<const char*>(value), family) == 0) {
            return true;
        }
    }
    return false;
}

bool CoversSamples(FcPattern* match, const std::vector<char32_t>& samples) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch) {
        return false;
    }
    for (char32_t c : samples) {
        if (!FcCharSetHasChar(charset, c)) {
            return false;
        }
    }
    return true;
}

bool WeightMatches(FcPattern* match, FontWeight weight) {
    int value = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &value);
    return weight == FontWeight::Bold ? value >= FC_WEIGHT_DEMIBOLD : value <= FC_WEIGHT_MEDIUM;
}

FcPattern* MakePattern(const ScriptInfo& info, FontWeight weight, bool byFamily) {
    FcPattern* pattern = FcPatternCreate();
    if (byFamily) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(info.family));
    } else {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(info.language));
        FcCharSet* charset = FcCharSetCreate();
        for (char32_t c : info.samples) {
            FcCharSetAddChar(charset, c);
        }
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
        FcCharSetDestroy(charset);
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, weight == FontWeight::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return pattern;
}

#endif

} // namespace

#ifdef __EMSCRIPTEN__
// A page has no system fonts to ask: the faces it bundles stand in for them.
FontLocator::FontLocator(std::string folder) : folder(folder.empty() ? kPageFontFolder : std::move(folder)) {}

FontLocator::~FontLocator() = default;
#else
FontLocator::FontLocator(std::string folder) : folder(std::move(folder)) {}

FontLocator::~FontLocator() {
    if (config != nullptr) {
        FcConfigDestroy(config);
    }
}
#endif

const char* FontLocator::FamilyName(FontScript script) {
    return Info(script).family;
}

std::optional<FontFile> FontLocator::Find(FontScript script, FontWeight weight) {
#ifdef __EMSCRIPTEN__
    return FindInFolder(script, weight);
#else
    return folder.empty() ? FindInSystem(script, weight) : FindInFolder(script, weight);
#endif
}

std::optional<FontFile> FontLocator::FindInFolder(FontScript script, FontWeight weight) const {
    for (const FolderCandidate& candidate : Info(script).files) {
        const char* name = weight == FontWeight::Bold ? candidate.bold : candidate.regular;
        std::filesystem::path path = std::filesystem::path(folder) / name;
        std::error_code error;
        if (std::filesystem::is_regular_file(path, error)) {
            return FontFile{path.string(), candidate.index};
        }
    }
    return std::nullopt;
}

#ifndef __EMSCRIPTEN__
std::optional<FontFile> FontLocator::FindInSystem(FontScript script, FontWeight weight) {
    if (config == nullptr) {
        config = FcInitLoadConfigAndFonts();
        if (config == nullptr) {
            return std::nullopt;
        }
    }
    if (auto file = MatchSystem(script, weight, true)) {
        return file;
    }
    return MatchSystem(script, weight, false);
}

// The best system match for the script's family (or, failing that, for its language and characters),
// accepted only when it really is that family or covers the script, in the asked weight.
std::optional<FontFile> FontLocator::MatchSystem(FontScript script, FontWeight weight, bool byFamily) {
    const ScriptInfo& info = Info(script);
    FcPattern* pattern = MakePattern(info, weight, byFamily);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) {
        return std::nullopt;
    }
    std::optional<FontFile> found;
    FcChar8* file = nullptr;
    int index = 0;
    bool accepted = (byFamily ? HasFamily(match, info.family) : true) && CoversSamples(match, info.samples) &&
                    WeightMatches(match, weight);
    if (accepted && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        found = FontFile{reinterpret_cast<const char*>(file), index};
    }
    FcPatternDestroy(match);
    return found;
}
#endif
