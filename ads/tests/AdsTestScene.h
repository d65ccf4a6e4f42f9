#pragma once
// AdsTestScene: the ad controller with its two video units, the offline banners' stand-in, a menu
// panel and the desktop test networks drawing on their test screen, on the virtual clock. Start and
// Stop make and end one run of the app; the preferences file outlives them, as on a phone.

#include "ads/AdsController.h"
#include "ads/GDPR.h"
#include "ads/OfflineBanners.h"
#include "ads/PostSplashController.h"
#include "ads/Rater.h"
#include "ads/VidoraInterstitial.h"
#include "ads/VidoraRewarded.h"

#include "platform/ads/desktop/DesktopKorvelAds.h"
#include "platform/ads/desktop/DesktopVidoraAds.h"
#include "platform/ads/desktop/TestAdScreen.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TestScreen : public Screen {
  public:
    int width = 1080;
    int height = 1920;
    float dpi = 480;
    int Width() const override { return width; }
    int Height() const override { return height; }
    float Dpi() const override { return dpi; }
    Result<Texture> ReadPixels(int, int, int, int, TextureFormat) override { return MakeError("no pixels"); }
};

// Records what the controller asks of the offline banners.
class RecordingOfflineBanners : public OfflineBanners {
  public:
    struct Call {
        std::string op; // "show", "hide", "age"
        int value = 0;  // height or age
        AdPosition position = AdPosition::Bottom;
    };
    void ShowBanner(int height, AdPosition position) override {
        calls.push_back({"show", height, position});
        shown = true;
    }
    void HideBanner() override {
        calls.push_back({"hide"});
        shown = false;
    }
    void SetUserAge(int age) override { calls.push_back({"age", age}); }
    int Count(const std::string& op) const;

    std::vector<Call> calls;
    bool shown = false;
};

struct AdsTestOptions {
    RunningPlatform platform = RunningPlatform::Android;
    DisplayAdsMode display = DisplayAdsMode::Fill;
    VideoAdsMode video = VideoAdsMode::Fill;
    // "NPA" as stored before the run; none leaves it absent.
    std::optional<int> npa;
    bool startAds = true;
    std::string region = "US";
    // The consent component (which starts the ads) and the launch interstitial join the scene.
    bool consent = false;
    // A right-to-left interface (the tab view, and the banner under it, lying at the right).
    bool rightToLeft = false;
    // Further preferences as stored before the first run.
    std::vector<std::pair<std::string, std::int64_t>> stored;
};

class AdsTestScene {
  public:
    static constexpr std::int64_t kUnixStart = 1800000000;

    explicit AdsTestScene(AdsTestOptions options = {});
    ~AdsTestScene();

    // One run: builds the scene, steps one frame and (unless told not to) starts the ads.
    void Start();
    void Stop();
    // Ends the run and starts the next one `seconds` of wall-clock time later.
    void Restart(double seconds);

    void StepSeconds(double seconds) { engine->StepSeconds(seconds); }
    void StepFrames(int frames) { engine->StepFrames(frames); }
    double Now() const { return engine->Time().PreciseTime(); }
    // Moves the wall clock of this run and of the runs after it to `unixTime` now.
    void SetUnixTime(std::int64_t unixTime);
    // The app goes to the background and comes back.
    void PauseAndResume();
    // Steps until the test screen shows a full-screen ad (at most `seconds`).
    bool AwaitFullScreen(double seconds = 5);
    // Steps until a rewarded ad of either network is loaded (at most `seconds`).
    bool AwaitRewardLoaded(double seconds = 5);
    Status Act(const char* action) { return testScreen->Act(action); }

    AdsTestOptions options;
    TestScreen screen;
    RecordingOfflineBanners offline;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<PlatformInfo> platform;
    std::unique_ptr<DesktopKorvelAds> display;
    std::unique_ptr<DesktopVidoraAds> video;
    std::unique_ptr<Engine> engine;
    AdsController* ads = nullptr;
    VidoraRewarded* rewarded = nullptr;
    VidoraInterstitial* interstitial = nullptr;
    TestAdScreen* testScreen = nullptr;
    GDPR* gdpr = nullptr;
    SceneObject* consentPanel = nullptr;
    SceneObject* agePanel = nullptr;
    PostSplashController* splash = nullptr;
    Rater* rater = nullptr;
    SceneObject* ratePanel = nullptr;
    // The ages the consent component passed on, in order.
    std::vector<int> ages;
    SceneObject* menuPanel = nullptr;
    SceneObject* canvas = nullptr;
    int layoutUpdates = 0;

  private:
    std::filesystem::path root;
    std::optional<DataDirectory> data;
    std::int64_t unixStart = kUnixStart;
};
