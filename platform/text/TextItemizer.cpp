#include "platform/text/TextItemizer.h"

#include "platform/text/FontLibrary.h"

#include <fribidi.h>
#include <hb.h>

namespace {

bool IsNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

hb_script_t ScriptOf(uint32_t c) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), c);
}

FontScript FontScriptFor(hb_script_t script, std::string_view language) {
    switch (script) {
    case HB_SCRIPT_ARABIC:
        return FontScript::Arabic;
    case HB_SCRIPT_THAI:
        return FontScript::Thai;
    case HB_SCRIPT_HANGUL:
        return FontScript::Korean;
    case HB_SCRIPT_HAN:
    case HB_SCRIPT_HIRAGANA:
    case HB_SCRIPT_KATAKANA:
    case HB_SCRIPT_BOPOMOFO:
        return language.starts_with("ko") ? FontScript::Korean : FontScript::Japanese;
    default:
        return FontScript::Main;
    }
}

FriBidiParType BaseType(TextDirection direction) {
    switch (direction) {
    case TextDirection::LeftToRight:
        return FRIBIDI_PAR_LTR;
    case TextDirection::RightToLeft:
        return FRIBIDI_PAR_RTL;
    case TextDirection::Auto:
        break;
    }
    return FRIBIDI_PAR_ON;
}

} // namespace

std::vector<ItemizedParagraph> TextItemizer::Itemize(const std::vector<uint32_t>& text,
                                                     TextDirection direction, FontWeight weight,
                                                     std::string_view language) {
    std::vector<ItemizedParagraph> paragraphs;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        while (end < text.size() && text[end] != '\n') {
            ++end;
        }
        ItemizedParagraph& paragraph = paragraphs.emplace_back();
        paragraph.textOffset = static_cast<uint32_t>(start);
        size_t visibleEnd = (end > start && text[end - 1] == '\r') ? end - 1 : end;
        paragraph.text.assign(text.begin() + start, text.begin() + visibleEnd);
        ResolveLevels(paragraph, direction);
        SplitRuns(paragraph, weight, language);
        start = end + 1;
    }
    return paragraphs;
}

void TextItemizer::ResolveLevels(ItemizedParagraph& paragraph, TextDirection direction) const {
    const size_t n = paragraph.text.size();
    FriBidiParType base = BaseType(direction);
    paragraph.levels.assign(n, 0);
    if (n > 0) {
        std::vector<FriBidiCharType> types(n);
        std::vector<FriBidiBracketType> brackets(n);
        std::vector<FriBidiLevel> levels(n);
        auto length = static_cast<FriBidiStrIndex>(n);
        fribidi_get_bidi_types(paragraph.text.data(), length, types.data());
        fribidi_get_bracket_types(paragraph.text.data(), length, types.data(), brackets.data());
        if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) >
            0) {
            for (size_t i = 0; i < n; ++i) {
                paragraph.levels[i] = static_cast<uint8_t>(levels[i]);
            }
        }
    }
    paragraph.rightToLeft = FRIBIDI_IS_RTL(base);
}

// Each character's script, with neutral characters taking the script before them (or, at the start,
// the first real script after them), so that digits and spaces stay inside their words' run.
std::vector<uint32_t> TextItemizer::ResolveScripts(const std::vector<uint32_t>& text) const {
    std::vector<uint32_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t current = HB_SCRIPT_COMMON;
    for (size_t i = 0; i < text.size(); ++i) {
        hb_script_t script = ScriptOf(text[i]);
        if (!IsNeutralScript(script)) {
            current = script;
        }
        scripts[i] = current;
    }
    hb_script_t first = HB_SCRIPT_LATIN;
    for (uint32_t script : scripts) {
        if (script != HB_SCRIPT_COMMON) {
            first = static_cast<hb_script_t>(script);
            break;
        }
    }
    for (size_t i = 0; i < scripts.size() && scripts[i] == HB_SCRIPT_COMMON; ++i) {
        scripts[i] = first;
    }
    return scripts;
}

// The script's face when it has the character, else the first face that has it, else the script's
// face anyway (which draws its missing glyph).
const FontFace* TextItemizer::FaceFor(uint32_t c, uint32_t script, FontWeight weight,
                                      std::string_view language) {
    const FontFace* face = fonts.Face(FontScriptFor(static_cast<hb_script_t>(script), language), weight);
    if (face == nullptr || face->HasCharacter(c) || c < 0x20) {
        return face;
    }
    for (FontScript other :
         {FontScript::Main, FontScript::Japanese, FontScript::Korean, FontScript::Arabic, FontScript::Thai}) {
        if (fonts.HasOwnFace(other, weight) || fonts.HasOwnFace(other)) {
            const FontFace* candidate = fonts.Face(other, weight);
            if (candidate != nullptr && candidate->HasCharacter(c)) {
                return candidate;
            }
        }
    }
    return face;
}

void TextItemizer::SplitRuns(ItemizedParagraph& paragraph, FontWeight weight, std::string_view language) {
    const std::vector<uint32_t>& text = paragraph.text;
    std::vector<uint32_t> scripts = ResolveScripts(text);
    const FontFace* previousFace = nullptr;
    for (size_t i = 0; i < text.size(); ++i) {
        bool mark = ScriptOf(text[i]) == HB_SCRIPT_INHERITED && previousFace != nullptr;
        const FontFace* face = mark ? previousFace : FaceFor(text[i], scripts[i], weight, language);
        previousFace = face;
        std::vector<TextRun>& runs = paragraph.runs;
        if (runs.empty() || runs.back().level != paragraph.levels[i] || runs.back().script != scripts[i] ||
            runs.back().face != face) {
            runs.push_back(
                {static_cast<uint32_t>(i), static_cast<uint32_t>(i), paragraph.levels[i], scripts[i], face});
        }
        runs.back().end = static_cast<uint32_t>(i + 1);
    }
}
