#pragma once
// The desktop test network's ad objects: a banner view, an interstitial and a rewarded video. Each
// answers through the network's queue, so its notices come on later frames.

#include "platform/ads/KorvelAds.h"
#include "platform/ads/desktop/TestAdScreen.h"

#include <string>

class DesktopKorvelAds;

class DesktopKorvelBanner : public KorvelBannerView {
  public:
    DesktopKorvelBanner(DesktopKorvelAds& network, std::string unitId, KorvelAdPosition position);
    ~DesktopKorvelBanner() override;

    void LoadAd(const KorvelAdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    float GetHeightInPixels() const override;

    // The network's frame: refreshes a loaded banner every minute.
    void Tick(double now);
    // Draws or hides the banner on the test screen as its state says.
    void UpdateScreen();

  private:
    void Load();
    DesktopKorvelAds& network;
    std::string unitId;
    KorvelAdPosition position;
    bool loaded = false;
    bool hidden = false;
    bool destroyed = false;
    double nextRefresh = 0;
};

class DesktopKorvelInterstitial : public KorvelInterstitial, public TestFullScreenAd {
  public:
    DesktopKorvelInterstitial(DesktopKorvelAds& network, std::string unitId);
    ~DesktopKorvelInterstitial() override;

    void LoadAd(const KorvelAdRequest& request) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    void Complete() override { Close(); }
    void Skip() override {}
    void Close() override;
    void Tap() override;
    bool CanSkip() const override { return false; }
    bool CanClose() const override { return true; }

  private:
    DesktopKorvelAds& network;
    std::string unitId;
    bool loaded = false;
};

class DesktopKorvelRewarded : public KorvelRewardedAd, public TestFullScreenAd {
  public:
    DesktopKorvelRewarded(DesktopKorvelAds& network, std::string unitId);
    ~DesktopKorvelRewarded() override;

    void LoadAd(const KorvelAdRequest& request) override;
    bool IsLoaded() const override { return loaded; }
    void Show() override;

    void Complete() override;
    void Skip() override;
    void Close() override;
    void Tap() override {}
    bool CanSkip() const override { return showing && !rewarded; }
    bool CanClose() const override { return showing && rewarded; }
    void Tick(double now) override;

  private:
    void FailShow(const std::string& message);
    void GrantReward();
    void Finish();

    DesktopKorvelAds& network;
    std::string unitId;
    bool loaded = false;
    bool showing = false;
    bool rewarded = false;
    double endTime = 0;
    int secondsShown = -1;
};
