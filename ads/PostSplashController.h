#pragma once
// PostSplashController: counts launches and, on every second one, shows one interstitial of its own
// unit when the user comes back to the app after it has run for a while, behind a short loading
// screen. When its own interstitial is not loaded it hands over to the ad controller's. Nothing is
// asked for before consent is settled: the launch interstitial waits for the answer.

#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class KorvelInterstitial;
class SceneObject;

class PostSplashController : public Component {
  public:
    static constexpr std::string_view kLaunchNumberKey = "launchNumber";
    // Seconds after start before the launch interstitial is requested.
    static constexpr float kInitDelay = 1.0f;
    // Running time after which a resume shows the interstitial, and the loading screen's time.
    static constexpr double kResumeAfter = 40.0;
    static constexpr float kLoadingTime = 1.0f;

    PostSplashController();
    ~PostSplashController() override;

    // Scene settings.
    SceneObject* LoadingScreen = nullptr;
    std::string ANDROIDinterstitialId;
    // Not read: requests use the Android unit on both phone platforms.
    std::string IOSinterstitialId;
    // Shows one of the ad controller's interstitials; by default the live controller's.
    std::function<void()> fallbackInterstitial;
    // Whether consent is settled and ads may be asked for; by default whether the live controller
    // has started the ads.
    std::function<bool()> consentSettled;

    // The launch after one counted `stored` times (the stored count may be damaged).
    static std::int32_t NextLaunchNumber(std::int64_t stored);

    // Shows the launch interstitial (or the ad controller's) and ends this run's turn.
    void ShowInterstitial();

    bool AdsDue() const { return ads; }
    std::int32_t LaunchNumber() const { return launchNumber; }

  protected:
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

  private:
    void Init();
    bool ConsentSettled() const;
    void RequestInterstitial();
    bool OnPhone() const;

    bool ads = false;
    std::int32_t launchNumber = 0;
    std::unique_ptr<KorvelInterstitial> interstitial;
};
