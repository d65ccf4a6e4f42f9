#include "platform/text/TextShaper.h"
#include "platform/base/Log.h"
#include "platform/text/FontFace.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/Utf8.h"

#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class TextShaperTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { fonts = std::make_unique<FontLibrary>(); }
    static void TearDownTestSuite() { fonts.reset(); }

    void RequireFace(FontScript script) {
        if (!fonts->HasOwnFace(script)) {
            GTEST_SKIP() << "The font " << FontLocator::FamilyName(script)
                         << " is not installed (fonts-noto-core / fonts-noto-cjk)";
        }
    }

    static TextStyle Style(int pixelSize, std::string language = {}) {
        TextStyle style;
        style.pixelSize = pixelSize;
        style.language = std::move(language);
        return style;
    }

    static const PlacedGlyph& GlyphOf(const TextLayout& layout, uint32_t cluster) {
        auto it = std::find_if(layout.glyphs.begin(), layout.glyphs.end(),
                               [cluster](const PlacedGlyph& g) { return g.cluster == cluster; });
        EXPECT_NE(it, layout.glyphs.end()) << "no glyph for character " << cluster;
        return it == layout.glyphs.end() ? layout.glyphs.front() : *it;
    }

    // The ink box of a placed glyph in box coordinates.
    static GlyphBox Ink(const TextLayout& layout, const PlacedGlyph& g) {
        GlyphBox box = g.face->InkBox(g.glyph, static_cast<float>(layout.pixelSize));
        return {box.left + g.x, box.top + g.y, box.right + g.x, box.bottom + g.y};
    }

    static std::vector<uint32_t> Clusters(const TextLayout& layout) {
        std::vector<uint32_t> clusters;
        for (const PlacedGlyph& g : layout.glyphs) {
            clusters.push_back(g.cluster);
        }
        return clusters;
    }

    static inline std::unique_ptr<FontLibrary> fonts;
};

TEST_F(TextShaperTest, ArabicJoinsLettersAndRunsRightToLeft) {
    RequireFace(FontScript::Arabic);
    TextShaper shaper(*fonts);
    const std::string word = "سلام";
    auto layout = shaper.Layout(word, Style(32));
    ASSERT_EQ(layout->lines.size(), 1u);
    EXPECT_TRUE(layout->lines[0].rightToLeft);
    for (const PlacedGlyph& g : layout->glyphs) {
        EXPECT_EQ(g.face->FamilyName(), "Noto Sans Arabic");
        EXPECT_NE(g.glyph, 0u);
    }
    // The first letter in reading order is the rightmost one on screen.
    float firstX = GlyphOf(*layout, 0).x;
    for (const PlacedGlyph& g : layout->glyphs) {
        EXPECT_LE(g.x, firstX);
    }
    // Joined forms differ from the letters alone: the initial seen and the lam joined to the alef
    // (the meem after an alef stands alone, as alef never joins to its left).
    for (uint32_t index : {0u, 1u}) {
        auto alone = shaper.Layout(word.substr(index * 2, 2), Style(32));
        ASSERT_EQ(alone->glyphs.size(), 1u);
        EXPECT_NE(GlyphOf(*layout, index).glyph, alone->glyphs[0].glyph)
            << "letter " << index << " is not joined";
    }
}

TEST_F(TextShaperTest, ThaiMarksStayInTheirBasesClusterAndSitOnThem) {
    RequireFace(FontScript::Thai);
    TextShaper shaper(*fonts);
    struct Case {
        std::string text;
        std::vector<uint32_t> clusters; // glyph clusters left to right
        std::vector<uint32_t> marks;    // glyph positions of the marks (each follows its base)
    };
    const Case cases[] = {
        {"สวัสดี", {0, 1, 1, 3, 4, 4}, {2, 5}}, // above vowels
        {"ภูมิ", {0, 0, 2, 2}, {1, 3}},         // a below vowel, then an above one
    };
    for (const Case& c : cases) {
        auto layout = shaper.Layout(c.text, Style(40, "th"));
        EXPECT_EQ(Clusters(*layout), c.clusters) << c.text;
        if (Clusters(*layout) != c.clusters) {
            continue;
        }
        for (uint32_t m : c.marks) {
            GlyphBox base = Ink(*layout, layout->glyphs[m - 1]);
            GlyphBox mark = Ink(*layout, layout->glyphs[m]);
            float middle = (mark.left + mark.right) / 2;
            EXPECT_GE(middle, base.left) << c.text << " mark " << m;
            EXPECT_LE(middle, base.right) << c.text << " mark " << m;
            bool above = mark.bottom <= base.top + 1, below = mark.top >= base.bottom - 1;
            EXPECT_TRUE(above || below) << c.text << " mark " << m << " overlaps its base";
        }
    }
}

TEST_F(TextShaperTest, DigitsStayLeftToRightInsideArabic) {
    RequireFace(FontScript::Arabic);
    TextShaper shaper(*fonts);
    TextStyle style = Style(24);
    style.hAlign = HAlign::Start;
    auto layout = shaper.Layout("العدد 123", style, {400, 0});
    ASSERT_EQ(layout->lines.size(), 1u);
    const TextLine& line = layout->lines[0];
    EXPECT_TRUE(line.rightToLeft);
    EXPECT_NEAR(line.x + line.width, 400, 1.0f) << "an Arabic paragraph starts at the right";
    for (const PlacedGlyph& g : layout->glyphs) {
        EXPECT_EQ(g.face, layout->glyphs[0].face) << "the space and digits join the Arabic run's face";
    }
    float x1 = GlyphOf(*layout, 6).x, x2 = GlyphOf(*layout, 7).x, x3 = GlyphOf(*layout, 8).x;
    EXPECT_LT(x1, x2);
    EXPECT_LT(x2, x3);
    for (uint32_t letter = 0; letter < 5; ++letter) {
        EXPECT_GT(GlyphOf(*layout, letter).x, x3) << "the number comes left of the word";
    }
}

// A path joined into an Arabic message inside a left-to-right isolate keeps its own order: its
// leading slash first at the left, its characters left to right, the Arabic words at its right; and
// a narrow line breaks it after a slash, not at its hyphen.
TEST_F(TextShaperTest, AnIsolatedPathKeepsItsOrderInsideArabic) {
    RequireFace(FontScript::Arabic);
    TextShaper shaper(*fonts);
    TextStyle style = Style(24);
    style.hAlign = HAlign::Start;
    const std::string message = "تم الحفظ في ";
    const std::string path = "/tmp/my-avatars/avatar-2.png";
    const std::string text = message + "\u2066" + path + "\u2069";
    const uint32_t first = static_cast<uint32_t>(DecodeUtf8(message).size()) + 1; // after the isolate
    const uint32_t last = first + static_cast<uint32_t>(path.size()) - 1;
    auto layout = shaper.Layout(text, style, {1000, 0});
    ASSERT_EQ(layout->lines.size(), 1u);
    EXPECT_TRUE(layout->lines[0].rightToLeft);
    for (uint32_t i = first; i < last; ++i) {
        EXPECT_LT(GlyphOf(*layout, i).x, GlyphOf(*layout, i + 1).x) << "path character " << i - first;
    }
    for (uint32_t letter = 0; letter < 3; ++letter) {
        EXPECT_GT(GlyphOf(*layout, letter).x, GlyphOf(*layout, last).x) << "the message is right of the path";
    }
    for (const PlacedGlyph& g : layout->glyphs) {
        EXPECT_NE(g.glyph, 0u) << "no missing glyph for the isolate marks";
    }

    // Room for the message and "/tmp/my-avatars/avatar" but not the whole path.
    const float room = shaper.Layout(message + "/tmp/my-avatars/avatar", style)->width + 2;
    auto wrapped = shaper.Layout(text, style, {room, 0});
    ASSERT_GE(wrapped->lines.size(), 2u);
    for (size_t i = 1; i < wrapped->lines.size(); ++i) {
        const uint32_t start = wrapped->lines[i].textStart;
        ASSERT_GT(start, first);
        EXPECT_EQ(DecodeUtf8(text)[start - 1], U'/') << "a path line starts after a slash, at " << start;
    }
}

TEST_F(TextShaperTest, ArabicInsideLatinReadsRightToLeftAtTheEnd) {
    RequireFace(FontScript::Arabic);
    TextShaper shaper(*fonts);
    auto layout = shaper.Layout("Hi مرحبا", Style(24));
    ASSERT_EQ(layout->lines.size(), 1u);
    EXPECT_FALSE(layout->lines[0].rightToLeft);
    float h = GlyphOf(*layout, 0).x, i = GlyphOf(*layout, 1).x;
    float arabicFirst = GlyphOf(*layout, 3).x, arabicLast = GlyphOf(*layout, 7).x;
    EXPECT_LT(h, i);
    EXPECT_LT(i, arabicLast);
    EXPECT_LT(arabicLast, arabicFirst);
}

TEST_F(TextShaperTest, LatinWrapsAtSpacesGreedily) {
    TextShaper shaper(*fonts);
    const std::string text = "The quick brown fox jumps over the lazy dog";
    const float width = 120;
    auto layout = shaper.Layout(text, Style(20), {width, 0});
    ASSERT_GT(layout->lines.size(), 2u);
    EXPECT_TRUE(layout->fits);
    for (size_t i = 0; i < layout->lines.size(); ++i) {
        const TextLine& line = layout->lines[i];
        EXPECT_LE(line.width, width);
        if (i > 0) {
            EXPECT_EQ(text[line.textStart - 1], ' ') << "line " << i << " starts inside a word";
            EXPECT_NE(text[line.textStart], ' ');
            // Greedy: the previous line could not also take this line's first word.
            std::string previous =
                text.substr(layout->lines[i - 1].textStart, line.textStart - layout->lines[i - 1].textStart);
            std::string firstWord =
                text.substr(line.textStart, text.find(' ', line.textStart) - line.textStart);
            EXPECT_GT(shaper.Layout(previous + firstWord, Style(20))->width, width) << previous << firstWord;
        }
        if (i + 1 < layout->lines.size()) {
            EXPECT_GT(layout->lines[i + 1].baseline, line.baseline);
        }
    }
}

// Japanese has no spaces: lines break between phrases, never inside a word, and never before a full
// stop.
TEST_F(TextShaperTest, JapaneseWrapsBetweenPhrases) {
    RequireFace(FontScript::Japanese);
    TextShaper shaper(*fonts);
    const std::string text = "これは日本語の文章です。スペースがなくても折り返します。";
    std::vector<uint32_t> chars = DecodeUtf8(text);
    const float width = 225; // eleven full-width characters
    auto layout = shaper.Layout(text, Style(20, "ja"), {width, 0});
    ASSERT_GT(layout->lines.size(), 1u);
    EXPECT_TRUE(layout->fits);
    const std::set<uint32_t> phraseStarts = {0, 3, 7, 12, 21, 28};
    for (const TextLine& line : layout->lines) {
        EXPECT_LE(line.width, width);
        EXPECT_TRUE(phraseStarts.count(line.textStart))
            << "a line starts inside a phrase at " << line.textStart;
        EXPECT_NE(chars[line.textStart], U'。') << "a line starts with a full stop";
    }
    EXPECT_EQ(layout->lines[0].textEnd, 7u) << "これは日本語の | 文章です。";
    EXPECT_EQ(layout->lines.back().textEnd, chars.size());

    // The clear-layer caption: room for six characters, but the break comes after the object marker.
    const std::string caption = "レイヤーをクリア";
    const float six = shaper.Layout("レイヤーをク", Style(20, "ja"))->width + 1;
    auto wrapped = shaper.Layout(caption, Style(20, "ja"), {six, 0});
    ASSERT_EQ(wrapped->lines.size(), 2u);
    EXPECT_EQ(wrapped->lines[0].textEnd, 5u) << "レイヤーを | クリア, not レイヤーをク | リア";
}

// A paragraph breaks as a caption does: by phrase, with the kana that inflect a kanji kept on its line
// ("見つけて", "解除しよう", which ICU's phrases alone would split), at any width from six to sixteen
// characters, and never leaves one or two characters alone on its last line.
TEST_F(TextShaperTest, JapaneseParagraphsKeepWordsWholeAndLeaveNoStrayLastLine) {
    RequireFace(FontScript::Japanese);
    TextShaper shaper(*fonts);
    const std::string text = "60秒以内にすべてのペアを見つけて、すべてのアイテムを解除しよう！";
    const std::vector<uint32_t> chars = DecodeUtf8(text);
    // Where a line may start: 60秒 | 以内に | すべての | ペアを | 見つけて、| すべての | アイテムを |
    // 解除しよう！
    const std::set<uint32_t> phraseStarts = {0, 3, 6, 10, 13, 18, 22, 27};
    const float em = shaper.Layout("あ", Style(20, "ja"))->width;
    for (int columns = 6; columns <= 16; ++columns) {
        auto layout = shaper.Layout(text, Style(20, "ja"), {em * static_cast<float>(columns) + 1, 0});
        ASSERT_GT(layout->lines.size(), 1u) << columns;
        for (const TextLine& line : layout->lines) {
            EXPECT_TRUE(phraseStarts.count(line.textStart))
                << columns << " columns: a line starts at " << line.textStart;
        }
        EXPECT_GE(chars.size() - layout->lines.back().textStart, 3u) << columns << " columns";
    }
}

// A last line of one short word takes the word before it too, when both fit there.
TEST_F(TextShaperTest, AShortLastWordTakesItsNeighbourAlong) {
    TextShaper shaper(*fonts);
    const std::string text = "Find every pair of cards in a minute to win it";
    const float width = shaper.Layout("Find every pair of cards in a minute to win", Style(20))->width + 2;
    auto layout = shaper.Layout(text, Style(20), {width, 0});
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_EQ(text.substr(layout->lines[1].textStart), "win it");
    EXPECT_TRUE(layout->fits);
}

// Thai has no spaces either: lines break between the words of ICU's dictionary, not between any two
// clusters.
TEST_F(TextShaperTest, ThaiWrapsBetweenWords) {
    RequireFace(FontScript::Thai);
    TextShaper shaper(*fonts);
    const std::string text = "สวัสดีครับยินดีต้อนรับสู่แอปพลิเคชันของเรา";
    std::vector<uint32_t> chars = DecodeUtf8(text);
    const float width = 160;
    auto layout = shaper.Layout(text, Style(20, "th"), {width, 0});
    ASSERT_GT(layout->lines.size(), 2u);
    EXPECT_TRUE(layout->fits);
    // สวัสดี|ครับ|ยินดี|ต้อนรับ|สู่|แอปพลิเคชัน|ของ|เรา
    const std::set<uint32_t> wordStarts = {0, 6, 10, 15, 22, 25, 36, 39};
    for (const TextLine& line : layout->lines) {
        EXPECT_LE(line.width, width);
        EXPECT_TRUE(wordStarts.count(line.textStart)) << "a line starts inside a word at " << line.textStart;
    }
    EXPECT_EQ(layout->lines.back().textEnd, chars.size());

    // "Clear layer": room for ล้างเล and for เลเยอร์ but not for both words: the break falls between
    // them.
    const float room = std::max(shaper.Layout("ล้างเล", Style(20, "th"))->width,
                                shaper.Layout("เลเยอร์", Style(20, "th"))->width) +
                       1;
    ASSERT_GT(shaper.Layout("ล้างเลเยอร์", Style(20, "th"))->width, room);
    auto wrapped = shaper.Layout("ล้างเลเยอร์", Style(20, "th"), {room, 0});
    ASSERT_EQ(wrapped->lines.size(), 2u);
    EXPECT_EQ(wrapped->lines[0].textEnd, 4u) << "ล้าง | เลเยอร์";
}

// A short label shrinks a little before it breaks; a long one still wraps at its full size.
TEST_F(TextShaperTest, BestFitShrinksAShortLabelRatherThanBreakingIt) {
    TextShaper shaper(*fonts);
    TextStyle style = Style(40);
    style.wrap = true;
    const float full = shaper.Layout("Clear layer", style)->width;
    // 90 % of its width: at 40 px it would wrap onto two lines; at 36 px it keeps to one.
    const TextBox box{full * 0.9f, 200};
    const int size = shaper.BestFitSize("Clear layer", style, box, 10);
    EXPECT_LT(size, 40);
    EXPECT_GE(size, 32);
    TextStyle fitted = style;
    fitted.pixelSize = size;
    EXPECT_EQ(shaper.Layout("Clear layer", fitted, box)->lines.size(), 1u);
    // Half the width needs more than 80 %: the label wraps at its full size instead.
    EXPECT_EQ(shaper.BestFitSize("Clear layer", style, {full * 0.5f, 200}, 10), 40);
}

TEST_F(TextShaperTest, WrappedArabicStartsAtTheTopRight) {
    RequireFace(FontScript::Arabic);
    TextShaper shaper(*fonts);
    TextStyle style = Style(20);
    style.hAlign = HAlign::Start;
    auto layout = shaper.Layout("حفظ الصورة الرمزية في المعرض", style, {110, 0});
    ASSERT_GT(layout->lines.size(), 1u);
    const TextLine& first = layout->lines[0];
    EXPECT_EQ(first.textStart, 0u);
    EXPECT_NEAR(first.x + first.width, 110, 1.0f);
    for (uint32_t g = first.firstGlyph; g < first.firstGlyph + first.glyphCount; ++g) {
        EXPECT_LE(layout->glyphs[g].x, GlyphOf(*layout, 0).x);
    }
}

TEST_F(TextShaperTest, ForcedDirectionSetsTheParagraphSide) {
    TextShaper shaper(*fonts);
    for (TextDirection direction : {TextDirection::LeftToRight, TextDirection::RightToLeft}) {
        TextStyle style = Style(20);
        style.direction = direction;
        style.hAlign = HAlign::Start;
        auto layout = shaper.Layout("abc", style, {200, 0});
        const TextLine& line = layout->lines[0];
        bool rtl = direction == TextDirection::RightToLeft;
        EXPECT_EQ(line.rightToLeft, rtl);
        EXPECT_NEAR(line.x, rtl ? 200 - line.width : 0, 1.0f);
        EXPECT_LT(GlyphOf(*layout, 0).x, GlyphOf(*layout, 2).x) << "Latin letters stay left to right";
    }
}

TEST_F(TextShaperTest, WordWiderThanTheBoxIsSplitBetweenLetters) {
    TextShaper shaper(*fonts);
    const std::string word = "Datenschutzeinstellungen";
    auto layout = shaper.Layout(word, Style(20), {60, 0});
    EXPECT_FALSE(layout->fits);
    ASSERT_GT(layout->lines.size(), 2u);
    uint32_t next = 0;
    for (const TextLine& line : layout->lines) {
        EXPECT_LE(line.width, 60);
        EXPECT_EQ(line.textStart, next);
        next = line.textEnd;
    }
    EXPECT_EQ(next, word.size());
}

TEST_F(TextShaperTest, BestFitShrinksALongGermanWordUntilItFits) {
    TextShaper shaper(*fonts);
    const std::string word = "Datenschutzeinstellungen";
    const TextBox box{120, 40};
    TextStyle style = Style(40);
    int size = shaper.BestFitSize(word, style, box, 6);
    ASSERT_LT(size, 40);
    ASSERT_GT(size, 6);
    style.pixelSize = size;
    EXPECT_TRUE(shaper.Layout(word, style, box)->fits);
    style.pixelSize = size + 1;
    EXPECT_FALSE(shaper.Layout(word, style, box)->fits);

    auto fitted = shaper.LayoutToFit(word, Style(40), box, 6);
    EXPECT_EQ(fitted->pixelSize, size);
    EXPECT_LE(fitted->width, box.width);
    // A text that fits at the largest size keeps it; one that never fits gets the smallest.
    EXPECT_EQ(shaper.BestFitSize("OK", Style(20), box, 6), 20);
    EXPECT_EQ(shaper.BestFitSize(word, Style(40), {10, 10}, 6), 6);
}

TEST_F(TextShaperTest, SameLayoutComesFromTheCacheWithoutReshaping) {
    TextShaper shaper(*fonts, 8, 2);
    auto first = shaper.Layout("Save", Style(20), {100, 30});
    uint64_t shaped = shaper.ShapeCount();
    EXPECT_EQ(shaped, 1u);
    EXPECT_EQ(shaper.Layout("Save", Style(20), {100, 30}), first);
    EXPECT_EQ(shaper.ShapeCount(), shaped);
    // Another size or box lays out again from the same shaping.
    auto bigger = shaper.Layout("Save", Style(30), {100, 30});
    EXPECT_NE(bigger, first);
    EXPECT_EQ(shaper.ShapeCount(), shaped);
    // The shaping cache is bounded: two other texts push "Save" out.
    shaper.Layout("Load", Style(20));
    shaper.Layout("Clear", Style(20));
    shaper.Layout("Save", Style(25));
    EXPECT_EQ(shaper.ShapeCount(), 4u);
}

TEST_F(TextShaperTest, LineFeedsMakeParagraphsAndEmptyLinesKeepTheirHeight) {
    TextShaper shaper(*fonts);
    auto layout = shaper.Layout("one\ntwo\n\nthree", Style(20));
    ASSERT_EQ(layout->lines.size(), 4u);
    const uint32_t starts[] = {0, 4, 8, 9};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(layout->lines[i].textStart, starts[i]);
    }
    EXPECT_EQ(layout->lines[2].glyphCount, 0u);
    float step = layout->lines[1].baseline - layout->lines[0].baseline;
    EXPECT_GT(step, 20);
    EXPECT_NEAR(layout->lines[3].baseline - layout->lines[2].baseline, step, 1.0f);
}

TEST_F(TextShaperTest, AlignsTheBlockInsideTheBox) {
    TextShaper shaper(*fonts);
    struct Case {
        HAlign h;
        VAlign v;
        float expectLeft, expectTop; // as fractions of the free space
    };
    const Case cases[] = {{HAlign::Left, VAlign::Top, 0, 0},
                          {HAlign::Center, VAlign::Middle, 0.5f, 0.5f},
                          {HAlign::Right, VAlign::Bottom, 1, 1}};
    const TextBox box{200, 100};
    for (const Case& c : cases) {
        TextStyle style = Style(20);
        style.hAlign = c.h;
        style.vAlign = c.v;
        auto layout = shaper.Layout("Hi", style, box);
        ASSERT_EQ(layout->lines.size(), 1u);
        EXPECT_NEAR(layout->lines[0].x, (box.width - layout->width) * c.expectLeft, 1.0f);
        EXPECT_NEAR(layout->top, (box.height - layout->height) * c.expectTop, 1.0f);
        EXPECT_EQ(layout->boxWidth, box.width);
        EXPECT_EQ(layout->boxHeight, box.height);
    }
}

TEST_F(TextShaperTest, EveryInterfaceLanguageShowsWithoutMissingGlyphs) {
    for (FontScript script :
         {FontScript::Arabic, FontScript::Thai, FontScript::Japanese, FontScript::Korean}) {
        RequireFace(script);
    }
    struct Case {
        const char* code;
        const char* text;
    };
    const Case cases[] = {
        {"en", "Save avatar"},
        {"ru", "Сохранить аватар? Ещё раз"},
        {"by", "Захаваць аватар ў галерэю"},
        {"ua", "Зберегти аватар — їжак, ґанок, є"},
        {"bg", "Запазване на аватара"},
        {"cs", "Uložit – příliš žluťoučký kůň"},
        {"nl", "Avatar opslaan – één keer"},
        {"fi", "Tallenna hahmo – äiti, öljy"},
        {"fr", "Enregistrer l’avatar « Élève » – ça, œuvre"},
        {"de", "Avatar speichern – Größe, Übersicht, Straße"},
        {"el", "Αποθήκευση άβαταρ; Ώρα"},
        {"hu", "Avatár mentése – őrült űr"},
        {"th", "บันทึกอวาตาร์แล้ว"},
        {"it", "Salva l’avatar – più città"},
        {"ja", "アバターを保存しました。"},
        {"ko", "아바타를 저장했습니다"},
        {"pl", "Zapisz – zażółć gęślą jaźń"},
        {"pt", "Guardar avatar – ação, não"},
        {"ro", "Salvați avatarul – șarpe, țară, încă"},
        {"sk", "Uložiť – ľad, kôň, päť"},
        {"sv", "Shrani avatar – čas, šola, žoga"},
        {"es", "¿Guardar el año? ¡Sí!"},
        {"ar", "حفظ الصورة الرمزية"},
        {"tr", "Kaydet – ğüşıöç İ"},
        {"vi", "Lưu ảnh đại diện – Tiếng Việt"},
        {"zh", "保存头像"},
    };
    TextShaper shaper(*fonts);
    for (const Case& c : cases) {
        auto layout = shaper.Layout(c.text, Style(18, c.code));
        EXPECT_GT(layout->width, 0) << c.code;
        for (const PlacedGlyph& g : layout->glyphs) {
            EXPECT_NE(g.glyph, 0u) << c.code << ": missing glyph for character " << g.cluster;
        }
    }
}

TEST_F(TextShaperTest, BoldUsesTheBoldFace) {
    if (!fonts->HasOwnFace(FontScript::Main, FontWeight::Bold)) {
        GTEST_SKIP() << "Noto Sans Bold is not installed";
    }
    TextShaper shaper(*fonts);
    TextStyle bold = Style(20);
    bold.weight = FontWeight::Bold;
    auto regularLayout = shaper.Layout("Avatar", Style(20));
    auto boldLayout = shaper.Layout("Avatar", bold);
    EXPECT_NE(boldLayout->glyphs[0].face, regularLayout->glyphs[0].face);
    EXPECT_GT(boldLayout->width, regularLayout->width);
}

} // namespace
