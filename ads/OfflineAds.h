#pragma once
// OfflineAds: the app's own self-promotion banners in the bottom banner area, shown whenever the
// network banner is absent (the ad controller decides when). The banners come from a JSON
// configuration downloaded from `configLink` at every start and kept in the data directory with the
// pictures it names, so they work without a network afterwards; the built-in `defBanners` serve until
// a first configuration is stored. One banner, chosen at random, shows and changes every `delay`
// seconds.
//
// Data directory files: "bannersConfig.json" (the configuration in use), "newBannersConfig.json"
// (the last download, as received) and "banner" + id + ".banner" (the pictures, as served).

#include "ads/AdPosition.h"
#include "ads/Banner.h"
#include "ads/OfflineBanners.h"
#include "platform/Component.h"
#include "platform/Result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct BannerConfig;
struct BannerAudience;
class DataDirectory;
class SceneObject;
class UiImage;

class OfflineAds : public Component, public OfflineBanners {
  public:
    static constexpr const char* kConfigFile = "bannersConfig.json";
    static constexpr const char* kNewConfigFile = "newBannersConfig.json";
    static constexpr float kPictureRetrySeconds = 2;

    // Scene settings.
    // The UI canvas: parent of the banner view; its width bounds the banner.
    SceneObject* container = nullptr;
    // The banner picture; made at creation when not set.
    UiImage* bannerView = nullptr;
    // Address of the configuration on the server; empty downloads nothing.
    std::string configLink;
    // Banners for older users than this are left out.
    std::int32_t userAge = 18;
    // The built-in banners, with their pictures.
    std::vector<Banner> defBanners;
    // Seconds between banner changes.
    std::int32_t delay = 60;

    // State.
    std::int32_t currentVersion = 0;
    std::vector<Banner> currentBanners;
    std::optional<Banner> currentBanner;
    std::string currentConfigFile;
    AdPosition bannerPosition = AdPosition::BottomLeft;
    std::int32_t bannerHeight = 0;
    float LastUpdateBanner = -100;

    // Places and shows the banner view, `height` canvas units tall; a new banner shows next frame.
    void ShowBanner(int height, AdPosition adPosition) override;
    void HideBanner() override;
    // Sets the user's age and applies the stored configuration again.
    void SetUserAge(int age) override;
    // Chooses a banner (when asked, or when none is chosen) and lays the view out.
    void UpdateBanner(bool updateImage);
    // A tap on the banner: opens the current banner's address for this platform.
    void OpenUrl();

  protected:
    void Awake() override;
    void Update() override;

  private:
    Status Create();
    Status ReapplyStoredConfiguration();
    void Apply(const BannerConfig& config);
    BannerAudience Audience() const;
    FrameTask DownloadTask();
    FrameTask DownloadPictures(BannerConfig config);
    FrameTask DownloadPicture(std::string address, std::string target);
    void ChooseBanner();
    void LayOut();
    DataDirectory& Data() const;

    // Expires with this component, so that a late tap on the view touches nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
