#include "ads/AdsController.h"

#include "ads/OfflineBanners.h"
#include "ads/VidoraInterstitial.h"
#include "ads/VidoraRewarded.h"

#include "platform/ads/VidoraAds.h"
#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/PreferenceStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

#include <cmath>

// Sections: creation and the single instance; requests and StartAds; the banner area (height,
// show and hide, the hand-over, rotation); rewarded ads and the cool-down; interstitials; the video
// network's initialisation.

AdsController* AdsController::i = nullptr;

namespace {

constexpr const char* kNpaKey = "NPA";
constexpr const char* kLastRewardedKey = "LastRewardedTime";
constexpr float kHideOfflineDelay = 3.2f;
constexpr float kShowOnlineDelay = 4.0f;
constexpr float kInitRetrySeconds = 1;

} // namespace

// ---- Creation and the single instance ----

void AdsController::Awake() {
    if (i) {
        Log::Error("Too many ads");
    }
    i = this;
    if (OfflineAds) {
        OfflineAds->SetUserAge(static_cast<int>(kOfflineAgeForAll));
    }
    Engine& engine = GetEngine();
    platform = engine.FindService<PlatformInfo>();
    display = engine.FindService<KorvelAds>();
    video = engine.FindService<VidoraAds>();
    // Off the phones nothing of the display network is made, so nothing of it can be asked.
    if (display && OnPhone()) {
        rewardBasedVideo = display->CreateRewardedAd(settings.KORVEL_ANDROIDrewardId);
    }
}

void AdsController::OnEnable() {
    if (!rewardBasedVideo || subscribed) {
        return;
    }
    KorvelRewardedAd& ad = *rewardBasedVideo;
    rewardedSubscriptions[0] = ad.OnAdLoaded.Subscribe([this] { HandleRewardBasedVideoLoaded(); });
    rewardedSubscriptions[1] =
        ad.OnAdFailedToLoad.Subscribe([this](const std::string&) { HandleRewardBasedVideoFailedToLoad(); });
    rewardedSubscriptions[2] = ad.OnAdOpening.Subscribe([this] { HandleRewardBasedVideoOpened(); });
    rewardedSubscriptions[3] =
        ad.OnAdFailedToShow.Subscribe([this](const std::string&) { HandleRewardBasedVideoFailedToShow(); });
    rewardedSubscriptions[4] =
        ad.OnUserEarnedReward.Subscribe([this](const KorvelReward&) { HandleRewardBasedVideoRewarded(); });
    rewardedSubscriptions[5] = ad.OnAdClosed.Subscribe([this] { HandleRewardBasedVideoClosed(); });
    subscribed = true;
}

void AdsController::OnDisable() {
    if (!rewardBasedVideo || !subscribed) {
        return;
    }
    KorvelRewardedAd& ad = *rewardBasedVideo;
    ad.OnAdLoaded.Unsubscribe(rewardedSubscriptions[0]);
    ad.OnAdFailedToLoad.Unsubscribe(rewardedSubscriptions[1]);
    ad.OnAdOpening.Unsubscribe(rewardedSubscriptions[2]);
    ad.OnAdFailedToShow.Unsubscribe(rewardedSubscriptions[3]);
    ad.OnUserEarnedReward.Unsubscribe(rewardedSubscriptions[4]);
    ad.OnAdClosed.Unsubscribe(rewardedSubscriptions[5]);
    subscribed = false;
}

void AdsController::OnDestroy() {
    if (i == this) {
        i = nullptr;
    }
    if (bannerView) {
        bannerView->Destroy();
    }
    if (video) {
        video->RemoveListener(static_cast<VidoraInitializationListener*>(this));
    }
}

bool AdsController::OnPhone() const {
    return platform && (platform->IsAndroid() || platform->IsIos());
}

bool AdsController::MenuOpen() const {
    return MenuPanel && MenuPanel->ActiveInHierarchy();
}

bool AdsController::Landscape() const {
    const Screen* screen = GetEngine().FindService<Screen>();
    return screen && screen->Width() > screen->Height();
}

KorvelAdPosition AdsController::BannerPosition() const {
    if (!Landscape()) {
        return KorvelAdPosition::Bottom;
    }
    return rightToLeft ? KorvelAdPosition::BottomRight : KorvelAdPosition::BottomLeft;
}

float AdsController::Now() const {
    return GetEngine().Time().TimeSinceStart();
}

std::int64_t AdsController::UnixTime() const {
    return GetEngine().Time().UnixSeconds64();
}

// ---- Requests and StartAds ----

KorvelAdRequest AdsController::BuildRequest() const {
    KorvelAdRequest::Builder builder;
    if (GetEngine().Preferences().GetInt(kNpaKey, -1) == 1) {
        builder.AddExtra("npa", "1");
    }
    return builder.Build();
}

void AdsController::StartAds() {
    startAds = true;
    if (OnPhone()) {
        RequestBanner(BannerPosition());
        RequestInterstitial();
        lastRewardedTime = StoredRewardTime();
        RequestRewardBasedVideo();
    }
    InitVidoraAds();
}

void AdsController::RequestBanner(KorvelAdPosition position) {
    if (useOfflineAds) {
        ShowOfflineBanner();
    }
    if (!OnPhone() || !display) {
        return;
    }
    if (!bannerView) {
        bannerView =
            display->CreateBannerView(settings.KORVEL_ANDROIDbannerId, KorvelAdSize::SmartBanner, position);
        bannerView->OnAdFailedToLoad.Subscribe([this](const std::string&) { HandleOnAdFailedToLoad(); });
        bannerView->OnAdOpening.Subscribe([this] { HandleOnAdOpening(); });
        bannerView->OnAdLoaded.Subscribe([this] { HandleOnAdLoaded(); });
    }
    bannerView->LoadAd(BuildRequest());
}

void AdsController::RequestInterstitial() {
    if (!OnPhone() || !display) {
        return;
    }
    if (!interstitial) {
        interstitial = display->CreateInterstitial(settings.KORVEL_ANDROIDinterstitialId);
    }
    interstitial->LoadAd(BuildRequest());
}

void AdsController::RequestRewardBasedVideo() {
    if (rewardBasedVideo) {
        rewardBasedVideo->LoadAd(BuildRequest());
    }
}

// ---- The banner area ----

int AdsController::CalculateBannerHeight(int screenHeight, float dpi) {
    // Halves go to the even neighbour (2.5 gives 2). A density below one would make no banner at
    // all, so it counts as one.
    const int d = std::max(1, static_cast<int>(std::nearbyint(dpi / 160.0f)));
    const int base = screenHeight <= 400 * d ? 32 * d : screenHeight <= 720 * d ? 50 * d : 90 * d;
    return static_cast<int>(static_cast<float>(base) * 1.1f);
}

int AdsController::CalculateBannerHeight() const {
    const Screen* screen = GetEngine().FindService<Screen>();
    return screen ? CalculateBannerHeight(screen->Height(), screen->Dpi()) : 0;
}

float AdsController::GetBannerHeight() const {
    if (!bannerView || useOfflineAds) {
        return static_cast<float>(CalculateBannerHeight());
    }
    return bannerView->GetHeightInPixels();
}

void AdsController::ShowOfflineBanner() {
    if (!OfflineAds) {
        return;
    }
    const float scale = Canvas ? Canvas->Layout().localScale().y : 1;
    const int height =
        static_cast<int>(static_cast<float>(CalculateBannerHeight()) / (scale > 0 ? scale : 1));
    const KorvelAdPosition position = BannerPosition();
    OfflineAds->ShowBanner(height, position == KorvelAdPosition::BottomLeft    ? AdPosition::BottomLeft
                                   : position == KorvelAdPosition::BottomRight ? AdPosition::BottomRight
                                                                               : AdPosition::Bottom);
}

void AdsController::HideOfflineBanner() {
    if (OfflineAds) {
        OfflineAds->HideBanner();
    }
}

void AdsController::ShowBanner() {
    if (useOfflineAds) {
        ShowOfflineBanner();
    } else if (OnPhone() && bannerView) {
        bannerView->Show();
    }
}

void AdsController::HideBanner() {
    if (useOfflineAds) {
        HideOfflineBanner();
    } else if (OnPhone() && bannerView) {
        bannerView->Hide();
    }
}

void AdsController::HandleOnAdLoaded() {
    useOfflineAds = false;
    HideOfflineBanner();
    const float now = Now();
    if (hideOfflineAdsTime > now) {
        offlineHided = false;
        onlineShowed = false;
        hideOfflineAdsTime = now + kHideOfflineDelay;
        startShowAdsTime = now + kShowOnlineDelay;
        bannerView->Hide();
    }
    if (UpdateOffsetMin) {
        UpdateOffsetMin();
    }
    if (MenuOpen()) {
        HideBanner();
    }
}

void AdsController::HandleOnAdFailedToLoad() {
    if (bannerView) {
        bannerView->Hide();
    }
    useOfflineAds = true;
    ShowOfflineBanner();
}

void AdsController::HandleOnAdOpening() {
    if (MenuOpen()) {
        HideBanner();
    }
}

void AdsController::LateUpdate() {
    if (!startAds) {
        return;
    }
    const float now = Now();
    if (now >= hideOfflineAdsTime && !offlineHided) {
        offlineHided = true;
        HideOfflineBanner();
    }
    if (now >= startShowAdsTime && !onlineShowed && bannerView) {
        onlineShowed = true;
        if (!MenuOpen()) {
            bannerView->Show();
        }
    }
}

void AdsController::OnRotate() {
    if (!startAds) {
        return;
    }
    if (bannerView) {
        bannerView->Hide();
        bannerView->Destroy();
        bannerView.reset();
    }
    useOfflineAds = true;
    hideOfflineAdsTime = std::numeric_limits<float>::max();
    startShowAdsTime = std::numeric_limits<float>::max();
    RequestBanner(BannerPosition());
    if (MenuOpen()) {
        HideBanner();
    }
}

// ---- Rewarded ads and the cool-down ----

// Written as a difference from now: no stored time can overflow it.
void AdsController::Update() {
    startUnlockTimer = lastRewardedTime > UnixTime() - kRewardCoolDown;
}

// A reward before 1970 or more than a cool-down ahead of the clock is a damaged value: it is taken
// as no reward at all, so that no cool-down runs for ever.
std::int64_t AdsController::StoredRewardTime() const {
    const std::int64_t stored = GetEngine().Preferences().GetLong(kLastRewardedKey, 0);
    const std::int64_t now = UnixTime();
    if (stored < 0 || stored > now + kRewardCoolDown) {
        Log::Warning(std::string("The stored \"") + kLastRewardedKey + "\" " + std::to_string(stored) +
                     " is not a time of a past reward: it is taken as none");
        return 0;
    }
    return stored;
}

bool AdsController::IsRewardLoaded() const {
    return (rewardBasedVideo && rewardBasedVideo->IsLoaded()) ||
           (vidoraRewarded && vidoraRewarded->IsLoaded());
}

void AdsController::ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded) {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        onRewarded.Add(std::move(rewarded));
        onFailRewarded.Add(std::move(failRewarded));
        rewardBasedVideo->Show();
    } else if (vidoraRewarded && vidoraRewarded->IsLoaded()) {
        vidoraRewarded->ShowAd(std::move(rewarded), std::move(failRewarded));
    }
}

void AdsController::HandleRewardBasedVideoOpened() {
    RewardReceived = false;
}

void AdsController::HandleRewardBasedVideoRewarded() {
    RewardReceived = true;
    // Taken out before they run: a callback may start the next rewarded show.
    CallbackList rewarded = std::move(onRewarded);
    onRewarded.RemoveAllListeners();
    onFailRewarded.RemoveAllListeners();
    rewarded.Invoke();
    lastRewardedTime = UnixTime();
    GetEngine().Preferences().SetLong(kLastRewardedKey, lastRewardedTime);
    RequestRewardBasedVideo();
}

void AdsController::HandleRewardBasedVideoClosed() {
    CallbackList failed = std::move(onFailRewarded);
    onRewarded.RemoveAllListeners();
    onFailRewarded.RemoveAllListeners();
    if (!RewardReceived) {
        failed.Invoke();
    }
    RequestRewardBasedVideo();
}

void AdsController::HandleRewardBasedVideoLoaded() {
    startUnlockTimer = true; // the next frame computes it again
}

void AdsController::HandleRewardBasedVideoFailedToLoad() {
    // Ignored: IsRewardLoaded then rests on the video network.
}

void AdsController::HandleRewardBasedVideoFailedToShow() {
    // The caller was promised one of its callbacks: an ad that could not be shown granted nothing.
    CallbackList failed = std::move(onFailRewarded);
    onRewarded.RemoveAllListeners();
    onFailRewarded.RemoveAllListeners();
    failed.Invoke();
}

// ---- Interstitials ----

bool AdsController::ShowInterstitial() {
    if (!OnPhone()) {
        Log::Info("Interstitial not shown: no display network on this platform");
        return false;
    }
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        RequestInterstitial();
        return true;
    }
    if (vidoraInterstitial && vidoraInterstitial->IsLoaded()) {
        vidoraInterstitial->ShowAd();
        return true;
    }
    Log::Info("Interstitial not shown: none is loaded");
    return false;
}

// ---- The video network ----

void AdsController::InitVidoraAds() {
    _gameId = platform && platform->IsIos() ? settings._iOSGameId : settings._androidGameId;
    if (video) {
        video->Initialize(_gameId, settings._testMode, this);
    }
}

void AdsController::OnInitializationComplete() {
    const bool refused = GetEngine().Preferences().GetInt(kNpaKey, -1) == 1;
    VidoraMetaData user("user"), gdpr("gdpr"), privacy("privacy");
    user.Set("nonbehavioral", refused ? "true" : "false");
    gdpr.Set("consent", refused ? "false" : "true");
    privacy.Set("consent", refused ? "false" : "true");
    video->SetMetaData(user);
    video->SetMetaData(gdpr);
    video->SetMetaData(privacy);
    if (vidoraRewarded) {
        vidoraRewarded->LoadAd();
    }
    if (vidoraInterstitial) {
        vidoraInterstitial->LoadAd();
    }
}

void AdsController::OnInitializationFailed(VidoraInitializationError error, const std::string& message) {
    Log::Error("Error Init Vidora Ads: " + std::string(VidoraName(error)) + " - " + message);
    Invoke("InitVidoraAds", kInitRetrySeconds, [this] { InitVidoraAds(); });
}
