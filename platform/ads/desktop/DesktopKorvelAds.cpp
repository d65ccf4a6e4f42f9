/*
 * Runs a pretend ad network on the frame clock. The factory methods make ad objects that keep a
 * reference to this network, so it must outlive them. Those objects ask it whether a load fills,
 * post their answers to its queue and draw on the attached screen. Tick moves it all along:
 * without it no answer arrives and no banner refreshes.
 */
#include "platform/ads/desktop/DesktopKorvelAds.h"

#include "platform/ads/desktop/DesktopKorvelObjects.h"
#include "platform/ads/desktop/TestAdScreen.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Screen.h"

#include <algorithm>

DesktopKorvelAds::DesktopKorvelAds(DisplayAdsMode mode, std::uint32_t seed) : mode(mode), random(seed) {
    Log::Info("Display ads: the desktop test network (" + std::string(ModeName(mode)) + ")");
}

std::unique_ptr<KorvelBannerView> DesktopKorvelAds::CreateBannerView(const std::string& unitId, KorvelAdSize,
                                                                     KorvelAdPosition position) {
    ++objectsMade;
    return std::make_unique<DesktopKorvelBanner>(*this, unitId, position);
}

std::unique_ptr<KorvelInterstitial> DesktopKorvelAds::CreateInterstitial(const std::string& unitId) {
    ++objectsMade;
    return std::make_unique<DesktopKorvelInterstitial>(*this, unitId);
}

std::unique_ptr<KorvelRewardedAd> DesktopKorvelAds::CreateRewardedAd(const std::string& unitId) {
    ++objectsMade;
    return std::make_unique<DesktopKorvelRewarded>(*this, unitId);
}

DesktopKorvelAds::~DesktopKorvelAds() {
    if (screen) {
        screen->RemoveNetwork(*this);
    }
}

void DesktopKorvelAds::Attach(TestAdScreen* value) {
    screen = value;
    if (screen) {
        for (DesktopKorvelBanner* banner : banners) {
            banner->UpdateScreen();
        }
    }
}

void DesktopKorvelAds::Tick(double time) {
    now = time;
    // Answers go out before the banners are ticked, so a refresh time set by an answer is in place
    // when its banner checks it.
    queue.Deliver(now);
    for (std::size_t i = 0; i < banners.size(); ++i) {
        banners[i]->Tick(now);
    }
}

void DesktopKorvelAds::Record(const char* kind, const std::string& unitId, const KorvelAdRequest& request) {
    requests.push_back({kind, unitId, request});
}

bool DesktopKorvelAds::NextLoadFills() {
    switch (mode) {
    case DisplayAdsMode::NoFill:
        return false;
    case DisplayAdsMode::Flaky:
        return random.Range(0, 2) == 0;
    case DisplayAdsMode::Fill:
    // FailShow fills here because the interstitial and the rewarded video test that mode in Show.
    case DisplayAdsMode::FailShow:
        return true;
    }
    return true;
}

float DesktopKorvelAds::SmartBannerHeight() const {
    // The smart banner's height classes: up to 400 density-independent pixels of screen height,
    // then up to 720, then taller screens.
    const ::Screen* device = screen ? screen->GetEngine().FindService<::Screen>() : nullptr;
    if (!device || device->Height() <= 0) {
        return 50;
    }
    // 160 dpi counts as density 1. A screen 1080 pixels high at 320 dpi has density 2 and 540 dp
    // of height, so the banner is 50 dp, or 100 pixels.
    const float density = device->Dpi() > 0 ? device->Dpi() / 160 : 1;
    const float heightDp = static_cast<float>(device->Height()) / density;
    const float dp = heightDp <= 400 ? 32 : heightDp <= 720 ? 50 : 90;
    return dp * density;
}

void DesktopKorvelAds::Register(DesktopKorvelBanner& banner) {
    banners.push_back(&banner);
}

void DesktopKorvelAds::Unregister(DesktopKorvelBanner& banner) {
    std::erase(banners, &banner);
    // Queued answers hold the banner's address, so they must go before the banner does.
    queue.Forget(&banner);
}
