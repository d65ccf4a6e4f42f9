// The export command's line: its file, its choice of avatar and the combinations refused.

#include "app/AppCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks how command-line words become an AppConfig, without running the program or writing a
// picture. The tests pass literal argument lists through this helper, which keeps the parsed
// options' config and hands a parse error on to the caller. Accepted lines are then compared field
// by field, and refused ones by their error text. The last test reads the usage text directly
// instead. No state is shared, so the tests can run in any order.
Result<AppConfig> Parse(std::vector<std::string_view> args) {
    AM_TRY_ASSIGN(AppOptions options, AppCommandLine::Parse(args));
    return options.config;
}

TEST(ExportCommandLineTest, TheExportCommandReadsItsFileAndItsAvatar) {
    auto plain = Parse({"export", "--out", "me.png"});
    // Stops the test on a refused line, because the checks below read the config through the
    // result.
    ASSERT_TRUE(plain.ok()) << plain.error();
    EXPECT_EQ(plain->exportOut, "me.png");
    EXPECT_FALSE(plain->screenshotOut) << "--out is the export's file, not a screenshot";
    EXPECT_TRUE(plain->Headless());
    // One check covers three defaults: a bare export leaves slot, random and count all false when
    // tested as conditions.
    EXPECT_FALSE(plain->exportSlot || plain->exportRandom || plain->exportCount);

    // Mixes both spellings of an option: "--slot slot3" takes the next argument, "--out=s.png"
    // carries its value after the equals sign.
    auto slot = Parse({"export", "--slot", "slot3", "--out=s.png"});
    ASSERT_TRUE(slot.ok()) << slot.error();
    EXPECT_EQ(slot->exportSlot, "slot3");
    EXPECT_EQ(slot->exportOut, "s.png");

    auto batch = Parse({"export", "--out", "a.png", "--random", "--seed", "7", "--count", "12"});
    ASSERT_TRUE(batch.ok()) << batch.error();
    EXPECT_TRUE(batch->exportRandom);
    EXPECT_EQ(batch->seed, 7u);
    EXPECT_EQ(batch->exportCount, 12);
}

TEST(ExportCommandLineTest, OptionsMayComeBeforeTheCommandWord) {
    auto exported = Parse({"--data-dir", "d", "--seed=3", "export", "--out", "me.png", "--random"});
    ASSERT_TRUE(exported.ok()) << exported.error();
    EXPECT_EQ(exported->dataDir, "d");
    EXPECT_EQ(exported->seed, 3u);
    EXPECT_EQ(exported->exportOut, "me.png");
    EXPECT_TRUE(exported->exportRandom);

    // A value that looks like a command word stays the option's value.
    auto shot = Parse({"--data-dir", "export", "screenshot", "--out", "a.png"});
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_EQ(shot->dataDir, "export");
    EXPECT_EQ(shot->screenshotOut, "a.png");
    // Shows that the first "export" was consumed as the folder name: had it chosen the command,
    // a.png would be here and not in screenshotOut.
    EXPECT_FALSE(shot->exportOut);
}

TEST(ExportCommandLineTest, GalleryModesAreNamed) {
    // With no arguments the mode is the same one that "authorised" names below.
    EXPECT_EQ(Parse({})->galleryMode, GalleryMode::Authorised);
    EXPECT_EQ(Parse({"--gallery-mode", "refused"})->galleryMode, GalleryMode::Refused);
    EXPECT_EQ(Parse({"--gallery-mode=failing"})->galleryMode, GalleryMode::FailingSaves);
    EXPECT_EQ(Parse({"--gallery-mode", "authorised"})->galleryMode, GalleryMode::Authorised);
}

TEST(ExportCommandLineTest, CombinationsThatMakeNoSenseAreRefused) {
    struct Case {
        std::vector<std::string_view> args;
        // A fragment that the error must contain, not its whole text, so two cases can share
        // "belong to the export command".
        std::string message;
    };
    // Zero is refused in the same words as a non-number, and a second command word counts as a
    // stray argument.
    const Case cases[] = {
        {{"export"}, "export needs --out FILE"},
        {{"export", "--out", "a.png", "--script", "s"}, "export and --script cannot run together"},
        {{"export", "--out", "a.png", "--slot", "slot1", "--random"},
         "--slot and --random cannot go together"},
        {{"export", "--out", "a.png", "--count", "3"}, "--count needs --random"},
        {{"export", "--out", "a.png", "--random", "--count", "0"},
         "--count: '0' is not a number of pictures"},
        {{"export", "--out", "a.png", "--random", "--count", "many"}, "--count: 'many'"},
        {{"export", "--out", "a.png", "--slot", ""}, "--slot: needs a non-empty value"},
        {{"--random"}, "belong to the export command"},
        {{"screenshot", "--out", "a.png", "--slot", "slot1"}, "belong to the export command"},
        {{"--gallery-mode", "maybe"}, "--gallery-mode: 'maybe' is not one of authorised, refused, failing"},
        {{"--out", "a.png"}, "--out belongs to the screenshot command"},
        {{"export", "--out", "a.png", "export"}, "unexpected argument 'export'"},
        {{"screenshot", "--out", "a.png", "export"}, "unexpected argument 'export'"},
    };
    for (const Case& c : cases) {
        auto config = Parse(c.args);
        // Ends the whole loop if a line is accepted, since there would be no error to read next; a
        // wrong message only fails its own case.
        ASSERT_FALSE(config.ok()) << c.message;
        EXPECT_NE(config.error().find(c.message), std::string::npos) << config.error();
    }
}

TEST(ExportCommandLineTest, TheUsageNamesTheExportCommandAndItsOptions) {
    std::string usage = AppCommandLine::Usage("avatar-maker");
    // Matched character for character, so rewording a placeholder or respacing the synopsis in the
    // usage means changing these too.
    for (const char* text : {"avatar-maker export --out FILE [--slot NAME | --random [--seed N] [--count N]]",
                             "--gallery-mode MODE", "--slot NAME", "--random", "--count N"}) {
        EXPECT_NE(usage.find(text), std::string::npos) << text;
    }
}

} // namespace
