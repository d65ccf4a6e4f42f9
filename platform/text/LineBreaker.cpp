#include "platform/text/LineBreaker.h"

#include <hb.h>

#include <algorithm>

namespace {

constexpr float kWidthTolerance = 1e-4f;

bool IsBreakingSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

hb_script_t ScriptOf(uint32_t c) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), c);
}

// Ideographs, kana and their punctuation break anywhere; Hangul (written with spaces) does not.
bool IsCjk(uint32_t c) {
    if ((c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF)) {
        return true;
    }
    hb_script_t script = ScriptOf(c);
    return script == HB_SCRIPT_HAN || script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA ||
           script == HB_SCRIPT_BOPOMOFO;
}

// Characters that must not start a line: closing punctuation and small kana.
bool IsNoStart(uint32_t c) {
    static constexpr char32_t kChars[] =
        U"、。，．・：；？！ー）」』】〕〉》〗〙〛ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ"
        U"),.!?:;]}%»\u201D\u2019";
    return std::find(std::begin(kChars), std::end(kChars) - 1, static_cast<char32_t>(c)) !=
           std::end(kChars) - 1;
}

// Characters that must not end a line: opening punctuation.
bool IsNoEnd(uint32_t c) {
    static constexpr char32_t kChars[] = U"（「『【〔〈《〖〘〚([{«\u201C\u2018";
    return std::find(std::begin(kChars), std::end(kChars) - 1, static_cast<char32_t>(c)) !=
           std::end(kChars) - 1;
}

bool IsLetter(uint32_t c) {
    hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
    return category >= HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER &&
           category <= HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER;
}

} // namespace

bool LineBreaker::MayBreakBetween(uint32_t before, uint32_t after) {
    if (IsBreakingSpace(after)) {
        return false;
    }
    if (IsBreakingSpace(before) || before == 0x200B) {
        return true;
    }
    if ((before == '-' || before == 0x2010) && IsLetter(after)) {
        return true;
    }
    if (IsCjk(before) || IsCjk(after)) {
        return !IsNoStart(after) && !IsNoEnd(before);
    }
    return ScriptOf(before) == HB_SCRIPT_THAI && ScriptOf(after) == HB_SCRIPT_THAI;
}

void LineBreaker::MarkBreaks(const std::vector<uint32_t>& text, std::vector<uint8_t>& flags) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsBreakingSpace(text[i])) {
            flags[i] |= kSpace;
        }
        if (i > 0 && (flags[i] & kClusterStart) && MayBreakBetween(text[i - 1], text[i])) {
            flags[i] |= kBreakBefore;
        }
    }
}

namespace {

// Greedy filling of lines, one unbreakable segment at a time.
class LineFiller {
  public:
    LineFiller(const ShapedParagraph& paragraph, float maxWidth) : p(paragraph), maxWidth(maxWidth) {}

    void AddSegment(uint32_t from, uint32_t to) {
        uint32_t visibleTo = TrimSpaces(from, to);
        bool empty = lineStart == from;
        if (!empty && (maxWidth <= 0 || p.Width(lineStart, visibleTo) <= maxWidth + kWidthTolerance)) {
            return;
        }
        if (!empty) {
            Close(from);
        }
        if (maxWidth > 0 && p.Width(from, visibleTo) > maxWidth + kWidthTolerance) {
            SplitWord(from, visibleTo);
        }
    }

    std::vector<LineRange> Finish() {
        Close(p.length);
        return std::move(lines);
    }

    bool splitWord = false;

  private:
    uint32_t TrimSpaces(uint32_t from, uint32_t to) const {
        while (to > from && (p.flags[to - 1] & kSpace)) {
            --to;
        }
        return to;
    }

    void Close(uint32_t end) {
        lines.push_back({lineStart, end, TrimSpaces(lineStart, end)});
        lineStart = end;
    }

    // Breaks an over-long word between clusters; its last piece stays open on the current line.
    void SplitWord(uint32_t from, uint32_t to) {
        splitWord = true;
        for (uint32_t i = from + 1; i < to; ++i) {
            if ((p.flags[i] & kClusterStart) && p.Width(lineStart, i) > 0 &&
                p.Width(lineStart, NextCluster(i, to)) > maxWidth + kWidthTolerance) {
                Close(i);
            }
        }
    }

    uint32_t NextCluster(uint32_t i, uint32_t to) const {
        uint32_t next = i + 1;
        while (next < to && !(p.flags[next] & kClusterStart)) {
            ++next;
        }
        return next;
    }

    const ShapedParagraph& p;
    float maxWidth;
    uint32_t lineStart = 0;
    std::vector<LineRange> lines;
};

} // namespace

std::vector<LineRange> LineBreaker::Wrap(const ShapedParagraph& paragraph, float maxWidth, bool& splitWord) {
    LineFiller filler(paragraph, maxWidth);
    uint32_t segmentStart = 0;
    for (uint32_t i = 1; i <= paragraph.length; ++i) {
        if (i == paragraph.length || (paragraph.flags[i] & kBreakBefore)) {
            filler.AddSegment(segmentStart, i);
            segmentStart = i;
        }
    }
    std::vector<LineRange> lines = filler.Finish();
    splitWord = splitWord || filler.splitWord;
    return lines;
}
