#pragma once
// AdsController: the one place through which the app reaches advertising, as the single instance
// AdsController::i. It drives the display network (bottom banner, interstitial, rewarded video) and
// the video network (through its two units), hands the banner area between the network banner and
// the offline banners, keeps the banner's height for the editor's layout, and runs the 60-second
// cool-down after each display-network reward. Nothing is requested before StartAds.
//
// The banner area (a rotation is OnRotate; loaded and failed are the banner view's notices):
//   Idle       nothing shown             creation → StartAds
//   Waiting    nothing                   StartAds → loaded: Hand-over; failed: Offline
//   Offline    the offline banner        failed, rotation → loaded
//   Hand-over  both hidden               the first load after start or a rotation → startShowAdsTime
//   Online     the network banner        startShowAdsTime → failed, rotation
// A load that finds the hand-over times passed (a refresh) only gives the area back to the network
// banner's current visibility. While the menu panel is active every step keeps the banner hidden.

#include "ads/AdsSettings.h"
#include "ads/CallbackList.h"
#include "platform/ads/KorvelAds.h"
#include "platform/ads/VidoraListeners.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class OfflineBanners;
class PlatformInfo;
class SceneObject;
class VidoraAds;
class VidoraInterstitial;
class VidoraRewarded;

class AdsController : public Component, public VidoraInitializationListener {
  public:
    // The live controller: set when one awakes, cleared when that one is destroyed. Callers skip
    // advertising while it is null.
    static AdsController* i;

    // The cool-down after a display-network reward, in seconds of wall-clock time.
    static constexpr std::int64_t kRewardCoolDown = 60;
    static constexpr float kOfflineAgeForAll = 1890;

    // Scene references, set when the scene is assembled.
    SceneObject* Canvas = nullptr;         // its vertical scale turns pixels into canvas units
    std::function<void()> UpdateOffsetMin; // the editor lays itself out above the banner again
    SceneObject* MenuPanel = nullptr;      // while it is active, banners stay hidden
    VidoraInterstitial* vidoraInterstitial = nullptr;
    VidoraRewarded* vidoraRewarded = nullptr;
    OfflineBanners* OfflineAds = nullptr;
    // A right-to-left interface: lying, the tab view and so the banner under it stand at the right.
    bool rightToLeft = false;
    AdsSettings settings;

    // Shows an interstitial when one is loaded (display network first); returns whether one was shown.
    bool ShowInterstitial();
    // Whether a rewarded video is ready to show on either network.
    bool IsRewardLoaded() const;
    // Shows a rewarded video; later exactly one of the two callbacks runs. Does nothing (and runs
    // neither) when nothing is loaded.
    void ShowRewarded(std::function<void()> rewarded, std::function<void()> failRewarded);
    // Whether the cool-down after the last display-network reward runs, and when that reward was
    // granted (Unix seconds, 64-bit).
    bool IsUnlockTimerStarted() const { return startUnlockTimer; }
    long long LastRewardTime() const { return lastRewardedTime; }
    // The bottom banner while the menu closes and opens.
    void ShowBanner();
    void HideBanner();
    // Consent is settled: the ad networks may be asked for ads from now on (again on each answer).
    void StartAds();
    // The screen size changed: the banner is re-made for the new width, the offline banner covers.
    void OnRotate();
    // The height in screen pixels of the banner area at the bottom of the screen.
    float GetBannerHeight() const;
    // The banner area's height class in screen pixels.
    int CalculateBannerHeight() const;
    static int CalculateBannerHeight(int screenHeight, float dpi);
    void RequestBanner(KorvelAdPosition position);
    void RequestInterstitial();
    void RequestRewardBasedVideo();
    void InitVidoraAds();

    void OnInitializationComplete() override;
    void OnInitializationFailed(VidoraInitializationError error, const std::string& message) override;

    // State, for the scene and tests.
    bool StartedAds() const { return startAds; }
    bool UsesOfflineAds() const { return useOfflineAds; }
    KorvelBannerView* Banner() const { return bannerView.get(); }
    KorvelRewardedAd* RewardBasedVideo() const { return rewardBasedVideo.get(); }
    KorvelInterstitial* Interstitial() const { return interstitial.get(); }

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    bool OnPhone() const;
    bool MenuOpen() const;
    bool Landscape() const;
    // Under the tab view: bottom-centre upright; lying, flush with the side the tab view stands on.
    KorvelAdPosition BannerPosition() const;
    KorvelAdRequest BuildRequest() const;
    std::int64_t UnixTime() const;
    std::int64_t StoredRewardTime() const;
    float Now() const;
    void ShowOfflineBanner();
    void HideOfflineBanner();

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad();
    void HandleOnAdOpening();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoFailedToShow();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();

    KorvelAds* display = nullptr;
    VidoraAds* video = nullptr;
    const PlatformInfo* platform = nullptr;

    bool startAds = false;
    CallbackList onRewarded;
    CallbackList onFailRewarded;
    std::string _gameId;
    std::unique_ptr<KorvelRewardedAd> rewardBasedVideo;
    bool RewardReceived = false;
    std::int64_t lastRewardedTime = 0;
    bool startUnlockTimer = false;
    std::unique_ptr<KorvelInterstitial> interstitial;
    std::unique_ptr<KorvelBannerView> bannerView;
    bool useOfflineAds = false;
    float hideOfflineAdsTime = std::numeric_limits<float>::max();
    float startShowAdsTime = std::numeric_limits<float>::max();
    bool offlineHided = false;
    bool onlineShowed = false;
    // The six subscriptions to the rewarded ad while enabled.
    int rewardedSubscriptions[6] = {};
    bool subscribed = false;
};
