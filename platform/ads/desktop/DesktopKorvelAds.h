#pragma once
// DesktopKorvelAds: the desktop test network behind the display ad SDK, as real SDKs offer test ads.
//   Implemented: banners, interstitials and rewarded videos that load after a short latency on the
//   frame clock (or fail, as the mode says), draw on the TestAdScreen labelled as test ads, and
//   answer with the SDK's notices on later frames; banners refresh themselves every minute.
//   Missing: real ads, networking, revenue, consent forms; requests are recorded, not sent.

#include "platform/ads/KorvelAds.h"
#include "platform/ads/desktop/TestAdModes.h"
#include "platform/ads/desktop/TestAdNetwork.h"
#include "platform/ads/desktop/TestAdQueue.h"
#include "platform/base/Random.h"

#include <cstdint>
#include <string>
#include <vector>

class DesktopKorvelBanner;

class DesktopKorvelAds : public KorvelAds, public TestAdNetwork {
  public:
    static constexpr double kLoadLatency = 0.5;
    static constexpr double kRefreshSeconds = 60;
    static constexpr double kVideoSeconds = 5;

    // One request as the network saw it: which kind of ad, its unit and its extras.
    struct Request {
        std::string kind; // "banner", "interstitial", "rewarded"
        std::string unitId;
        KorvelAdRequest request;
    };

    DesktopKorvelAds(DisplayAdsMode mode, std::uint32_t seed);
    ~DesktopKorvelAds() override;
    DesktopKorvelAds(const DesktopKorvelAds&) = delete;
    DesktopKorvelAds& operator=(const DesktopKorvelAds&) = delete;

    std::unique_ptr<KorvelBannerView> CreateBannerView(const std::string& unitId, KorvelAdSize size,
                                                       KorvelAdPosition position) override;
    std::unique_ptr<KorvelInterstitial> CreateInterstitial(const std::string& unitId) override;
    std::unique_ptr<KorvelRewardedAd> CreateRewardedAd(const std::string& unitId) override;

    void Attach(TestAdScreen* screen) override;
    void Tick(double now) override;

    DisplayAdsMode Mode() const { return mode; }
    const std::vector<Request>& Requests() const { return requests; }
    // Objects made so far (banner views, interstitials, rewarded ads).
    int ObjectsMade() const { return objectsMade; }

    // For the network's own ad objects.
    TestAdQueue& Queue() { return queue; }
    double Now() const { return now; }
    TestAdScreen* Screen() const { return screen; }
    void Record(const char* kind, const std::string& unitId, const KorvelAdRequest& request);
    // Whether the load just asked for fills, as the mode says.
    bool NextLoadFills();
    // The smart banner's height on the current screen, in pixels.
    float SmartBannerHeight() const;
    void Register(DesktopKorvelBanner& banner);
    void Unregister(DesktopKorvelBanner& banner);

  private:
    DisplayAdsMode mode;
    Random random;
    TestAdQueue queue;
    TestAdScreen* screen = nullptr;
    double now = 0;
    std::vector<Request> requests;
    std::vector<DesktopKorvelBanner*> banners;
    int objectsMade = 0;
};
