#include "platform/text/FallbackLineBreaks.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Encode(uint32_t c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// The text cut at every allowed break, "|" between the pieces.
std::string Pieces(const std::string& utf8) {
    const std::vector<uint32_t> text = DecodeUtf8(utf8);
    const std::vector<bool> breaks = FallbackLineBreaks::Breaks(text);
    EXPECT_EQ(breaks.size(), text.size() + 1);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && breaks[i]) {
            out += "|";
        }
        out += Encode(text[i]);
    }
    return out;
}

// Without ICU, texts written without spaces must still break (a one-line Japanese paragraph shrinks
// to the smallest size), but not where a reader would stumble.
TEST(TextFallbackLineBreaksTest, BreaksBetweenCjkCharactersAndThaiClustersButNotBeforeClosers) {
    const struct {
        const char* text;
        const char* pieces;
    } cases[] = {
        {"Clear all layers", "Clear |all |layers"},
        {"two  spaces", "two  |spaces"},
        {"well-known -5", "well-|known |-5"},
        {"( a )", "( |a )"},
        // Japanese: not before 。、」 small kana or ー, not after 「.
        {"レイヤーをクリア", "レ|イ|ヤー|を|ク|リ|ア"},
        {"「はい」。", "「は|い」。"},
        {"ちょっと、待って", "ちょっ|と、|待っ|て"},
        // Chinese, with Latin beside it.
        {"清除图层OK", "清|除|图|层|OK"},
        {"保存（slot1）", "保|存|（slot1）"},
        // Thai: a leading vowel stays with the consonant after it, a following vowel with the one
        // before (combining marks are kept in their cluster by the shaper's cluster flags).
        {"เลือกสี", "เลื|อ|ก|สี"},
        {"ภาพ", "ภา|พ"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
    }
}

} // namespace
