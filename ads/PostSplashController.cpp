#include "ads/PostSplashController.h"

#include "ads/AdsController.h"

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/SceneObject.h"
#include "platform/ads/KorvelAds.h"
#include "platform/ads/KorvelInterstitial.h"
#include "platform/driver/PlatformInfo.h"

PostSplashController::PostSplashController() = default;
PostSplashController::~PostSplashController() = default;

void PostSplashController::Start() {
    Invoke("Init", kInitDelay, [this] { Init(); });
    PreferenceStore& store = GetEngine().Preferences();
    launchNumber = store.GetInt(kLaunchNumberKey, 0) + 1;
    store.SetInt(kLaunchNumberKey, launchNumber);
}

void PostSplashController::Init() {
    if (launchNumber % 2 != 0) {
        return;
    }
    ads = true;
    RequestInterstitial();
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
    // Not waiting for the consent answer: only a stored refusal asks for non-personalised ads.
    if (GetEngine().Preferences().GetInt("NPA", -1) == 1) {
        builder.AddExtra("npa", "1");
    }
    interstitial->LoadAd(builder.Build());
}

void PostSplashController::OnApplicationPause(bool paused) {
    if (paused || !ads || GetEngine().Time().PreciseTime() <= kResumeAfter) {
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
