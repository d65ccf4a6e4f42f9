#include "app/AppCommandLine.h"

#include "platform/ImageCodec.h"
#include "platform/Log.h"
#include "platform/Texture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ExportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        folder = fs::temp_directory_path() /
                 ("am-export-command-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        fs::remove_all(folder);
        Log::SetQuiet(false);
    }

    // Runs `avatar-maker export --out <folder>/name ...` (the real program: the text table is one per
    // process); the picture it wrote.
    Texture Export(const std::string& name, const std::vector<std::string>& extra) {
        std::string command = std::string("SDL_VIDEODRIVER=dummy '") + AM_APP_PROGRAM + "' export --out '" +
                              (folder / name).string() + "' --resources '" + AM_BUILT_IN_RESOURCES +
                              "' --data-dir '" + (folder / "data").string() + "' --seed 11";
        for (const std::string& arg : extra) {
            command += " " + arg;
        }
        EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
        std::ifstream in(folder / name, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        Result<Texture> picture = ImageCodec::DecodeImage(bytes, name);
        EXPECT_TRUE(picture) << (picture ? "" : picture.error());
        return picture ? std::move(*picture) : Texture();
    }

    fs::path folder;
};

TEST_F(ExportCommandTest, TransparentLeavesTheBackgroundOutAndKeepsTheCharacter) {
    Texture normal = Export("normal.png", {"--random"});
    Texture clear = Export("clear.png", {"--random", "--transparent"});
    ASSERT_EQ(clear.width(), 1024);
    ASSERT_EQ(normal.width(), 1024);
    // The corners show only the background; the centre of the square shows the face.
    for (auto [x, y] : {std::pair{0, 0}, {1023, 0}, {0, 1023}, {1023, 1023}}) {
        EXPECT_EQ(normal.GetPixel(x, y).a, 1.0f) << x << "," << y;
        EXPECT_EQ(clear.GetPixel(x, y).a, 0.0f) << x << "," << y;
    }
    EXPECT_GT(clear.GetPixel(512, 512).a, 0.5f);
}

TEST_F(ExportCommandTest, KeepAndTransparentAreExportOptions) {
    EXPECT_FALSE(AppCommandLine::Parse(std::vector<std::string_view>{"--transparent"}));
    EXPECT_FALSE(
        AppCommandLine::Parse(std::vector<std::string_view>{"export", "--out", "a.png", "--keep", "hair"}))
        << "--keep belongs to --random";
    EXPECT_FALSE(AppCommandLine::Parse(
        std::vector<std::string_view>{"export", "--out", "a.png", "--random", "--keep", "hair,,eyes"}));
    Result<AppOptions> options = AppCommandLine::Parse(
        std::vector<std::string_view>{"export", "--out", "a.png", "--random", "--keep", "hair,eyes"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->config.exportKeep, (std::vector<std::string>{"hair", "eyes"}));
}

} // namespace
