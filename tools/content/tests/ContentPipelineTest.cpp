#include "tools/content/ContentPipeline.h"

#include "tools/content/PngFile.h"
#include "tools/content/ResourceCheck.h"
#include "tools/content/SizesTable.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Svg(const std::string& body, int size = 1024) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
           std::to_string(size) + "\">" + body + "</svg>";
}

std::string Rect(int x, int y, int w, int h) {
    return "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" fill=\"#fff\"/>";
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Mentions(const std::vector<std::string>& problems, const std::string& text) {
    for (const std::string& p : problems) {
        if (p.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A small content tree: a full-frame background and a two-leaf hair layer whose parts each have
// one picture only.
class ContentPipelineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = fs::path("/tmp") /
               ("am_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "_" + std::to_string(getpid()));
        fs::remove_all(root);
        Write("xml/avatar.xml",
              "<parts><layer file=\"background\" z=\"0\"/>"
              "<layer file=\"hair\" nullable=\"true\"><layer file=\"hair_back\" z=\"5\" tag=\"hair\"/>"
              "<layer file=\"hair_front\" z=\"60\" tag=\"hair\"/></layer></parts>");
        Write("art/previews.xml", "<previews size=\"64\"><tint tag=\"hair\" color=\"#804020\"/>"
                                  "<layer title=\"hair\" view=\"auto\" stage=\"background:0\"/></previews>");
        Write("art/parts/background_0.svg", Svg(Rect(0, 0, 1024, 1024)));
        Write("art/parts/background_1.svg", Svg(Rect(0, 0, 1024, 1024)));
        Write("art/parts/hair_front_0.svg", Svg(Rect(100, 200, 50, 30)));
        Write("art/parts/hair_back_1.svg", Svg(Rect(900, 10, 124, 40)));
        for (const char* icon :
             {"icons/background", "icons/background_fill", "icons/hair", "icons/hair_fill", "MediaIcon"}) {
            Write(std::string("art/pictures/") + icon + ".svg", Svg(Rect(0, 0, 16, 16), 32));
        }
        Write("Localization/strings-en.txt", "hello");
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& text) {
        fs::path path = root / "content" / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::vector<std::string> Build() {
        PipelineReport report;
        return ContentPipeline(root / "content", Out()).Build(report);
    }
    fs::path Out() const { return root / "resources"; }

    fs::path root;
};

TEST_F(ContentPipelineTest, CutsPartsToSquaresAndWritesTheirPlacement) {
    std::vector<std::string> problems = Build();
    ASSERT_TRUE(problems.empty()) << problems.front();
    Result<SizesTable> sizes = SizesTable::Parse(Read(Out() / "images" / "sizes.txt"), "sizes");
    ASSERT_TRUE(sizes.ok()) << sizes.error();
    EXPECT_EQ(sizes->Entries().size(), 4u);
    EXPECT_EQ(*sizes->Find("hair_front_0"), (SizesTable::Entry{50, 874, 190}));
    EXPECT_EQ(*sizes->Find("hair_back_1"), (SizesTable::Entry{124, 0, 0}));
    EXPECT_EQ(*sizes->Find("background_1"), (SizesTable::Entry{1024, 0, 0}));
    Result<std::pair<int, int>> size = PngFile::ReadSize((Out() / "images" / "hair_front_0.png").string());
    ASSERT_TRUE(size.ok()) << size.error();
    EXPECT_EQ(*size, std::pair(50, 50));
    EXPECT_FALSE(fs::exists(Out() / "images" / "hair_back_0.png")) << "a part without a picture on a leaf";
}

TEST_F(ContentPipelineTest, PicturesInTheCutKeepTheirPixels) {
    ASSERT_TRUE(Build().empty());
    Result<Raster> part = PngFile::Read((Out() / "images" / "hair_front_0.png").string());
    ASSERT_TRUE(part.ok()) << part.error();
    EXPECT_EQ(part->Pixel(0, 9) >> 24, 0u) << "the rectangle starts 10 rows down in its square";
    EXPECT_EQ(part->Pixel(0, 10), 0xffffffffu);
    EXPECT_EQ(part->Pixel(49, 39), 0xffffffffu);
    EXPECT_EQ(part->Pixel(49, 40) >> 24, 0u);
}

TEST_F(ContentPipelineTest, WritesPreviewsPicturesAndCopiesTextResources) {
    ASSERT_TRUE(Build().empty());
    for (const char* preview : {"p/background_0", "p/background_1", "p/hair_0", "p/hair_1"}) {
        Result<std::pair<int, int>> size =
            PngFile::ReadSize((Out() / (std::string(preview) + ".png")).string());
        ASSERT_TRUE(size.ok()) << preview;
        EXPECT_EQ(*size, std::pair(64, 64)) << preview;
    }
    EXPECT_FALSE(fs::exists(Out() / "p" / "hair_2.png"));
    Result<Raster> hair = PngFile::Read((Out() / "p" / "hair_0.png").string());
    ASSERT_TRUE(hair.ok());
    uint8_t centre[4];
    Raster::Straight(hair->Pixel(32, 32), centre);
    EXPECT_EQ(centre[0], 0x80) << "the hair tint colours the part in its preview";
    EXPECT_EQ(centre[2], 0x20);
    EXPECT_TRUE(fs::exists(Out() / "icons" / "hair_fill.png"));
    EXPECT_EQ(Read(Out() / "Localization" / "strings-en.txt"), "hello");
    EXPECT_EQ(Read(Out() / "xml" / "avatar.xml"), Read(root / "content" / "xml" / "avatar.xml"));
    std::vector<std::string> problems = ResourceCheck::Run(Out());
    EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ContentPipelineTest, RebuildLeavesNothingStaleAndKeepsOtherFiles) {
    ASSERT_TRUE(Build().empty());
    std::ofstream(Out() / "fonts.txt") << "another tool's file";
    Write("art/pictures/old/thing.svg", Svg(Rect(0, 0, 4, 4), 8));
    ASSERT_TRUE(Build().empty());
    EXPECT_TRUE(fs::exists(Out() / "old" / "thing.png"));
    fs::remove(root / "content" / "art" / "parts" / "hair_back_1.svg");
    fs::remove_all(root / "content" / "art" / "pictures" / "old");
    ASSERT_TRUE(Build().empty());
    EXPECT_FALSE(fs::exists(Out() / "images" / "hair_back_1.png"));
    EXPECT_FALSE(fs::exists(Out() / "p" / "hair_1.png"));
    EXPECT_FALSE(fs::exists(Out() / "old")) << "a picture folder that is gone from the sources";
    EXPECT_EQ(Read(Out() / "fonts.txt"), "another tool's file");
}

TEST_F(ContentPipelineTest, ReportsArtThatDoesNotFitTheCatalogue) {
    Write("art/parts/hair_front_5.svg", Svg(Rect(0, 0, 10, 10)));
    Write("art/parts/hat_0.svg", Svg(Rect(0, 0, 10, 10)));
    std::vector<std::string> problems = Build();
    EXPECT_TRUE(Mentions(problems, "hair_front_5.svg")) << "a gap before it";
    EXPECT_TRUE(Mentions(problems, "hat_0.svg")) << "no such layer";
}

TEST_F(ContentPipelineTest, ReportsPartsThatAreEmptyOrOffTheFrame) {
    Write("art/parts/hair_front_0.svg", Svg(""));
    Write("art/parts/background_1.svg", Svg(Rect(0, 0, 10, 10), 512));
    std::vector<std::string> problems = Build();
    EXPECT_TRUE(Mentions(problems, "hair_front_0.svg: the part draws nothing"));
    EXPECT_TRUE(Mentions(problems, "background_1.svg: a part is drawn on the 1024 x 1024 avatar frame"));
}

TEST_F(ContentPipelineTest, CheckFindsMissingAndMisplacedResources) {
    ASSERT_TRUE(Build().empty());
    fs::remove(Out() / "icons" / "hair_fill.png");
    fs::remove(Out() / "MediaIcon.png");
    std::ofstream(Out() / "images" / "sizes.txt") << "background_0 1024 0 0\nbackground_1 1024 0 0\n"
                                                     "hair_front_0 50 1000 190\nghost_0 1 2 3\n";
    std::vector<std::string> problems = ResourceCheck::Run(Out());
    EXPECT_TRUE(Mentions(problems, "icons/hair_fill"));
    EXPECT_TRUE(Mentions(problems, "MediaIcon"));
    EXPECT_TRUE(Mentions(problems, "hair_back_1.png: no entry in images/sizes"));
    EXPECT_TRUE(Mentions(problems, "hair_front_0.png: placed outside the 1024 x 1024 frame"));
    EXPECT_TRUE(Mentions(problems, "ghost_0 belongs to no part"));
}

TEST_F(ContentPipelineTest, CheckWantsTheLowestLayerToFillTheFrame) {
    Write("art/parts/background_1.svg", Svg(Rect(0, 0, 600, 500)));
    ASSERT_TRUE(Build().empty());
    EXPECT_TRUE(Mentions(ResourceCheck::Run(Out()),
                         "background_1.png: the lowest layer's parts must fill the whole frame"));
}

} // namespace
