#include "ads/OfflineAds.h"

#include "ads/BannerConfig.h"
#include "platform/Awaitables.h"
#include "platform/DataDirectory.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/WebClient.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/native/UrlOpener.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <utility>

namespace {

void Warn(const std::string& text) {
    Log::Warning("Offline banners: " + text);
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += (i > 0 ? "\n" : "") + lines[i];
    }
    return text;
}

} // namespace

void OfflineAds::Awake() {
    if (Status created = Create(); !created) {
        Warn(created.error());
    }
    if (StartTask(DownloadTask()) == 0) {
        Warn("the configuration download cannot start");
    }
}

Status OfflineAds::Create() {
    currentBanners = defBanners;
    // An unreadable stored configuration leaves the built-in banners; the view is made regardless.
    if (Status applied = ReapplyStoredConfiguration(); !applied) {
        Warn(applied.error());
    }
    if (!bannerView) {
        if (!container) {
            return MakeError("no container for the banner view");
        }
        SceneObject& view = container->CreateChild("Offline banner");
        UiImage& image = view.AddComponent<UiImage>();
        image.SetPreserveAspect(true);
        view.Layout().SetSizeDelta({0, 0});
        bannerView = &image;
    }
    UiButton& button = bannerView->Object().AddComponent<UiButton>();
    button.AddClickListener([this, token = std::weak_ptr<bool>(alive)] {
        if (!token.expired()) {
            OpenUrl();
        }
    });
    if (currentBanners.empty()) {
        bannerView->Object().SetActive(false);
    }
    return Status::Ok();
}

DataDirectory& OfflineAds::Data() const {
    return GetEngine().Data();
}

BannerAudience OfflineAds::Audience() const {
    BannerAudience audience;
    audience.userAge = userAge;
    if (const PlatformInfo* platform = GetEngine().FindService<PlatformInfo>()) {
        audience.platform = platform->Platform();
        audience.applicationId = platform->ApplicationIdentifier();
        audience.language = platform->Language();
    }
    return audience;
}

Status OfflineAds::ReapplyStoredConfiguration() {
    AM_TRY_ASSIGN(currentConfigFile, Data().Join(kConfigFile));
    if (!Data().Exists(kConfigFile)) {
        return Status::Ok();
    }
    AM_TRY_ASSIGN(std::vector<std::string> lines, Data().ReadLines(kConfigFile));
    auto config = BannerConfig::Parse(JoinLines(lines));
    if (!config) {
        return MakeError(std::string(kConfigFile) + ": " + config.error());
    }
    Apply(*config);
    return Status::Ok();
}

void OfflineAds::Apply(const BannerConfig& config) {
    currentVersion = config.version;
    currentBanners = config.Apply(Audience());
}

void OfflineAds::SetUserAge(int age) {
    userAge = age;
    if (Status applied = ReapplyStoredConfiguration(); !applied) {
        Warn(applied.error());
    }
}

void OfflineAds::Update() {
    if (GetEngine().Time().TimeSinceStart() > LastUpdateBanner + static_cast<float>(delay)) {
        UpdateBanner(true);
    }
}

void OfflineAds::UpdateBanner(bool updateImage) {
    // Hidden banners are never changed; the frame check calls again once the view shows.
    if (!bannerView || currentBanners.empty() || !bannerView->Object().ActiveSelf()) {
        return;
    }
    bannerView->Object().SetActive(true);
    if (!currentBanner || updateImage) {
        LastUpdateBanner = GetEngine().Time().TimeSinceStart();
        ChooseBanner();
    }
    LayOut();
}

// Uniformly among the banners whose picture loads: one without a picture has nothing to show.
void OfflineAds::ChooseBanner() {
    std::vector<std::size_t> showable;
    for (std::size_t i = 0; i < currentBanners.size(); ++i) {
        if (currentBanners[i].banner(Data())) {
            showable.push_back(i);
        }
    }
    if (showable.empty()) {
        currentBanner.reset();
        bannerView->SetSprite(nullptr);
        bannerView->SetEnabled(false);
        return;
    }
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(showable.size()));
    currentBanner = currentBanners[showable[static_cast<std::size_t>(pick)]];
    bannerView->SetSprite(currentBanner->cashedBanner);
    bannerView->SetEnabled(true);
}

// On the container's bottom edge, bannerHeight high, as wide as the picture's proportions allow
// but never wider than the container: centred, or flush left for BottomLeft.
void OfflineAds::LayOut() {
    LayoutRect& rect = bannerView->Object().Layout();
    const Vec2 pivot = bannerPosition == AdPosition::Center       ? Vec2{0.5f, 0.5f}
                       : bannerPosition == AdPosition::BottomLeft ? Vec2{0, 0}
                                                                  : Vec2{0.5f, 0};
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition({0, 0});
    if (!container) {
        return;
    }
    const std::shared_ptr<Sprite>& sprite = bannerView->sprite();
    const Rect picture = sprite ? sprite->rect() : Rect{};
    const float height = static_cast<float>(bannerHeight);
    const float w = picture.height > 0 ? height * picture.width / picture.height : 0;
    // The canvas keeps stretched anchors and a zero size delta: its width is its size.
    const float c = container->Layout().Size().x;
    if (bannerPosition == AdPosition::Center) {
        // Point anchors: the size delta is the size itself.
        rect.SetSizeDelta({std::min(w, c), height});
    } else {
        rect.SetSizeDelta({w < c ? w - c : 0, height});
    }
}

void OfflineAds::ShowBanner(int height, AdPosition adPosition) {
    bannerPosition = adPosition;
    bannerHeight = height;
    if (!bannerView) {
        return;
    }
    SceneObject& view = bannerView->Object();
    view.SetActive(true);
    if (adPosition == AdPosition::Center) {
        view.Layout().SetAnchorMin({0.5f, 0.5f});
        view.Layout().SetAnchorMax({0.5f, 0.5f});
    } else {
        view.Layout().SetAnchorMin({0, 0});
        view.Layout().SetAnchorMax({1, 0});
    }
    LastUpdateBanner = -static_cast<float>(delay + 1);
}

void OfflineAds::HideBanner() {
    if (bannerView) {
        bannerView->Object().SetActive(false);
    }
}

void OfflineAds::OpenUrl() {
    if (!currentBanner) {
        return;
    }
    const RunningPlatform platform = Audience().platform;
    const std::string& url = BannerConfig::PlatformUrl(*currentBanner, platform);
    if (!BannerConfig::IsTapAddress(url)) {
        Warn("not opening '" + url + "': only http, https and market addresses are opened");
        return;
    }
    UrlOpener* opener = GetEngine().FindService<UrlOpener>();
    if (!opener) {
        Warn("nothing opens addresses here: " + url);
        return;
    }
    if (Status opened = opener->Open(url); !opened) {
        Warn(opened.error());
    }
}

FrameTask OfflineAds::DownloadTask() {
    if (configLink.empty()) {
        co_return;
    }
    WebClient* web = GetEngine().FindService<WebClient>();
    if (!web) {
        Warn("no web client: the configuration is not downloaded");
        co_return;
    }
    // The time makes every address new, so that no cache answers.
    const std::string url = configLink + "?i=" + std::to_string(GetEngine().Time().UnixSeconds());
    std::shared_ptr<WebDownload> download = web->Download(url);
    co_await WaitDownload(download);
    if (!download->Error().empty()) {
        Warn(download->Error());
    }
    if (Status written = Data().WriteAllBytes(kNewConfigFile, download->Body()); !written) {
        Warn(written.error());
        co_return;
    }
    auto text = Data().ReadAllText(kNewConfigFile);
    if (!text) {
        Warn(text.error());
        co_return;
    }
    auto config = BannerConfig::Parse(*text);
    if (!config) {
        if (download->Error().empty()) {
            Warn("the downloaded configuration is not usable: " + config.error());
        }
        co_return;
    }
    if (config->version <= currentVersion) {
        Log::Info("Offline banners: configuration version " + std::to_string(config->version) +
                  " is not newer than " + std::to_string(currentVersion));
        co_return;
    }
    co_await DownloadPictures(*config);
    Apply(*config);
    // One rename replaces the configuration in use: a crash leaves either the old or the new one.
    if (Status moved = Data().Move(kNewConfigFile, kConfigFile); !moved) {
        Warn(moved.error());
    }
    Log::Info("Offline banners: configuration version " + std::to_string(currentVersion) + " applied, " +
              std::to_string(currentBanners.size()) + " banners");
    UpdateBanner(true);
}

// Every entry's picture, filtered or not, one after the other; an entry without a picture for this
// device's language has nothing to fetch (and is never shown).
FrameTask OfflineAds::DownloadPictures(BannerConfig config) {
    const std::string language = Audience().language;
    for (const BannerEntry& entry : config.entries) {
        const std::optional<std::string> address = entry.PictureAddress(language);
        if (!address) {
            continue;
        }
        if (!BannerConfig::IsPictureAddress(*address)) {
            Warn("not fetching the picture '" + *address + "' of banner " + std::to_string(entry.banner.id) +
                 ": only http and https addresses are fetched");
            continue;
        }
        co_await DownloadPicture(*address, Banner::FileName(entry.banner.id));
    }
}

// Tried again every 2 seconds until the picture is stored.
FrameTask OfflineAds::DownloadPicture(std::string address, std::string target) {
    std::string lastError;
    for (;;) {
        std::shared_ptr<WebDownload> download = GetEngine().Web().Download(address);
        co_await WaitDownload(download);
        std::string error = download->Error();
        if (error.empty()) {
            Status written = Data().WriteAllBytes(target, download->Body());
            if (written) {
                co_await EndOfFrame();
                co_return;
            }
            error = written.error();
        }
        // Once per kind of failure, not every 2 seconds for as long as it lasts.
        if (error != lastError) {
            Warn(error + " (tried again every 2 s)");
            lastError = std::move(error);
        }
        co_await WaitSeconds(kPictureRetrySeconds);
    }
}
