#include "ads/PostSplashController.h"

#include "ads/AdsController.h"

#include "platform/ads/KorvelAds.h"
#include "platform/ads/KorvelInterstitial.h"
#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <limits>
#include <string>

PostSplashController::PostSplashController() = default;
PostSplashController::~PostSplashController() = default;

void PostSplashController::Start() {
    Invoke("Init", kInitDelay, [this] { Init(); });
    PreferenceStore& store = GetEngine().Preferences();
    launchNumber = NextLaunchNumber(store.GetLong(kLaunchNumberKey, 0));
    store.SetInt(kLaunchNumberKey, launchNumber);
}

// A count below zero or beyond 32 bits is damaged and starts again; the largest one stays put
// rather than wrapping around.
std::int32_t PostSplashController::NextLaunchNumber(std::int64_t stored) {
    constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    if (stored < 0 || stored > largest) {
        Log::Warning("The stored \"launchNumber\" " + std::to_string(stored) +
                     " is out of range: launches are counted from 1 again");
        return 1;
    }
    return stored == largest ? largest : static_cast<std::int32_t>(stored) + 1;
}

void PostSplashController::Init() {
    if (launchNumber % 2 != 0) {
        return;
    }
    ads = true;
    if (ConsentSettled()) {
        RequestInterstitial();
    }
}

bool PostSplashController::ConsentSettled() const {
    if (consentSettled) {
        return consentSettled();
    }
    return AdsController::i && AdsController::i->StartedAds();
}

// Consent answered after Init: the launch interstitial is asked for now, not before.
void PostSplashController::Update() {
    if (ads && !interstitial && OnPhone() && ConsentSettled()) {
        RequestInterstitial();
    }
}

bool PostSplashController::OnPhone() const {
    const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>();
    return platform && (platform->IsAndroid() || platform->IsIos());
}

void PostSplashController::RequestInterstitial() {
    if (!OnPhone()) {
        return;
    }
    KorvelAds* display = GetEngine().FindService<KorvelAds>();
    if (!display) {
        return;
    }
    if (!interstitial) {
        interstitial = display->CreateInterstitial(ANDROIDinterstitialId);
    }
    KorvelAdRequest::Builder builder;
    // Asked only once consent is settled, so the stored answer is the user's.
    if (GetEngine().Preferences().GetInt("NPA", -1) == 1) {
        builder.AddExtra("npa", "1");
    }
    interstitial->LoadAd(builder.Build());
}

void PostSplashController::OnApplicationPause(bool paused) {
    // While the consent question is open nothing covers it; the turn waits for a later resume.
    if (paused || !ads || GetEngine().Time().PreciseTime() <= kResumeAfter || !ConsentSettled()) {
        return;
    }
    if (LoadingScreen) {
        LoadingScreen->SetActive(true);
    }
    Invoke("ShowInterstitial", kLoadingTime, [this] { ShowInterstitial(); });
}

void PostSplashController::ShowInterstitial() {
    ads = false;
    if (LoadingScreen) {
        LoadingScreen->SetActive(false);
    }
    if (!OnPhone() || !interstitial) {
        return;
    }
    if (interstitial->IsLoaded()) {
        interstitial->Show();
    } else if (fallbackInterstitial) {
        fallbackInterstitial();
    } else if (AdsController::i) {
        AdsController::i->ShowInterstitial();
    }
    RequestInterstitial();
}
