#pragma once
// TextItemizer: cuts a text into paragraphs (at line feeds) and each paragraph into runs that HarfBuzz
// can shape in one go: one bidirectional level (FriBidi), one script and one font face per run.
// Common characters (spaces, digits, punctuation) and combining marks join the neighbouring script.

#include "platform/text/FontStyle.h"
#include "platform/text/TextLayout.h"

#include <cstdint>
#include <string_view>
#include <vector>

class FontFace;
class FontLibrary;

struct TextRun {
    uint32_t start = 0; // character range in the paragraph
    uint32_t end = 0;
    uint8_t level = 0;   // bidirectional embedding level: odd is right to left
    uint32_t script = 0; // hb_script_t
    const FontFace* face = nullptr;
};

struct ItemizedParagraph {
    uint32_t textOffset = 0;     // index of the paragraph's first character in the whole text
    std::vector<uint32_t> text;  // code points, without the line feed
    bool rightToLeft = false;    // resolved base direction
    std::vector<uint8_t> levels; // one per character
    std::vector<TextRun> runs;   // in logical order
};

class TextItemizer {
  public:
    explicit TextItemizer(FontLibrary& fonts) : fonts(fonts) {}

    std::vector<ItemizedParagraph> Itemize(const std::vector<uint32_t>& text, TextDirection direction,
                                           FontWeight weight, std::string_view language);

  private:
    void ResolveLevels(ItemizedParagraph& paragraph, TextDirection direction) const;
    std::vector<uint32_t> ResolveScripts(const std::vector<uint32_t>& text) const;
    const FontFace* FaceFor(uint32_t c, uint32_t script, FontWeight weight, std::string_view language);
    void SplitRuns(ItemizedParagraph& paragraph, FontWeight weight, std::string_view language);

    FontLibrary& fonts;
};
