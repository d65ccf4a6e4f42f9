/*
 * Acts out the life of the test ads: a load is recorded, its outcome is drawn at once but answered
 * half a second later, and a show goes to the shared test screen. Notices are posted to the
 * network's queue with the ad object as owner, and the destructors withdraw what is still queued,
 * because the posted lambdas hold this. For the rewarded video, Tick counts down to the reward,
 * while Complete, Skip and Close all end in Finish, which queues the closing notice.
 */
#include "platform/ads/desktop/DesktopKorvelObjects.h"

#include "platform/ads/desktop/DesktopKorvelAds.h"
#include "platform/base/Log.h"

#include <cmath>

// ---- Banner view ----

DesktopKorvelBanner::DesktopKorvelBanner(DesktopKorvelAds& network, std::string unitId,
                                         KorvelAdPosition position)
    : network(network), unitId(std::move(unitId)), position(position) {
    network.Register(*this);
}

DesktopKorvelBanner::~DesktopKorvelBanner() {
    if (TestAdScreen* screen = network.Screen()) {
        screen->HideBanner(this);
    }
    network.Unregister(*this);
}

void DesktopKorvelBanner::LoadAd(const KorvelAdRequest& request) {
    if (destroyed) {
        return;
    }
    network.Record("banner", unitId, request);
    Load();
}

void DesktopKorvelBanner::Load() {
    const bool fills = network.NextLoadFills();
    network.Queue().Post(network.Now() + DesktopKorvelAds::kLoadLatency, this, [this, fills] {
        if (destroyed) {
            return;
        }
        // Set on failure too, so a banner that has loaded before stays up and tries again a minute
        // later. One that never loaded isn't retried, as Tick asks for loaded.
        nextRefresh = network.Now() + DesktopKorvelAds::kRefreshSeconds;
        if (!fills) {
            OnAdFailedToLoad.Raise("No fill from the test network");
            return;
        }
        loaded = true;
        UpdateScreen();
        OnAdLoaded.Raise();
    });
}

void DesktopKorvelBanner::Show() {
    hidden = false;
    UpdateScreen();
}

void DesktopKorvelBanner::Hide() {
    hidden = true;
    UpdateScreen();
}

void DesktopKorvelBanner::Destroy() {
    destroyed = true;
    network.Queue().Forget(this);
    UpdateScreen();
}

float DesktopKorvelBanner::GetHeightInPixels() const {
    return network.SmartBannerHeight();
}

void DesktopKorvelBanner::Tick(double now) {
    if (loaded && !destroyed && nextRefresh > 0 && now >= nextRefresh) {
        // Without this, each tick during the load latency would start another load. An answer at
        // 10.5 s sets the next refresh to 70.5 s; its answer at about 71 s then sets 131 s.
        nextRefresh = 0; // set again when the refresh answers
        Load();
    }
}

// Show, Hide, Destroy and a filled load set their flag and then come here, so a Hide made before
// the load answers still keeps the banner off the screen.
void DesktopKorvelBanner::UpdateScreen() {
    TestAdScreen* screen = network.Screen();
    if (!screen) {
        return;
    }
    if (loaded && !hidden && !destroyed) {
        const TestAdScreen::BannerEdge edge =
            position == KorvelAdPosition::BottomLeft    ? TestAdScreen::BannerEdge::Left
            : position == KorvelAdPosition::BottomRight ? TestAdScreen::BannerEdge::Right
                                                        : TestAdScreen::BannerEdge::Across;
        screen->ShowBanner(this, GetHeightInPixels(), edge, [this] {
            network.Queue().Post(network.Now(), this, [this] { OnAdOpening.Raise(); });
        });
    } else {
        screen->HideBanner(this);
    }
}

// ---- Interstitial ----

DesktopKorvelInterstitial::DesktopKorvelInterstitial(DesktopKorvelAds& network, std::string unitId)
    : network(network), unitId(std::move(unitId)) {}

DesktopKorvelInterstitial::~DesktopKorvelInterstitial() {
    if (TestAdScreen* screen = network.Screen()) {
        screen->Dismiss(*this);
    }
    network.Queue().Forget(this);
}

void DesktopKorvelInterstitial::LoadAd(const KorvelAdRequest& request) {
    network.Record("interstitial", unitId, request);
    const bool fills = network.NextLoadFills();
    // A load that doesn't fill leaves an ad loaded earlier ready to show.
    network.Queue().Post(network.Now() + DesktopKorvelAds::kLoadLatency, this,
                         [this, fills] { loaded = loaded || fills; });
}

void DesktopKorvelInterstitial::Show() {
    TestAdScreen* screen = network.Screen();
    if (!loaded) {
        Log::Info("Test interstitial not shown: none is loaded");
        return;
    }
    // The mode is tested before Open, so a refused show never takes the screen. Whichever test
    // fails, the loaded ad is used up.
    if (network.Mode() == DisplayAdsMode::FailShow || !screen ||
        !screen->Open(*this, "Test ad \xC2\xB7 interstitial")) {
        Log::Info("Test interstitial failed to show");
        loaded = false;
        return;
    }
    loaded = false;
    screen->SetCaption("Close it with the button above");
}

void DesktopKorvelInterstitial::Close() {
    if (TestAdScreen* screen = network.Screen()) {
        screen->Dismiss(*this);
    }
}

void DesktopKorvelInterstitial::Tap() {
    Log::Info("Test interstitial tapped");
}

// ---- Rewarded video ----

DesktopKorvelRewarded::DesktopKorvelRewarded(DesktopKorvelAds& network, std::string unitId)
    : network(network), unitId(std::move(unitId)) {}

DesktopKorvelRewarded::~DesktopKorvelRewarded() {
    if (TestAdScreen* screen = network.Screen()) {
        screen->Dismiss(*this);
    }
    network.Queue().Forget(this);
}

void DesktopKorvelRewarded::LoadAd(const KorvelAdRequest& request) {
    network.Record("rewarded", unitId, request);
    const bool fills = network.NextLoadFills();
    network.Queue().Post(network.Now() + DesktopKorvelAds::kLoadLatency, this, [this, fills] {
        if (!fills) {
            OnAdFailedToLoad.Raise("No fill from the test network");
            return;
        }
        loaded = true;
        OnAdLoaded.Raise();
    });
}

void DesktopKorvelRewarded::Show() {
    TestAdScreen* screen = network.Screen();
    if (!loaded) {
        FailShow("The ad is not loaded");
        return;
    }
    if (network.Mode() == DisplayAdsMode::FailShow) {
        loaded = false;
        FailShow("The test network refuses to show (failshow)");
        return;
    }
    // A show that can't get the screen leaves loaded set, so the same ad can be shown later,
    // unlike the refusal above.
    if (!screen || !screen->Open(*this, "Test ad \xC2\xB7 rewarded video")) {
        FailShow("Another ad is on screen");
        return;
    }
    loaded = false;
    showing = true;
    rewarded = false;
    endTime = network.Now() + DesktopKorvelAds::kVideoSeconds;
    // No remaining time equals -1, so the Tick below sets the first caption at once, "Reward in 5
    // s".
    secondsShown = -1;
    screen->Refresh();
    Tick(network.Now());
    network.Queue().Post(network.Now(), this, [this] { OnAdOpening.Raise(); });
}

void DesktopKorvelRewarded::FailShow(const std::string& message) {
    network.Queue().Post(network.Now(), this, [this, message] { OnAdFailedToShow.Raise(message); });
}

void DesktopKorvelRewarded::Tick(double now) {
    if (!showing || rewarded) {
        return;
    }
    if (now >= endTime) {
        GrantReward();
        return;
    }
    // Rounded up so that the caption doesn't reach 0 before the reward: 2.3 s left shows 3. It is
    // rewritten only when that number changes.
    const int left = static_cast<int>(std::ceil(endTime - now));
    if (left != secondsShown && network.Screen()) {
        secondsShown = left;
        network.Screen()->SetCaption("Reward in " + std::to_string(left) + " s");
    }
}

void DesktopKorvelRewarded::GrantReward() {
    rewarded = true;
    network.Queue().Post(network.Now(), this, [this] {
        OnUserEarnedReward.Raise(KorvelReward{"reward", 1});
    });
    if (TestAdScreen* screen = network.Screen()) {
        screen->SetCaption("Reward granted");
        screen->Refresh();
    }
}

void DesktopKorvelRewarded::Complete() {
    // A video ended early through Complete still earns its reward, and one that Tick has already
    // rewarded isn't rewarded twice. The reward is queued before Finish queues the close.
    if (!rewarded) {
        GrantReward();
    }
    Finish();
}

// Grants nothing itself, but a reward that Tick has already granted stays granted.
void DesktopKorvelRewarded::Skip() {
    Finish();
}

void DesktopKorvelRewarded::Close() {
    Finish();
}

void DesktopKorvelRewarded::Finish() {
    // A second end of the same show stops here, so OnAdClosed is posted once per show.
    if (!showing) {
        return;
    }
    showing = false;
    if (TestAdScreen* screen = network.Screen()) {
        screen->Dismiss(*this);
    }
    network.Queue().Post(network.Now(), this, [this] { OnAdClosed.Raise(); });
}
