#include "app/AppCommandLine.h"
#include "export/PictureReshaper.h"

#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/pictures/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

class ExportCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        // The test name keeps the folders of different tests apart. The path can repeat from one
        // run to the next, so leftovers of a run that never reached TearDown are removed before
        // the folder is created.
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
        // The single quotes keep a path with spaces as one shell word. The seed is fixed, so two
        // calls that differ in one option can be compared picture to picture.
        std::string command = std::string("SDL_VIDEODRIVER=dummy '") + AM_APP_PROGRAM + "' export --out '" +
                              (folder / name).string() + "' --resources '" + AM_BUILT_IN_RESOURCES +
                              "' --data-dir '" + (folder / "data").string() + "' --seed 11";
        for (const std::string& arg : extra) {
            // Extra arguments go in unquoted, so the shell splits and interprets them.
            command += " " + arg;
        }
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // method returns a Texture. After a failure it goes on, and a picture that cannot be
        // decoded becomes a default Texture.
        EXPECT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
        std::ifstream in(folder / name, std::ios::binary);
        std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
        Result<Texture> picture = ImageCodec::DecodeImage(bytes, name);
        EXPECT_TRUE(picture) << (picture ? "" : picture.error());
        return picture ? std::move(*picture) : Texture();
    }

    // Runs the program with these arguments after "export"; its exit status, its output in `output`.
    int Run(const std::string& arguments, std::string& output) {
        fs::path log = folder / "output.txt";
        std::string command = std::string("SDL_VIDEODRIVER=dummy '") + AM_APP_PROGRAM + "' export " +
                              arguments + " --resources '" + AM_BUILT_IN_RESOURCES + "' --data-dir '" +
                              (folder / "data").string() + "' >'" + log.string() + "' 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(log);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        fs::remove(log);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The slot file `name` in the data folder: `text` with its `marker` replaced by `value`.
    void WriteSlot(const std::string& name, std::string text, std::string_view marker,
                   const std::string& value) {
        fs::create_directories(folder / "data");
        text.replace(text.find(marker), marker.size(), value);
        std::ofstream(folder / "data" / (name + ".avatar"), std::ios::binary) << text;
    }
    static std::vector<std::uint8_t> Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Runs within one test share the data directory in here.
    fs::path folder;
};

// A batch whose third file cannot be written (a folder is in its place) stops there as one picture
// after the other would: the first two are written, nothing after the third, no temporary left.
TEST_F(ExportCommandTest, ABatchStopsAtTheFirstFileItCannotWriteAndKeepsTheOnesBefore) {
    fs::path out = folder / "out";
    fs::create_directories(out / "b-3.png");
    std::string output;
    int status = Run("--out '" + (out / "b.png").string() + "' --random --seed 11 --count 5", output);
    EXPECT_EQ(status, 1) << output;
    std::string failure =
        "export: cannot write " + (out / "b-3.png").string() + ": replacing the file failed";
    std::size_t failed = output.find(failure);
    std::size_t second = output.find("Exported " + (out / "b-2.png").string());
    // Both positions must be found before they are compared: npos is the largest size_t, so a
    // missing failure message would pass the LT check below.
    ASSERT_NE(failed, std::string::npos) << output;
    ASSERT_NE(second, std::string::npos) << output;
    EXPECT_LT(second, failed);
    // Needs no check of its own, since a missing line gives npos, which is not less than second.
    EXPECT_LT(output.find("Exported " + (out / "b-1.png").string()), second);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(out)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator promises no order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"b-1.png", "b-2.png", "b-3.png"}));
    EXPECT_TRUE(fs::is_regular_file(out / "b-2.png"));
}

// --keep and --transparent hold for every picture of a batch; its first avatar is the one a single
// random export of the same seed makes.
TEST_F(ExportCommandTest, KeepAndTransparentHoldThroughABatch) {
    std::string output;
    std::string options = " --random --seed 11 --keep hair --transparent";
    ASSERT_EQ(Run("--out '" + (folder / "one.png").string() + "'" + options, output), 0) << output;
    ASSERT_EQ(Run("--out '" + (folder / "b.png").string() + "'" + options + " --count 3", output), 0)
        << output;
    // Compares whole files, so the encoded bytes must match, not just the pixels.
    EXPECT_EQ(Bytes(folder / "b-1.png"), Bytes(folder / "one.png"));
    EXPECT_NE(Bytes(folder / "b-2.png"), Bytes(folder / "b-1.png"));
    for (const char* name : {"b-1.png", "b-2.png", "b-3.png"}) {
        std::vector<std::uint8_t> bytes = Bytes(folder / name);
        Result<Texture> picture = ImageCodec::DecodeImage(bytes, name);
        ASSERT_TRUE(picture) << name;
        EXPECT_EQ(picture->GetPixel(0, 0).a, 0.0f) << name;
        EXPECT_EQ(picture->GetPixel(1023, 1023).a, 0.0f) << name;
        EXPECT_GT(picture->GetPixel(512, 512).a, 0.5f) << name;
    }
}

TEST_F(ExportCommandTest, TransparentLeavesTheBackgroundOutAndKeepsTheCharacter) {
    Texture normal = Export("normal.png", {"--random"});
    Texture clear = Export("clear.png", {"--random", "--transparent"});
    // The width is checked first because the loop reads pixels up to x = 1023.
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
    // The empty name between the two commas makes the whole list invalid.
    EXPECT_FALSE(AppCommandLine::Parse(
        std::vector<std::string_view>{"export", "--out", "a.png", "--random", "--keep", "hair,,eyes"}));
    Result<AppOptions> options = AppCommandLine::Parse(
        std::vector<std::string_view>{"export", "--out", "a.png", "--random", "--keep", "hair,eyes"});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->config.exportKeep, (std::vector<std::string>{"hair", "eyes"}));
}

} // namespace

// Every size and frame is the composed 1024 picture reshaped (a batch through the pipeline's
// threads included), and asking for the default in words writes the default file byte for byte.
TEST_F(ExportCommandTest, EverySizeAndFrameIsTheComposedPictureReshaped) {
    Texture composed = Export("default.png", {"--random"});
    ASSERT_EQ(composed.width(), 1024);
    Export("default-named.png", {"--random", "--size 1024", "--frame square"});
    EXPECT_EQ(Bytes(folder / "default-named.png"), Bytes(folder / "default.png"));
    for (int side : PictureFormat::kSizes) {
        for (auto [word, frame] : {std::pair{"square", PictureFrame::Square},
                                   {"circle", PictureFrame::Circle},
                                   {"rounded", PictureFrame::Rounded}}) {
            std::string name = std::to_string(side) + word + ".png";
            Texture made =
                Export(name, {"--random", "--size " + std::to_string(side), std::string("--frame ") + word});
            Texture expected = PictureReshaper::Reshape(composed, {side, frame});
            ASSERT_EQ(made.width(), side) << name;
            ASSERT_EQ(made.height(), side) << name;
            EXPECT_TRUE(std::equal(made.Data(), made.Data() + made.RowStride() * side, expected.Data()))
                << name;
            EXPECT_EQ(made.GetPixel(0, 0).a, frame == PictureFrame::Square ? 1.0f : 0.0f) << name;
        }
    }
    std::string output;
    ASSERT_EQ(Run("--out '" + (folder / "b.png").string() +
                      "' --random --seed 11 --count 2 --size 256 "
                      "--frame circle",
                  output),
              0)
        << output;
    std::vector<std::uint8_t> first = Bytes(folder / "b-1.png");
    Result<Texture> batch = ImageCodec::DecodeImage(first, "b-1.png");
    ASSERT_TRUE(batch);
    Texture expected = PictureReshaper::Reshape(composed, {256, PictureFrame::Circle});
    EXPECT_TRUE(std::equal(batch->Data(), batch->Data() + batch->RowStride() * 256, expected.Data()));
}

TEST_F(ExportCommandTest, SizeAndFrameTakeOnlyTheOfferedValues) {
    for (std::vector<std::string_view> args : {
             std::vector<std::string_view>{"export", "--out", "a.png", "--size", "300"},
             {"export", "--out", "a.png", "--size", "-256"},
             {"export", "--out", "a.png", "--size", "99999999999"},
             {"export", "--out", "a.png", "--frame", "oval"},
             {"--size", "512"},
             {"--frame", "circle"},
         }) {
        EXPECT_FALSE(AppCommandLine::Parse(args)) << args.back();
    }
    Result<AppOptions> asked = AppCommandLine::Parse(
        std::vector<std::string_view>{"export", "--out", "a.png", "--size", "2048", "--frame", "rounded"});
    ASSERT_TRUE(asked) << asked.error();
    EXPECT_EQ(asked->config.exportFormat, (PictureFormat{2048, PictureFrame::Rounded}));
}

// The export draws a nudged part where the editor shows it: a nudge of none is the plain picture
// byte for byte, and the mouth's nudge changes the picture only around the face.
TEST_F(ExportCommandTest, ANudgedPartIsDrawnMovedAndOnlyIt) {
    const std::string lines =
        "{\n\"parts\" : [\n{\"title\" : \"background\", \"parts\" : [2]},\n"
        "{\"title\" : \"body\", \"parts\" : [0]},\n{\"title\" : \"head\", \"parts\" : [0]},\n"
        "{\"title\" : \"mouth\", \"parts\" : [0]MOUTH}\n],\n\"colors\" : [\n]\n}";
    WriteSlot("slot1", lines, "MOUTH", "");
    WriteSlot("slot2", lines, "MOUTH", ", \"nudge\" : [0, 0, 0]");
    WriteSlot("slot3", lines, "MOUTH", ", \"nudge\" : [2, -2, -2]");
    Texture plain = Export("plain.png", {"--slot slot1"});
    Export("none.png", {"--slot slot2"});
    Texture moved = Export("moved.png", {"--slot slot3"});
    EXPECT_EQ(Bytes(folder / "none.png"), Bytes(folder / "plain.png"));
    ASSERT_EQ(moved.width(), 1024);
    int changed = 0;
    for (int y = 0; y < 1024; y += 2) {
        for (int x = 0; x < 1024; x += 2) {
            if (moved.GetPixel(x, y) == plain.GetPixel(x, y)) {
                continue;
            }
            ++changed;
            EXPECT_TRUE(x > 256 && x < 768 && y > 128 && y < 768)
                << "changed far from the mouth at " << x << "," << y;
        }
    }
    EXPECT_GT(changed, 100) << "the nudge moved the mouth";
}

// Each accessory is drawn where its own nudge puts it: nudges of none are the plain picture byte for
// byte; with the second accessory moved alone, the picture changes only where that accessory is drawn
// (before or after its move), never where only the first one is; and it is another picture than both
// moved by an older file's nudge of the whole layer.
TEST_F(ExportCommandTest, EachAccessoryIsDrawnWhereItsOwnNudgePutsIt) {
    const std::string lines =
        "{\n\"parts\" : [\n{\"title\" : \"background\", \"parts\" : [2]},\n"
        "{\"title\" : \"body\", \"parts\" : [0]},\n{\"title\" : \"head\", \"parts\" : [0]},\n"
        "{\"title\" : \"accessory\", \"parts\" : ACCESSORY}\n],\n\"colors\" : [\n]\n}";
    const std::vector<std::pair<std::string, std::string>> slots{
        {"plain", "[1, 2]"},
        {"none", "[1, 2], \"nudges\" : [[0, 0, 0], [0, 0, 0]]"},
        {"second", "[1, 2], \"nudges\" : [[0, 0, 0], [2, 2, 0]]"},
        {"both", "[1, 2], \"nudge\" : [2, 2, 0]"},
        {"bare", "[]"},
        {"alone", "[2]"},
        {"aloneMoved", "[2], \"nudges\" : [[2, 2, 0]]"}};
    std::map<std::string, Texture> exported;
    for (const auto& [name, accessory] : slots) {
        WriteSlot(name, lines, "ACCESSORY", accessory);
        exported.emplace(name, Export(name + ".png", {"--slot " + name}));
    }
    EXPECT_EQ(Bytes(folder / "none.png"), Bytes(folder / "plain.png"));
    for (const auto& [name, picture] : exported) {
        ASSERT_EQ(picture.width(), 1024) << name;
    }
    auto differs = [&](const char* a, const char* b, int x, int y) {
        return !(exported.at(a).GetPixel(x, y) == exported.at(b).GetPixel(x, y));
    };
    int fromPlain = 0;
    int fromBoth = 0;
    int outside = 0;
    for (int y = 0; y < 1024; y += 2) {
        for (int x = 0; x < 1024; x += 2) {
            const bool changed = differs("second", "plain", x, y);
            fromPlain += changed ? 1 : 0;
            fromBoth += differs("second", "both", x, y) ? 1 : 0;
            const bool secondThere = differs("alone", "bare", x, y) || differs("aloneMoved", "bare", x, y);
            outside += changed && !secondThere ? 1 : 0;
        }
    }
    EXPECT_GT(fromPlain, 100) << "the second accessory moved";
    EXPECT_EQ(outside, 0) << "the picture changed where the second accessory is not drawn";
    EXPECT_GT(fromBoth, 100) << "the first accessory stayed where the whole layer's nudge would move it from";
}
