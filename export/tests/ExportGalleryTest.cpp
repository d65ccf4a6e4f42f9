/*
 * Follows an export from the composed picture to the user: the access check, the save under a
 * dated name, the dialog, the overlay and the reload of the avatar from the automatic save. The
 * fixture sets the clock so that file names can be predicted, and swaps the engine's gallery
 * service for ones that refuse, fail or answer late. Tests change the hair on screen just after
 * the automatic save, which makes the later reload visible. The last parts cover missing texts,
 * the user's own background and a part picture that arrives during the export.
 */
#include "export/TransparencyCapture.h"
#include "export/tests/support/ExportCatalogue.h"
#include "export/tests/support/ExportScene.h"
#include "localisation/TextFormat.h"

#include "avatar/Layers.h"
#include "platform/base/Log.h"
#include "platform/files/ResourceStore.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The two times are twelve hours apart on the same day, so with a twelve-hour clock both give the
// same file name. That clash is what the test with two exports needs.
constexpr CalendarTime kEvening{2024, 12, 18, 21, 5, 9};
constexpr CalendarTime kMorning{2024, 12, 18, 9, 5, 9};

// A gallery with a set access status that grants or refuses requests, counting them.
class AskingGallery : public DesktopGallery {
  public:
    // What the check reports and what a request answers are set apart, so a test can move from
    // "should ask" to either a grant or a refusal.
    GalleryPermission status = GalleryPermission::Granted;
    GalleryPermission answer = GalleryPermission::Granted;
    int requests = 0;
    // Records checks and requests alike: an export that is authorised already leaves one entry,
    // one that has to ask leaves two.
    std::vector<GalleryAccess> asked;

    GalleryPermission CheckPermission(GalleryAccess access, bool) override {
        asked.push_back(access);
        return status;
    }
    void RequestPermission(GalleryAccess access, bool, std::function<void(GalleryPermission)> done) override {
        ++requests;
        asked.push_back(access);
        // Answers before RequestPermission returns, so the export must be able to go on from
        // within its own request. LateGallery below covers the opposite case.
        done(answer);
    }
};

// A gallery whose saves fail without saying why.
class SilentlyFailingGallery : public DesktopGallery {
  public:
    void SaveImageToGallery(std::shared_ptr<const Texture>, std::string, GallerySaveDone done) override {
        // Reports an empty result and no error. The export has to take this for a failure although
        // nothing says what went wrong.
        done({}, std::nullopt);
    }
};

// Starts a scene on the standard catalogue with the evening time set for the output stage, so a
// first export is named avatar-12.18.2024-09.05.09.png.
class ExportGalleryTest : public ::testing::Test {
  protected:
    ExportGalleryTest() : scene(ExportCatalogue::Standard()) {}
    void SetUp() override {
        scene.Start();
        scene.SetClockAtOutput(kEvening);
    }

    Layers& layers() { return scene.GetLayers(); }
    Layer& Get(const std::string& title) { return scene.avatar.LayerOf(title); }
    // Replaces the gallery service for the exports that follow. A test that wants the scene's own
    // gallery back has to pass it in again.
    void UseGallery(NativeGallery& gallery) { scene.GetEngine().Provide<NativeGallery>(&gallery); }
    // Exports, changing the hair on screen once the automatic save is written, and steps until the
    // export waits for the user or has ended.
    void ExportChangingTheHair() {
        // Part 0 must be on show when the automatic save is written, also when an earlier export
        // in the same test left another part there.
        if (!Get("hair").IsSelected(0)) {
            Get("hair").SetPart(0);
        }
        layers().ExportAvatar();
        Get("hair").SetPart(1); // after the save: only the reload brings part 0 back
        ASSERT_TRUE(scene.StepUntilSettled());
    }
    // Cuts the reports at the first 0.83, the end of composing, so tests of the output stage need
    // not know the number of layers. The list is empty if composing never got that far. After
    // several exports it still starts at the first one, unless the reports are cleared in between.
    std::vector<float> OutputValues() const {
        std::vector<float> values = scene.ProgressValues();
        auto composed = std::find(values.begin(), values.end(), 0.83f);
        return composed == values.end() ? std::vector<float>{} : std::vector<float>(composed, values.end());
    }
    std::string GalleryPath(const std::string& name) const {
        return (fs::path(scene.GalleryFolder()) / name).string();
    }

    ExportScene scene;
};

TEST_F(ExportGalleryTest, ASavedPictureIsToldWithItsPathAndOkHidesTheOverlayBeforeTheInterstitial) {
    LogCapture log;
    ExportChangingTheHair();
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    const AlertDialog& dialog = scene.dialogs->Dialog(0);
    std::string path = GalleryPath("avatar-12.18.2024-09.05.09.png");
    EXPECT_EQ(dialog.title, ExportScene::kSavedTitle);
    EXPECT_EQ(dialog.message,
              std::string(ExportScene::kSavedMessage) + "\n" + TextFormat::IsolateLeftToRight(path));
    ASSERT_EQ(dialog.buttons.size(), 1u);
    EXPECT_EQ(dialog.buttons[0].label, "OK");
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(TransparencyCapture::lastGirlPath, path);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Save image to gallery finished successfully."));
    // No 1 yet: the picture is stored, but the bar and the overlay wait for the user to press OK.
    EXPECT_EQ(OutputValues(), (std::vector<float>{0.83f, 0.9f, 0.91f, 0.92f}));
    EXPECT_TRUE(scene.OverlayShown());
    EXPECT_EQ(Get("hair").GetCurrentParts(), std::vector<std::int32_t>{0})
        << "reloaded from the automatic save";

    bool hiddenFirst = false;
    // The order cannot be told after the press, when both things have happened. The hook therefore
    // looks at the overlay and the last report at the moment the interstitial is requested.
    scene.ads.onInterstitial = [&] {
        hiddenFirst = !scene.OverlayShown() && scene.progress.back().value == 1.0f;
    };
    EXPECT_EQ(scene.ads.interstitials, 0);
    scene.dialogs->PressButton(0);
    EXPECT_EQ(scene.ads.interstitials, 1) << "an interstitial is asked for";
    EXPECT_TRUE(hiddenFirst) << "the overlay goes before the interstitial is asked for";
    EXPECT_EQ(OutputValues(), (std::vector<float>{0.83f, 0.9f, 0.91f, 0.92f, 1}));
}

TEST_F(ExportGalleryTest, AMorningAndAnEveningExportKeepBothPicturesAndTellTheirOwnPaths) {
    ExportChangingTheHair();
    scene.dialogs->PressButton(0);
    // The first export has moved the clock on, so it is set again to make the second name meet the
    // first exactly.
    scene.SetClockAtOutput(kMorning);
    ExportChangingTheHair();
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    // The name is taken already, so the second picture gets "-2" before the extension and the
    // first one stays as it was.
    std::string second = GalleryPath("avatar-12.18.2024-09.05.09-2.png");
    EXPECT_EQ(scene.dialogs->Dialog(0).message,
              std::string(ExportScene::kSavedMessage) + "\n" + TextFormat::IsolateLeftToRight(second));
    EXPECT_TRUE(fs::exists(GalleryPath("avatar-12.18.2024-09.05.09.png")));
    EXPECT_TRUE(fs::exists(second));
}

TEST_F(ExportGalleryTest, RefusedAccessShowsTheAccessErrorAndKeepsTheOverlayUntilOk) {
    scene.Gallery().SetMode(GalleryMode::Refused);
    ExportChangingTheHair();
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    const AlertDialog& dialog = scene.dialogs->Dialog(0);
    EXPECT_EQ(dialog.title, "Access error");
    EXPECT_EQ(dialog.message, "No permission to save image to gallery.");
    ASSERT_EQ(dialog.buttons.size(), 1u);
    EXPECT_EQ(dialog.buttons[0].label, "OK");
    // The output stops at 0.83, since 0.9 is reported only after access is granted.
    EXPECT_EQ(OutputValues(), std::vector<float>{0.83f});
    EXPECT_TRUE(scene.OverlayShown());
    // Not even the folder exists, so the refusal came before anything was written.
    EXPECT_FALSE(fs::exists(scene.GalleryFolder()));
    scene.dialogs->PressButton(0);
    EXPECT_EQ(OutputValues(), (std::vector<float>{0.83f, 1}));
    EXPECT_FALSE(scene.OverlayShown());
}

TEST_F(ExportGalleryTest, AccessIsAskedForOnlyWhenNotAuthorisedAlready) {
    AskingGallery asking;
    // Both galleries share one folder, so the helpers that look into the scene's gallery still
    // find the pictures.
    asking.SetFolder(scene.GalleryFolder());
    UseGallery(asking);
    ExportChangingTheHair();
    EXPECT_EQ(asking.requests, 0) << "authorised already: no request, no prompt";
    // A single entry is the check itself; asking the user would have added a second.
    EXPECT_EQ(asking.asked, std::vector<GalleryAccess>{GalleryAccess::ReadWrite});
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    EXPECT_EQ(scene.dialogs->Dialog(0).title, ExportScene::kSavedTitle);
    scene.dialogs->PressButton(0);

    asking.status = GalleryPermission::ShouldAsk;
    asking.asked.clear();
    ExportChangingTheHair();
    // The request count is not reset between the three exports, so it runs 0, 1, 2, while the list
    // of accesses is cleared before the second.
    EXPECT_EQ(asking.requests, 1);
    EXPECT_EQ(asking.asked, (std::vector<GalleryAccess>{GalleryAccess::ReadWrite, GalleryAccess::ReadWrite}));
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    EXPECT_EQ(scene.dialogs->Dialog(0).title, ExportScene::kSavedTitle) << "granted on request: saved";
    scene.dialogs->PressButton(0);

    // The status is still "should ask", so this time the refusal comes from the request and not
    // from the check.
    asking.answer = GalleryPermission::Denied;
    ExportChangingTheHair();
    EXPECT_EQ(asking.requests, 2);
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    EXPECT_EQ(scene.dialogs->Dialog(0).title, "Access error");
}

TEST_F(ExportGalleryTest, AFailedSaveShowsTheErrorReloadsTheAvatarAndHidesTheOverlayAtOnce) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* message;
        const char* logLine;
    };
    // Declared outside the loop, because the engine goes on using it after the first case's setUp
    // has returned.
    SilentlyFailingGallery silent;
    const Case cases[] = {
        {"without an error", [&] { UseGallery(silent); },
         "Save image to gallery failed with error: ", "Save image to gallery finished successfully."},
        {"with an error",
         [&] {
             // The case before left the silent gallery in place, so the scene's own has to be put
             // back before its mode can matter.
             UseGallery(scene.Gallery());
             scene.Gallery().SetMode(GalleryMode::FailingSaves);
         },
         "Save image to gallery failed with error: the gallery failed to store the picture (gallery mode "
         "failing)",
         "Save image to gallery failed with error. Error: the gallery failed to store the picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // OutputValues starts at the first 0.83 it finds, so without this the second case would
        // read the reports of the first as well.
        scene.progress.clear();
        c.setUp();
        LogCapture log;
        ExportChangingTheHair();
        ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
        EXPECT_EQ(scene.dialogs->Dialog(0).title, "Saving error");
        EXPECT_EQ(scene.dialogs->Dialog(0).message, c.message);
        EXPECT_TRUE(log.Contains(c.logLine));
        // The closing 1 is there before any button is pressed. After a failed save the overlay
        // does not wait for OK, unlike after a successful save or a refusal.
        EXPECT_EQ(OutputValues(), (std::vector<float>{0.83f, 0.9f, 0.91f, 0.92f, 1}));
        EXPECT_FALSE(scene.OverlayShown()) << "hidden while the dialog is still open";
        EXPECT_EQ(Get("hair").GetCurrentParts(), std::vector<std::int32_t>{0})
            << "reloaded from the automatic save";
        scene.dialogs->PressButton(0);
        EXPECT_EQ(OutputValues().back(), 1.0f);
        EXPECT_FALSE(fs::exists(scene.GalleryFolder()));
    }
}

TEST_F(ExportGalleryTest, WithoutAGalleryTheExportEndsWithAnError) {
    // Takes the service away altogether. The export still has to reach its end and hide the
    // overlay, and not stop half way.
    scene.GetEngine().Provide<NativeGallery>(nullptr);
    LogCapture log;
    layers().ExportAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no gallery service"));
    EXPECT_FALSE(scene.OverlayShown());
}

TEST_F(ExportGalleryTest, CallbacksAfterTheEditorIsGoneDoNothing) {
    // The access answer arrives after the controller was destroyed (the app left the editor).
    struct LateGallery : DesktopGallery {
        std::function<void(GalleryPermission)> pending;
        GalleryPermission CheckPermission(GalleryAccess, bool) override {
            return GalleryPermission::ShouldAsk;
        }
        void RequestPermission(GalleryAccess, bool, std::function<void(GalleryPermission)> done) override {
            pending = std::move(done);
        }
    } late;
    UseGallery(late);
    layers().ExportAvatar();
    // Once the callback is held, composing is over and the export waits for nothing but the access
    // answer.
    ASSERT_TRUE(scene.StepUntil([&] { return late.pending != nullptr; }));
    scene.avatar.Stop();
    EXPECT_EQ(TransparencyCapture::_layers, nullptr);
    // A grant is the answer that would normally lead on to the save, so it is the one that shows
    // whether a late callback is ignored. The missing folder below proves that nothing was
    // written.
    late.pending(GalleryPermission::Granted);
    EXPECT_FALSE(fs::exists(scene.GalleryFolder()));
}

TEST(ExportFileNameTest, TheNameShowsTheMonthDayYearAndTheTwelveHourTime) {
    // The cases cover the turns of the twelve-hour clock: hour 0 and hour 12 both show as 12, 21
    // as 09 and 23 as 11. Single digits are padded, so January 2 becomes 01.02.
    const std::pair<CalendarTime, const char*> cases[] = {
        {kEvening, "avatar-12.18.2024-09.05.09.png"},
        {kMorning, "avatar-12.18.2024-09.05.09.png"},
        {{2025, 1, 2, 0, 0, 0}, "avatar-01.02.2025-12.00.00.png"},
        {{2025, 1, 2, 12, 30, 5}, "avatar-01.02.2025-12.30.05.png"},
        {{2024, 12, 31, 23, 59, 59}, "avatar-12.31.2024-11.59.59.png"},
    };
    for (const auto& [time, name] : cases) {
        EXPECT_EQ(TransparencyCapture::ImageFileName(time), name);
    }
}

TEST_F(ExportGalleryTest, TheFullPathIsInTheDataDirectoryAtTheLocalTime) {
    Clock& clock = scene.GetEngine().Time();
    // The clock adds its running time to the start, so that time is taken off first; the clock
    // then reads exactly the moment wanted.
    clock.SetUnixStart(1734555909 -
                       static_cast<std::int64_t>(clock.PreciseTime())); // 2024-12-18 21:05:09 UTC
    clock.SetUtcOffsetMinutes(-12 * 60);
    // No export has run in this test to set the layers, and GetImageFullPath takes no argument, so
    // they are set by hand.
    TransparencyCapture::_layers = &layers();
    EXPECT_EQ(TransparencyCapture::GetImageFullPath(),
              scene.avatar.DataPath("avatar-12.18.2024-09.05.09.png"));
    // Three hours after 21:05:09 is 00:05:09 on the 19th, shown as 12.05.09. Taking the date from
    // UTC and the time from the local clock would give the 18th.
    clock.SetUtcOffsetMinutes(180); // past midnight: the next day, date and time together
    EXPECT_EQ(TransparencyCapture::GetImageFullPath(),
              scene.avatar.DataPath("avatar-12.19.2024-12.05.09.png"));
}

} // namespace

namespace {

// Restores the usual text table however the test ends.
struct TableWithoutExportTexts {
    // The table is switched through a static call and not on one scene, so leaving it switched
    // would reach the tests that run afterwards.
    TableWithoutExportTexts() { ExportScene::UseTableWithoutExportTexts(true); }
    ~TableWithoutExportTexts() { ExportScene::UseTableWithoutExportTexts(false); }
};

} // namespace

// A table without the export's texts: the picture is still saved or shared, the user still told, and
// the overlay always goes in the end.
TEST_F(ExportGalleryTest, MissingExportTextsNeitherStopTheExportNorLeaveTheOverlayUp) {
    // The scene was started with the usual table; the texts go missing before the export looks
    // them up.
    TableWithoutExportTexts lacking;
    LogCapture log;
    ExportChangingTheHair();
    std::string path = GalleryPath("avatar-12.18.2024-09.05.09.png");
    EXPECT_TRUE(fs::exists(path));
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    EXPECT_EQ(scene.dialogs->Dialog(0).title, "Saved");
    // The path is searched for, not compared with the whole message, because the text around it is
    // a fallback here.
    EXPECT_NE(scene.dialogs->Dialog(0).message.find(path), std::string::npos)
        << scene.dialogs->Dialog(0).message;
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not found this key - saved"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not found this key - avatarsaved"));
    scene.dialogs->PressButton(0);
    EXPECT_FALSE(scene.OverlayShown());
    EXPECT_EQ(OutputValues().back(), 1.0f);

    // Clears the lines of the gallery export, so the check that follows can only be met by the
    // share.
    log.Clear();
    layers().ShareAvatar();
    ASSERT_TRUE(scene.StepUntilSettled());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "not found this key - addtext"));
    // Without the introductory text the share still carries the store link by itself.
    EXPECT_EQ(scene.share.LastText(), "https://play.google.com/store/apps/details?id=org.example.avatars");
    ASSERT_EQ(scene.share.LastFiles().size(), 1u);
    // No button is pressed after a share: the overlay is gone as soon as the run has settled.
    EXPECT_FALSE(scene.OverlayShown());
    EXPECT_EQ(scene.progress.back().value, 1.0f);
}

// The automatic save of the export writes the user's background picture (and so remembers its path);
// the success message still shows where the export itself went.
TEST_F(ExportGalleryTest, WithTheUsersOwnBackgroundTheMessageShowsTheExportsOwnPath) {
    fs::path file = scene.avatar.Folder() / "picked.png";
    Texture gradient(64, 64, TextureFormat::RGB24);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            gradient.SetPixel(x, y, {x / 63.0f, y / 63.0f, 0.25f, 1});
        }
    }
    std::vector<uint8_t> png = *ImageCodec::EncodePng(gradient);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // The order matters: the background becomes the current layer, the pick is queued, and then
    // ChangePart takes it.
    layers().changeLayer("background");
    scene.Gallery().QueuePick(file.string());
    layers().ChangePart(0);
    ASSERT_EQ(Get("background").GetCurrentParts(), std::vector<std::int32_t>{Layer::kCustomPart});
    const std::string background = scene.avatar.DataPath("autoSave_bg.bg");
    // Picking the picture has already written an automatic save, which left the path of the
    // background file in lastGirlPath. The export has to replace it with its own.
    EXPECT_EQ(TransparencyCapture::lastGirlPath, background);

    // The capture starts after the pick, so a line with the background's path can only come from
    // the save made by the export.
    LogCapture log;
    ExportChangingTheHair();
    EXPECT_TRUE(log.Contains(LogLevel::Info, background)) << "the export's automatic save wrote the picture";
    ASSERT_EQ(scene.dialogs->OpenCount(), 1u);
    std::string path = GalleryPath("avatar-12.18.2024-09.05.09.png");
    EXPECT_EQ(scene.dialogs->Dialog(0).message,
              std::string(ExportScene::kSavedMessage) + "\n" + TextFormat::IsolateLeftToRight(path));
    // The automatic save writes to this field during the export as well, so the gallery path must
    // be stored after it.
    EXPECT_EQ(TransparencyCapture::lastGirlPath, path);
    EXPECT_TRUE(fs::exists(path));
    scene.dialogs->PressButton(0);
}

TEST_F(ExportGalleryTest, OnlyAPictureThatReachedTheGalleryIsToldAsSaved) {
    int saved = 0;
    // Counts the calls of the hook, which is expected once for a picture that was stored and not
    // at all for a failed save.
    scene.GetLayers().pictureSaved = [&saved] { ++saved; };
    ExportChangingTheHair();
    EXPECT_EQ(saved, 1);
    scene.dialogs->PressButton(0);
    scene.Gallery().SetMode(GalleryMode::FailingSaves);
    ExportChangingTheHair();
    EXPECT_EQ(saved, 1) << "a failed save is not counted";
}

namespace {

// Fetches answered by hand (the browser build's part pictures arrive later).
class HandFetcher : public ResourceFetcher {
  public:
    // Keeps a reference to the caller's list, because the store takes over the fetcher itself; the
    // test sees the requests through the list alone.
    explicit HandFetcher(std::vector<std::pair<std::string, Done>>& asked) : asked(asked) {}
    // Stores the callback without calling it, so the picture stays on its way until the test
    // delivers the bytes.
    void Fetch(const std::string& file, Done done) override { asked.emplace_back(file, std::move(done)); }

  private:
    std::vector<std::pair<std::string, Done>>& asked;
};

// Lists the entries of the folder without looking at their extension. The error code overload
// makes a missing folder an empty list instead of an exception, which is the state before the
// first save.
std::vector<std::string> PngsIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        names.push_back(entry.path().string());
    }
    return names;
}

// A file that cannot be opened gives an empty list, and two of those would compare equal, so the
// test first asserts that the files exist.
std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// A part on show whose picture is still on its way (fetched on first use): the export waits for it
// and then saves the very picture it saves with every file at hand, instead of ending in an error
// about an unreadable picture.
TEST(ExportFetchedPartTest, TheExportWaitsForAPartPictureStillBeingFetched) {
    // The first run has all files at hand and provides the picture to compare with. Both scenes
    // get the same clock and the same catalogue.
    ExportScene local(ExportCatalogue::Standard());
    local.Start();
    local.SetClockAtOutput(kEvening);
    local.GetLayers().ExportAvatar();
    ASSERT_TRUE(local.StepUntilSettled());
    const std::vector<std::string> expected = PngsIn(local.GalleryFolder());
    ASSERT_EQ(expected.size(), 1u);

    // The same tree with the body's part 0 served apart.
    const fs::path tree = local.avatar.Folder() / "fetched-tree";
    fs::copy(ExportCatalogue::Standard(), tree, fs::copy_options::recursive);
    const fs::path picture = tree / "images" / "body_0.png";
    ASSERT_TRUE(fs::exists(picture));
    // Read before the file is removed below, since these are the bytes the fetcher hands over
    // later.
    const std::vector<uint8_t> served = Bytes(picture);
    // The listing of remote pictures carries width and height, so they have to be known before the
    // picture itself arrives.
    Result<ImageInfo> info = ImageCodec::ReadImageInfo(served, "body_0.png");
    ASSERT_TRUE(info.ok());
    fs::remove(picture);

    // Declared before the scene, and so destroyed after it, because the fetcher inside the scene
    // refers to this list.
    std::vector<std::pair<std::string, ResourceFetcher::Done>> asked;
    ExportScene fetched(tree);
    fetched.Start();
    fetched.SetClockAtOutput(kEvening);
    // The store is made at the start; the listing comes with it in a page, here just after, so the
    // part is loaded again through the fetcher.
    fetched.avatar.Resources().AddRemote({{"images/body_0.png", info->width, info->height}},
                                         std::make_unique<HandFetcher>(asked));
    // The scene was started without the file. Moving to part 1, releasing what is unused and
    // coming back to part 0 makes the store load that picture anew, now through the fetcher.
    fetched.avatar.LayerOf("body").SetPart(1);
    fetched.avatar.Resources().ReleaseUnused();
    fetched.avatar.LayerOf("body").SetPart(0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, "images/body_0.png");

    LogCapture log;
    fetched.GetLayers().ExportAvatar();
    // The condition never holds, so the scene runs for the full limit. This gives the export time
    // to fail or to save too early, which the next two checks rule out.
    fetched.StepUntil([] { return false; }, 5);
    EXPECT_EQ(fetched.dialogs->OpenCount(), 0u) << "no error while the picture is on its way";
    EXPECT_TRUE(PngsIn(fetched.GalleryFolder()).empty());
    // Delivers the bytes by hand, which lets the waiting export go on.
    asked[0].second(served);
    ASSERT_TRUE(fetched.StepUntilSettled());
    EXPECT_FALSE(log.Contains(LogLevel::Error, "export"));
    const std::vector<std::string> saved = PngsIn(fetched.GalleryFolder());
    ASSERT_EQ(saved.size(), 1u);
    // Compares the encoded files and not just their pixels, so the late picture must lead to
    // exactly the same PNG.
    EXPECT_EQ(Bytes(saved[0]), Bytes(expected[0]));
}
