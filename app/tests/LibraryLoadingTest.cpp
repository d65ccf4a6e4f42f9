// Which of the large libraries a run of the real program loads: SDL, ICU and libcurl only when the
// run draws with SDL, lays out text or downloads, as the dynamic loader itself reports
// (LD_DEBUG=files names every library it maps, linked or opened later). A build that links them
// (AM_LINKED_LIBRARIES) loads all three in every run.

#include "platform/text/IcuLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdlib.h>
#include <string>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    const char* arguments;
    bool loadsSdl;
    bool loadsIcu;
    bool loadsCurl;
};

class LibraryLoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-libraries-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    // What the loader said while the program ran with these arguments, and its exit status.
    std::string LoaderReport(const std::string& arguments, int& status) {
        const std::string command = "cd '" + root.string() +
                                    "' && env LD_DEBUG=files SDL_VIDEODRIVER=dummy '" + AM_APP_PROGRAM +
                                    "' --data-dir data --resources '" + AM_BUILT_IN_RESOURCES + "' " +
                                    arguments + " > output.txt 2>&1";
        status = std::system(command.c_str());
        std::ifstream in(root / "output.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root;
};

TEST_F(LibraryLoadingTest, SdlIcuAndLibcurlAreLoadedOnlyByTheRunsThatUseThem) {
    const ProgramRun runs[] = {
        {"--help", false, false, false},
        {"export --out avatar.png", false, false, false},
        {"export --out batch.png --random --seed 3 --count 2", false, false, false},
        // Headless screens are drawn by SDL's software renderer, and the editor's texts are laid out.
        {"screenshot --out shot.png --screen 90x160 --frames 3", true, true, false},
        // The offline banners' configuration is downloaded at start (here from a closed port).
        {"screenshot --out shot.png --screen 90x160 --frames 3 --banner-config http://127.0.0.1:9/b.json",
         true, true, true},
    };
    constexpr bool linked = AM_LINKED_LIBRARIES;
    for (const ProgramRun& run : runs) {
        int status = -1;
        const std::string report = LoaderReport(run.arguments, status);
        EXPECT_EQ(status, 0) << run.arguments << "\n"
                             << report.substr(report.size() > 2000 ? report.size() - 2000 : 0);
        ASSERT_NE(report.find("file=libc.so.6"), std::string::npos) << "the loader reports nothing";
        EXPECT_EQ(report.find("file=libSDL2-2.0.so.0") != std::string::npos, linked || run.loadsSdl)
            << run.arguments;
        EXPECT_EQ(report.find("file=libicuuc.so.") != std::string::npos, linked || run.loadsIcu)
            << run.arguments;
        EXPECT_EQ(report.find("file=libcurl.so.4") != std::string::npos, linked || run.loadsCurl)
            << run.arguments;
    }
}

// Without ICU (here a library of its file name that is not the version built against) lines break by
// the fallback rules: a warning, not an error, so that a Japanese session runs with every check
// passing (the monkey fails on any logged error), and the slots show no date.
TEST_F(LibraryLoadingTest, WithoutIcuAJapaneseSessionWarnsOnceAndPassesEveryCheck) {
    if (AM_LINKED_LIBRARIES) {
        GTEST_SKIP() << "this build links ICU: a program without it does not start";
    }
    const fs::path icu = root / "no-icu";
    fs::create_directories(icu);
    fs::copy_file(AM_NOT_ICU_LIBRARY, icu / IcuLibrary::CommonFileName());
    const std::string command =
        "cd '" + root.string() + "' && env LD_LIBRARY_PATH='" + icu.string() + "' HOME='" + root.string() +
        "' SDL_VIDEODRIVER=dummy '" + AM_APP_PROGRAM +
        "' monkey --seconds 10 --seed 1 --screen 540x960 --dpi 160 --language Japanese "
        "--data-dir data --resources '" +
        AM_BUILT_IN_RESOURCES + "' > output.txt 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(root / "output.txt");
    const std::string output{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(status, 0) << output.substr(output.size() > 3000 ? output.size() - 3000 : 0);
    EXPECT_NE(output.find("[warning] Line breaking without ICU: "), std::string::npos)
        << output.substr(0, 3000);
    EXPECT_EQ(output.find("[error]"), std::string::npos);
    EXPECT_NE(output.find("every check passed"), std::string::npos);
}

} // namespace
