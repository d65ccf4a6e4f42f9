#include "ads/tests/AdsTestScene.h"

#include "platform/base/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

int RecordingOfflineBanners::Count(const std::string& op) const {
    int n = 0;
    for (const Call& call : calls) {
        n += call.op == op;
    }
    return n;
}

AdsTestScene::AdsTestScene(AdsTestOptions options) : options(options) {
    Log::SetQuiet(true);
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root = std::filesystem::temp_directory_path() /
           ("am_ads_" + std::string(test ? test->name() : "scene") + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    Result<DataDirectory> directory = DataDirectory::Open(root.string());
    EXPECT_TRUE(directory.ok());
    data.emplace(*directory);
    PreferenceStore store(*data);
    if (options.npa) {
        store.SetInt("NPA", *options.npa);
    }
    for (const auto& [key, value] : options.stored) {
        store.SetLong(key, value);
    }
}

AdsTestScene::~AdsTestScene() {
    Stop();
    std::filesystem::remove_all(root);
    Log::SetQuiet(false);
}

void AdsTestScene::Start() {
    preferences = std::make_unique<PreferenceStore>(*data);
    platform = std::make_unique<PlatformInfo>(options.platform, "English", options.region, false);
    display = std::make_unique<DesktopKorvelAds>(options.display, 7);
    video = std::make_unique<DesktopVidoraAds>(options.video, 7);
    engine = std::make_unique<Engine>(Clock::Virtual(1.0 / 60.0));
    engine->Time().SetUnixStart(unixStart);
    engine->SetPreferences(preferences.get());
    engine->SetDataDirectory(&*data);
    engine->SetScreen(&screen);
    engine->Provide(platform.get());
    engine->Provide<KorvelAds>(display.get());
    engine->Provide<VidoraAds>(video.get());

    testScreen = &TestAdScreen::Build(engine->Root(), TestAdStyle{});
    testScreen->AddNetwork(*display);
    testScreen->AddNetwork(*video);
    canvas = &engine->CreateObject("Canvas");
    canvas->Layout().SetLocalScale({0.5f, 0.5f, 1});
    menuPanel = &engine->CreateObject("MenuPanel");
    menuPanel->SetActive(false);
    SceneObject& object = engine->CreateObject("Ads");
    rewarded = &object.AddComponent<VidoraRewarded>();
    interstitial = &object.AddComponent<VidoraInterstitial>();
    ads = &object.AddComponent<AdsController>();
    ads->Canvas = canvas;
    ads->MenuPanel = menuPanel;
    ads->vidoraRewarded = rewarded;
    ads->vidoraInterstitial = interstitial;
    ads->OfflineAds = &offline;
    ads->rightToLeft = options.rightToLeft;
    ads->UpdateOffsetMin = [this] { ++layoutUpdates; };
    if (options.consent) {
        consentPanel = &engine->CreateObject("ConsentPanel");
        consentPanel->SetActive(false);
        SceneObject& consent = engine->CreateObject("Consent");
        gdpr = &consent.AddComponent<GDPR>();
        gdpr->panel = consentPanel;
        agePanel = &engine->CreateObject("AgePanel");
        agePanel->SetActive(false);
        gdpr->agePanel = agePanel;
        gdpr->onAge = [this](int age) { ages.push_back(age); };
        ratePanel = &engine->CreateObject("RatePanel");
        ratePanel->SetActive(false);
        rater = &consent.AddComponent<Rater>();
        rater->panel = ratePanel;
        splash = &consent.AddComponent<PostSplashController>();
        splash->ANDROIDinterstitialId = "launch-unit";
    }
    engine->Step();
    if (options.startAds) {
        ads->StartAds();
    }
}

void AdsTestScene::Stop() {
    if (!engine) {
        return;
    }
    engine->Shutdown();
    engine.reset();
    video.reset();
    display.reset();
    preferences.reset(); // saves
    ads = nullptr;
    rewarded = nullptr;
    interstitial = nullptr;
    testScreen = nullptr;
    gdpr = nullptr;
    consentPanel = nullptr;
    agePanel = nullptr;
    splash = nullptr;
    rater = nullptr;
    ratePanel = nullptr;
    ages.clear();
}

void AdsTestScene::Restart(double seconds) {
    const double ran = engine ? engine->Time().PreciseTime() : 0;
    Stop();
    unixStart += static_cast<std::int64_t>(ran + seconds);
    Start();
}

void AdsTestScene::SetUnixTime(std::int64_t unixTime) {
    unixStart = unixTime - static_cast<std::int64_t>(Now());
    engine->Time().SetUnixStart(unixStart);
}

void AdsTestScene::PauseAndResume() {
    engine->SetPaused(true);
    engine->Step();
    engine->SetPaused(false);
    engine->Step();
}

bool AdsTestScene::AwaitFullScreen(double seconds) {
    const double until = Now() + seconds;
    while (!testScreen->Current() && Now() < until) {
        engine->Step();
    }
    return testScreen->Current() != nullptr;
}

bool AdsTestScene::AwaitRewardLoaded(double seconds) {
    const double until = Now() + seconds;
    while (!ads->IsRewardLoaded() && Now() < until) {
        engine->Step();
    }
    return ads->IsRewardLoaded();
}
