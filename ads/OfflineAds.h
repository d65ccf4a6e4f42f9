#pragma once
// OfflineAds: the app's own self-promotion banners in the bottom banner area, shown whenever the
// network banner is absent (the ad controller decides when). The banners come from a JSON
// configuration downloaded from `configLink` at every start and kept in the data directory with the
// pictures it names, so they work without a network afterwards; the built-in `defBanners` serve until
// a first configuration is stored. One banner, chosen at random, shows and changes every `delay`
// seconds.
//
// Data directory files: "bannersConfig.json" (the configuration in use), "newBannersConfig.json"
// (the last download, as received), "banner" + id + ".banner" (the pictures, as served) and
// "newBanner" + id + ".banner" (a newer configuration's pictures until it is applied).
//
// Outside input never costs the user a frame: configurations are parsed (once) and pictures decoded
// (only the one to be shown, one decode per file) on worker threads, within limits of nesting,
// entries and picture size; failed picture downloads wait longer each time and stop for the run
// after a byte budget.

#include "ads/AdPosition.h"
#include "ads/BackgroundJob.h"
#include "ads/Banner.h"
#include "ads/BannerConfig.h"
#include "ads/BannerPictures.h"
#include "ads/OfflineBanners.h"
#include "platform/base/Geometry.h"
#include "platform/base/Result.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DataDirectory;
class SceneObject;
class UiImage;
class UiText;

class OfflineAds : public Component, public OfflineBanners {
  public:
    static constexpr const char* kConfigFile = "bannersConfig.json";
    static constexpr const char* kNewConfigFile = "newBannersConfig.json";
    // A failed picture download waits this long, twice as long after each further failure, up to
    // kPictureRetryMaxSeconds.
    static constexpr float kPictureRetrySeconds = 2;
    static constexpr float kPictureRetryMaxSeconds = 600;
    // The text key of the word on a built-in banner's button.
    static constexpr const char* kActionKey = "bannerplay";

    // The wait after the `failures`-th failure in a row (from 1).
    static float PictureRetryWait(int failures);

    // Scene settings.
    // The UI canvas: parent of the banner view; its width bounds the banner.
    SceneObject* container = nullptr;
    // The column a banner in a bottom corner stands under (the tab view beside the square), whose
    // width also bounds it there; none: the container's.
    SceneObject* cornerColumn = nullptr;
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
    // Body bytes the downloads may take in one run; then they stop until the next start.
    std::size_t downloadBudget = std::size_t{48} << 20;

    // State.
    std::int32_t currentVersion = 0;
    std::vector<Banner> currentBanners;
    std::optional<Banner> currentBanner;
    std::string currentConfigFile;
    AdPosition bannerPosition = AdPosition::BottomLeft;
    std::int32_t bannerHeight = 0;
    float LastUpdateBanner = -100;
    // The width the view was last laid out in, to lay it out again when it changes.
    float laidOutWidth = -1;

    // Places and shows the banner view, `height` canvas units tall; a new banner shows next frame.
    void ShowBanner(int height, AdPosition adPosition) override;
    void HideBanner() override;
    // Sets the user's age and applies the stored configuration again.
    void SetUserAge(int age) override;
    // Chooses a banner (when asked, or when none is chosen) and lays the view out.
    void UpdateBanner(bool updateImage);
    // A tap on the banner: opens the current banner's address for this platform.
    void OpenUrl();
    // A parse or a picture decode is at work on a worker thread.
    bool Busy() const;
    std::size_t PictureDecodes() const { return pictures.DecodesStarted(); }

  protected:
    void Awake() override;
    void Update() override;

  private:
    // What became of one picture of a new configuration.
    enum class PictureOutcome { Stored, Refused, OutOfBudget };

    Status Create();
    void StartStoredParse();
    void TakeStoredParse();
    void Apply(const BannerConfig& config);
    BannerAudience Audience() const;
    FrameTask DownloadTask();
    FrameTask DownloadPictures(const BannerConfig& config);
    FrameTask DownloadPicture(std::string address, std::int32_t id);
    Status CheckPicture(const std::vector<std::uint8_t>& body) const;
    void SwitchIn(const BannerConfig& config);
    void ChooseBanner();
    void ShowChosen(const Banner& banner, std::shared_ptr<Sprite> picture);
    void TakeDecodedPictures();
    void LayOut();
    float RoomWidth() const;
    void MakeCaptions();
    void ShowCaptions();
    void PlaceCaptions(Vec2 viewSize, Vec2 pivot);
    DataDirectory& Data() const;

    // The stored configuration, parsed once (re-applied from here for a new user age).
    std::optional<BannerConfig> storedConfig;
    BackgroundJob<Result<BannerConfig>> storedParse;
    BackgroundJob<Result<BannerConfig>> downloadParse;
    BannerPictures pictures;
    // The banner whose picture is being decoded to be shown next.
    std::optional<std::int32_t> wanted;
    // Of the configuration being downloaded: the pictures refused (never shown with an older one)
    // and the outcome of the last picture.
    std::set<std::int32_t> refusedPictures;
    PictureOutcome pictureOutcome = PictureOutcome::Stored;
    std::size_t downloadedBytes = 0;

    // The words over a built-in banner's picture (absent under a served one), on the part of the
    // view the picture covers: its name, its line and the word on its button.
    SceneObject* captionsObject = nullptr;
    UiText* titleLabel = nullptr;
    UiText* lineLabel = nullptr;
    UiText* actionLabel = nullptr;

    // Expires with this component, so that a late tap on the view touches nothing.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
