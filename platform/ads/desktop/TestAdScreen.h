#pragma once
// TestAdScreen: where the desktop test networks draw their ads, on a canvas of its own above the app:
// a bottom banner and one full-screen ad at a time (an interstitial with a close button, or a video
// with its countdown, a skip button and, once it ran to the end, a close button). Every ad is labelled
// as a test ad. The buttons (and the UI script's "ad" commands) act on the ad on screen. Each frame it
// lets its networks deliver their notices, so they reach the app on the frame loop's thread.
//   Implemented: one banner and one full-screen ad at a time, in the app's theme, upright or lying.
//   Missing: what a network's own ad views add: real creatives, their clicks to a store or a page,
//   sound, and the networks' own close timers and reporting.

#include "platform/base/Result.h"
#include "platform/base/RgbaColor.h"
#include "platform/scene/Component.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class TestAdNetwork;
class UiButton;
class UiText;

// The colours of the app's theme that the test ads wear.
struct TestAdStyle {
    RgbaColor dim{0.13f, 0.04f, 0.08f, 0.85f};
    RgbaColor card{1, 1, 1, 1};
    RgbaColor accent{0.93f, 0.45f, 0.58f, 1};
    RgbaColor text{0.35f, 0.18f, 0.26f, 1};
};

// A full-screen ad on the screen, as its network runs it.
class TestFullScreenAd {
  public:
    virtual ~TestFullScreenAd() = default;
    // The video ran to its end (the "ad complete" command jumps there and closes).
    virtual void Complete() = 0;
    virtual void Skip() = 0;
    virtual void Close() = 0;
    virtual void Tap() = 0;
    virtual bool CanSkip() const = 0;
    virtual bool CanClose() const = 0;
    // Each frame while it is on screen.
    virtual void Tick(double /*now*/) {}
};

class TestAdScreen : public Component {
  public:
    static constexpr std::string_view ObjectName = "TestAds";
    // Drawn above the app's canvases, the alert dialogs' too: a full-screen ad covers everything.
    static constexpr int kSortingOrder = 2000;

    // Networks are detached here too: a screen destroyed before it woke never sees OnDestroy.
    ~TestAdScreen() override;

    // Builds the screen as a top-level object of the engine's scene.
    static TestAdScreen& Build(SceneObject& sceneRoot, const TestAdStyle& style);

    // A network that draws here and is ticked every frame (it is detached when the screen goes).
    void AddNetwork(TestAdNetwork& network);
    // A network that goes away first.
    void RemoveNetwork(TestAdNetwork& network);

    // A landscape banner keeps a standard banner's proportions (320 × 50).
    static constexpr float kBannerAspect = 6.4f;

    // Where a banner stands on the bottom edge.
    enum class BannerEdge { Across, Left, Right };
    // The banner of `owner`, `heightPixels` tall at the bottom of the screen: across its whole width,
    // or flush with its left or right edge in a banner's proportions. A tap calls onTap.
    void ShowBanner(const void* owner, float heightPixels, BannerEdge edge, std::function<void()> onTap);
    // Hides the banner if it is `owner`'s.
    void HideBanner(const void* owner);
    const void* BannerOwner() const { return bannerOwner; }

    // Opens `ad` full screen under a title; false when another one is on screen.
    bool Open(TestFullScreenAd& ad, const std::string& title);
    // The line under the title (the countdown) and which buttons show.
    void SetCaption(const std::string& text);
    void Refresh();
    // Closes the screen if `ad` is on it.
    void Dismiss(const TestFullScreenAd& ad);
    TestFullScreenAd* Current() const { return current; }

    // "complete", "skip", "close" or "tap" on the ad on screen; an error when it cannot be done.
    Status Act(std::string_view action);

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    void BuildBanner(const TestAdStyle& style);
    void BuildFullScreen(const TestAdStyle& style);
    UiButton& AddButton(SceneObject& parent, const std::string& name, const std::string& caption,
                        const TestAdStyle& style);
    void TapBanner();
    void DetachNetworks();

    SceneObject* banner = nullptr;
    SceneObject* fullScreen = nullptr;
    UiText* title = nullptr;
    UiText* caption = nullptr;
    SceneObject* skipButton = nullptr;
    SceneObject* closeButton = nullptr;
    const void* bannerOwner = nullptr;
    std::function<void()> bannerTap;
    TestFullScreenAd* current = nullptr;
    std::vector<TestAdNetwork*> networks;
};
