#include "platform/base/Log.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextRasterizer.h"
#include "platform/text/TextShaper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder under /tmp for one test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "text-fonts-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    std::string path;
};

class TextFontLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override { Log::SetQuiet(true); }
    void TearDown() override { Log::SetQuiet(false); }

    static size_t CountWarnings(const LogCapture& capture, const std::string& text) {
        size_t count = 0;
        for (const LogLine& line : capture.Lines()) {
            count += line.level == LogLevel::Warning && line.text.find(text) != std::string::npos;
        }
        return count;
    }
};

TEST_F(TextFontLibraryTest, MissingFolderWarnsAndUsesTheSystemFonts) {
    LogCapture capture;
    FontLibrary fonts("/tmp/no-such-font-folder-for-text-tests");
    EXPECT_TRUE(capture.Contains(LogLevel::Warning,
                                 "Font folder not found: /tmp/no-such-font-folder-for-text-tests"));
    EXPECT_FALSE(fonts.UsesFontFolder());
    if (!fonts.HasOwnFace(FontScript::Main)) {
        GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
    }
    TextShaper shaper(fonts);
    auto layout = shaper.Layout("Hello", {});
    ASSERT_EQ(layout->glyphs.size(), 5u);
    EXPECT_NE(layout->glyphs[0].glyph, 0u);
}

TEST_F(TextFontLibraryTest, ScriptWithoutAFaceFallsBackToTheMainFaceWithOneWarning) {
    auto system = FontLocator("").Find(FontScript::Main, FontWeight::Regular);
    if (!system) {
        GTEST_SKIP() << "Noto Sans is not installed (fonts-noto-core)";
    }
    TempFolder folder;
    fs::create_symlink(system->path, fs::path(folder.path) / "NotoSans-Regular.ttf");
    LogCapture capture;
    FontLibrary fonts(folder.path);
    EXPECT_TRUE(fonts.UsesFontFolder());
    TextShaper shaper(fonts);
    auto arabic = shaper.Layout("سلام", {});
    TextStyle bold;
    bold.weight = FontWeight::Bold;
    shaper.Layout("مرحبا", bold);
    const FontFace* main = fonts.Face(FontScript::Main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Path(), (fs::path(folder.path) / "NotoSans-Regular.ttf").string());
    ASSERT_FALSE(arabic->glyphs.empty());
    for (const PlacedGlyph& g : arabic->glyphs) {
        EXPECT_EQ(g.face, main);
        EXPECT_EQ(g.glyph, 0u) << "the main face has no Arabic letters";
    }
    EXPECT_EQ(CountWarnings(capture, "Arabic"), 1u);
    EXPECT_EQ(fonts.Face(FontScript::Main, FontWeight::Bold), main) << "no bold file: regular serves";
}

TEST_F(TextFontLibraryTest, FolderWithTheNotoFilesServesEveryScript) {
    const FontScript scripts[] = {FontScript::Main, FontScript::Arabic, FontScript::Thai,
                                  FontScript::Japanese, FontScript::Korean};
    TempFolder folder;
    FontLocator system("");
    for (FontScript script : scripts) {
        auto file = system.Find(script, FontWeight::Regular);
        if (!file) {
            GTEST_SKIP() << FontLocator::FamilyName(script)
                         << " is not installed (fonts-noto-core / fonts-noto-cjk)";
        }
        fs::path link = fs::path(folder.path) / fs::path(file->path).filename();
        if (!fs::exists(fs::symlink_status(link))) {
            fs::create_symlink(file->path, link);
        }
    }
    LogCapture capture;
    FontLibrary fonts(folder.path);
    for (FontScript script : scripts) {
        const FontFace* face = fonts.Face(script);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->FamilyName(), FontLocator::FamilyName(script));
        EXPECT_EQ(fs::path(face->Path()).parent_path(), fs::path(folder.path));
    }
    EXPECT_TRUE(capture.Lines().empty());
}

TEST_F(TextFontLibraryTest, NoFontsAtAllLaysOutNothingWithoutCrashing) {
    TempFolder folder;
    LogCapture capture;
    FontLibrary fonts(folder.path);
    TextShaper shaper(fonts);
    auto layout = shaper.Layout("Hello\nสวัสดี", {}, {100, 40});
    EXPECT_TRUE(layout->glyphs.empty());
    ASSERT_EQ(layout->lines.size(), 2u);
    EXPECT_GT(layout->lines[1].baseline, layout->lines[0].baseline);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "No fonts found"));
    TextBitmap bitmap = TextRasterizer().Render(*layout);
    EXPECT_EQ(bitmap.width, 100);
    EXPECT_EQ(bitmap.height, 40);
}

TEST_F(TextFontLibraryTest, BrokenFontFileIsReportedByName) {
    TempFolder folder;
    std::string path = (fs::path(folder.path) / "NotoSans-Regular.ttf").string();
    std::ofstream(path) << "not a font";
    LogCapture capture;
    FontLibrary fonts(folder.path);
    EXPECT_EQ(fonts.Face(FontScript::Main), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Cannot open font " + path));
}

TEST_F(TextFontLibraryTest, FacesAreLoadedOnceAndCjkFacesComeFromOneCollection) {
    FontLibrary fonts;
    if (!fonts.HasOwnFace(FontScript::Japanese) || !fonts.HasOwnFace(FontScript::Korean)) {
        GTEST_SKIP() << "Noto Sans CJK is not installed (fonts-noto-cjk)";
    }
    const FontFace* japanese = fonts.Face(FontScript::Japanese);
    const FontFace* korean = fonts.Face(FontScript::Korean);
    int loaded = fonts.LoadedFaceCount();
    EXPECT_EQ(fonts.Face(FontScript::Japanese), japanese);
    EXPECT_EQ(fonts.LoadedFaceCount(), loaded);
    EXPECT_EQ(japanese->FamilyName(), "Noto Sans CJK JP");
    EXPECT_EQ(korean->FamilyName(), "Noto Sans CJK KR");
    EXPECT_NE(japanese, korean);
}

} // namespace
