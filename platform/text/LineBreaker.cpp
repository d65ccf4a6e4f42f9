#include "platform/text/LineBreaker.h"

#include "platform/base/Log.h"
#include "platform/text/FallbackLineBreaks.h"
#include "platform/text/IcuLibrary.h"

#include <hb.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <mutex>

namespace {

constexpr float kWidthTolerance = 1e-4f;

bool IsBreakingSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0x1680 || (c >= 0x2000 && c <= 0x2006) ||
           (c >= 0x2008 && c <= 0x200A) || c == 0x205F || c == 0x3000;
}

constexpr uint32_t kPopDirectionalIsolate = 0x2069;

// Left-to-right, right-to-left and first-strong isolates.
bool IsIsolateStart(uint32_t c) {
    return c >= 0x2066 && c <= 0x2068;
}

hb_script_t ScriptOf(uint32_t c) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), c);
}

// Japanese is written without spaces: ICU's phrase breaking keeps its words whole ("レイヤーを|クリア"),
// where the plain rules would allow a break between any two kana.
bool HasKana(const std::vector<uint32_t>& text) {
    return std::any_of(text.begin(), text.end(), [](uint32_t c) {
        const hb_script_t script = ScriptOf(c);
        return script == HB_SCRIPT_HIRAGANA || script == HB_SCRIPT_KATAKANA;
    });
}

// ICU's phrases still split a word written in a kanji and the kana that inflect it ("見 | つけて",
// "解除 | しよう"): kana after a kanji belong to it, so no break comes between them.
void KeepKanjiWithItsKana(const std::vector<uint32_t>& text, std::vector<bool>& breaks) {
    for (size_t i = 1; i < text.size(); ++i) {
        if (breaks[i] && ScriptOf(text[i - 1]) == HB_SCRIPT_HAN && ScriptOf(text[i]) == HB_SCRIPT_HIRAGANA) {
            breaks[i] = false;
        }
    }
}

// The positions (in characters of `text`) before which ICU's line rules allow a break. ICU knows the
// line-break classes of every script and finds Thai, Lao, Khmer and Burmese words with its
// dictionaries. Without ICU (missing, or of another version) the coarser fallback rules serve, and
// that is said once: the app still works, so it is a warning.
std::vector<bool> IcuBreaks(const std::vector<uint32_t>& text) {
    auto library = IcuLibrary::Shared();
    if (!library) {
        static std::once_flag told;
        std::call_once(told, [&library] {
            Log::Warning("Line breaking without ICU: " + library.error() +
                         "; lines break at spaces, between CJK characters and between Thai clusters");
        });
        return FallbackLineBreaks::Breaks(text);
    }
    std::vector<bool> breaks(text.size() + 1, false);
    const IcuLibrary& icu = *library.value();
    std::vector<UChar> units;
    std::vector<uint32_t> charAt; // UTF-16 offset → character index
    units.reserve(text.size() * 2);
    charAt.reserve(text.size() * 2 + 1);
    for (size_t i = 0; i < text.size(); ++i) {
        const UChar32 c = text[i] <= 0x10FFFF ? static_cast<UChar32>(text[i]) : 0xFFFD;
        if (c > 0xFFFF) {
            units.push_back(static_cast<UChar>(U16_LEAD(c)));
            units.push_back(static_cast<UChar>(U16_TRAIL(c)));
        } else {
            units.push_back(static_cast<UChar>(c));
        }
        charAt.resize(units.size(), static_cast<uint32_t>(i));
    }
    charAt.push_back(static_cast<uint32_t>(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    // "" is ICU's root locale.
    UBreakIterator* iterator = icu.ubrk_open(UBRK_LINE, HasKana(text) ? "ja@lw=phrase" : "", units.data(),
                                             static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status) || !iterator) {
        return FallbackLineBreaks::Breaks(text);
    }
    for (int32_t at = icu.ubrk_next(iterator); at != UBRK_DONE; at = icu.ubrk_next(iterator)) {
        breaks[charAt[static_cast<size_t>(at)]] = true;
    }
    icu.ubrk_close(iterator);
    if (HasKana(text)) {
        KeepKanjiWithItsKana(text, breaks);
    }
    return breaks;
}

} // namespace

void LineBreaker::MarkBreaks(const std::vector<uint32_t>& text, std::vector<uint8_t>& flags) {
    const std::vector<bool> breaks = IcuBreaks(text);
    int isolates = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsBreakingSpace(text[i])) {
            flags[i] |= kSpace;
        }
        // Isolated data (a path, a link) breaks only after a slash or a space: "avatar-2.png" stays
        // whole.
        const bool inData = isolates > 0 && text[i - 1] != '/' && !IsBreakingSpace(text[i - 1]);
        if (i > 0 && breaks[i] && !inData && (flags[i] & kClusterStart)) {
            flags[i] |= kBreakBefore;
        }
        if (IsIsolateStart(text[i])) {
            ++isolates;
        } else if (text[i] == kPopDirectionalIsolate && isolates > 0) {
            --isolates;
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

namespace {

uint32_t Clusters(const ShapedParagraph& p, uint32_t from, uint32_t to) {
    uint32_t count = 0;
    for (uint32_t i = from; i < to; ++i) {
        count += (p.flags[i] & kClusterStart) ? 1 : 0;
    }
    return count;
}

// A last line of one or two characters reads as a stray: the line before gives it its last segments
// when they fit with it on the last line, so the paragraph keeps its number of lines.
void AvoidShortLastLine(const ShapedParagraph& p, float maxWidth, std::vector<LineRange>& lines) {
    constexpr uint32_t kShortest = 3;
    if (lines.size() < 2 || maxWidth <= 0) {
        return;
    }
    LineRange& before = lines[lines.size() - 2];
    LineRange& last = lines.back();
    if (Clusters(p, last.start, last.visibleEnd) >= kShortest) {
        return;
    }
    for (uint32_t at = before.visibleEnd; at > before.start + 1; --at) {
        const uint32_t b = at - 1;
        if (!(p.flags[b] & kBreakBefore) || b <= before.start) {
            continue;
        }
        if (p.Width(b, last.visibleEnd) > maxWidth + kWidthTolerance) {
            return; // earlier breaks move even more onto the last line
        }
        if (Clusters(p, b, last.visibleEnd) >= kShortest) {
            uint32_t visible = b;
            while (visible > before.start && (p.flags[visible - 1] & kSpace)) {
                --visible;
            }
            before.end = b;
            before.visibleEnd = visible;
            last.start = b;
            return;
        }
    }
}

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
    if (!filler.splitWord) {
        AvoidShortLastLine(paragraph, maxWidth, lines);
    }
    splitWord = splitWord || filler.splitWord;
    return lines;
}
