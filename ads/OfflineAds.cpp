#include "ads/OfflineAds.h"

#include "localisation/Local.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/native/UrlOpener.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "platform/web/WebClient.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

void Warn(const std::string& text) {
    Log::Warning("Offline banners: " + text);
}

// Where the built-in pictures (960 x 150) leave room for their words, as shares of the picture from
// its lower-left corner, and each text's size as a share of the picture's height.
struct CaptionPlace {
    Vec2 min, max;
    float size;
};
constexpr float kWordsLeft = 160.0f / 960, kWordsRight = 750.0f / 960;
constexpr CaptionPlace kTitlePlace{
    {kWordsLeft, 1 - 84.0f / 150}, {kWordsRight, 1 - 12.0f / 150}, 46.0f / 150};
constexpr CaptionPlace kLinePlace{
    {kWordsLeft, 1 - 142.0f / 150}, {kWordsRight, 1 - 80.0f / 150}, 28.0f / 150};
constexpr CaptionPlace kActionPlace{
    {782.0f / 960, 1 - 108.0f / 150}, {924.0f / 960, 1 - 42.0f / 150}, 32.0f / 150};
// The button's word, dark on its white pill.
constexpr RgbaColor kActionColor{0x82 / 255.0f, 0x2A / 255.0f, 0x3B / 255.0f, 1};

UiText& MakeCaption(SceneObject& parent, const char* name, const CaptionPlace& place, HAlign align,
                    bool bold) {
    SceneObject& object = parent.CreateChild(name);
    object.Layout().SetSpan(place.min, place.max, {0, 0}, {0, 0});
    UiText& text = object.AddComponent<UiText>();
    text.SetAlignment(align, VAlign::Middle);
    text.SetBold(bold);
    text.SetWrap(false);
    text.SetRaycastTarget(false); // taps go to the banner
    return text;
}

// Read and parsed on a worker thread: a configuration is outside input of any size.
Result<BannerConfig> ParseFile(const DataDirectory& data, const char* name) {
    AM_TRY_ASSIGN(std::string text, data.ReadAllText(name));
    auto config = BannerConfig::Parse(text);
    if (!config) {
        return MakeError(std::string(name) + ": " + config.error());
    }
    return config;
}

} // namespace

float OfflineAds::PictureRetryWait(int failures) {
    const int doublings = std::clamp(failures - 1, 0, 30);
    return std::min(kPictureRetrySeconds * std::ldexp(1.0f, doublings), kPictureRetryMaxSeconds);
}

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
    StartStoredParse();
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
    MakeCaptions();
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

// The built-in banners serve until the stored configuration is parsed.
void OfflineAds::StartStoredParse() {
    auto path = Data().Join(kConfigFile);
    if (!path) {
        Warn(path.error());
        return;
    }
    currentConfigFile = *path;
    if (!Data().Exists(kConfigFile)) {
        return;
    }
    storedParse =
        BackgroundJob<Result<BannerConfig>>::Start([data = Data()] { return ParseFile(data, kConfigFile); });
}

// An unreadable stored configuration leaves the built-in banners.
void OfflineAds::TakeStoredParse() {
    if (!storedParse.Ready()) {
        return;
    }
    Result<BannerConfig> parsed = storedParse.Take();
    if (!parsed) {
        Warn(parsed.error() + "; the built-in banners are shown");
        return;
    }
    storedConfig = std::move(parsed.value());
    Apply(*storedConfig);
    UpdateBanner(true);
}

void OfflineAds::Apply(const BannerConfig& config) {
    currentVersion = config.version;
    currentBanners = config.Apply(Audience());
    if (currentBanner && std::none_of(currentBanners.begin(), currentBanners.end(),
                                      [&](const Banner& b) { return b.id == currentBanner->id; })) {
        currentBanner.reset();
    }
}

void OfflineAds::SetUserAge(int age) {
    userAge = age;
    // Before the stored configuration is parsed, its parse applies it with this age.
    if (storedConfig) {
        Apply(*storedConfig);
    }
}

bool OfflineAds::Busy() const {
    return storedParse.Working() || downloadParse.Working() || pictures.Busy();
}

void OfflineAds::Update() {
    if (GetEngine().SettlesBackgroundWork()) {
        storedParse.Wait();
        downloadParse.Wait();
        pictures.Wait();
    }
    TakeStoredParse();
    TakeDecodedPictures();
    if (bannerView && bannerView->Object().ActiveSelf() && RoomWidth() != laidOutWidth) {
        LayOut();
    }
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

// Uniformly among the banners whose picture is not known to fail. Only the chosen banner's picture
// is decoded, off the frame thread; the banner on screen stays until it is ready.
void OfflineAds::ChooseBanner() {
    std::vector<std::size_t> showable;
    for (std::size_t i = 0; i < currentBanners.size(); ++i) {
        const Banner& banner = currentBanners[i];
        if (banner.cashedBanner || pictures.StateOf(banner.id) != BannerPictures::State::Failed) {
            showable.push_back(i);
        }
    }
    wanted.reset();
    if (showable.empty()) {
        currentBanner.reset();
        bannerView->SetSprite(nullptr);
        bannerView->SetEnabled(false);
        ShowCaptions();
        return;
    }
    const int pick = GetEngine().GetRandom().Range(0, static_cast<int>(showable.size()));
    const Banner& chosen = currentBanners[showable[static_cast<std::size_t>(pick)]];
    if (chosen.cashedBanner) {
        ShowChosen(chosen, chosen.cashedBanner);
    } else if (auto picture = pictures.Picture(chosen.id)) {
        ShowChosen(chosen, std::move(picture));
    } else {
        wanted = chosen.id;
        pictures.Request(Data(), chosen.id);
    }
}

void OfflineAds::ShowChosen(const Banner& banner, std::shared_ptr<Sprite> picture) {
    currentBanner = banner;
    currentBanner->cashedBanner = picture;
    bannerView->SetSprite(std::move(picture));
    bannerView->SetEnabled(true);
    ShowCaptions();
}

void OfflineAds::MakeCaptions() {
    captionsObject = &bannerView->Object().CreateChild("Captions");
    titleLabel = &MakeCaption(*captionsObject, "Title", kTitlePlace, HAlign::Left, true);
    lineLabel = &MakeCaption(*captionsObject, "Line", kLinePlace, HAlign::Left, false);
    actionLabel = &MakeCaption(*captionsObject, "Action", kActionPlace, HAlign::Center, true);
    actionLabel->SetColor(kActionColor);
    captionsObject->SetActive(false);
}

// The words come from the text table each time a banner shows, in the device's language.
void OfflineAds::ShowCaptions() {
    if (!captionsObject) {
        return;
    }
    const bool shown = currentBanner && currentBanner->captions && bannerView->Enabled();
    captionsObject->SetActive(shown);
    if (!shown) {
        return;
    }
    const Banner::Captions& words = *currentBanner->captions;
    const Local& table = Local::getInstance();
    titleLabel->SetText(table.getText(words.title));
    lineLabel->SetText(table.getText(words.line));
    actionLabel->SetText(table.getText(kActionKey));
    titleLabel->SetColor(words.color);
    lineLabel->SetColor(words.color);
}

// Over the part of the view the picture covers (its aspect kept, placed by the pivot), the text
// sizes following the picture's height; long words shrink to their room.
void OfflineAds::PlaceCaptions(Vec2 viewSize, Vec2 pivot) {
    const std::shared_ptr<Sprite>& sprite = bannerView->sprite();
    if (!captionsObject || !sprite || sprite->rect().height <= 0) {
        return;
    }
    const Rect fitted = UiImage::FitAspect({0, 0, viewSize.x, viewSize.y},
                                           {sprite->rect().width, sprite->rect().height}, pivot);
    captionsObject->Layout().SetSpan({0, 0}, {0, 0}, {fitted.x, fitted.y}, {fitted.xMax(), fitted.yMax()});
    for (auto [label, place] : {std::pair{titleLabel, kTitlePlace}, std::pair{lineLabel, kLinePlace},
                                std::pair{actionLabel, kActionPlace}}) {
        const float size = place.size * fitted.height;
        label->SetFontSize(size);
        label->SetBestFit(true, size * 0.6f, size);
    }
}

// A decoded picture shows if its banner is still the one wanted; a failed one makes way for another.
void OfflineAds::TakeDecodedPictures() {
    for (std::int32_t id : pictures.Poll()) {
        if (!wanted || *wanted != id || !bannerView || !bannerView->Object().ActiveSelf()) {
            continue;
        }
        wanted.reset();
        auto banner = std::find_if(currentBanners.begin(), currentBanners.end(),
                                   [id](const Banner& b) { return b.id == id; });
        auto picture = pictures.Picture(id);
        if (banner == currentBanners.end()) {
            continue;
        }
        if (picture) {
            ShowChosen(*banner, std::move(picture));
        } else {
            ChooseBanner();
        }
        LayOut();
    }
}

// A banner in a bottom corner stands under the column beside the square, which is narrower than the
// canvas: wider, it would cover the square's buttons.
float OfflineAds::RoomWidth() const {
    if (!container) {
        return 0;
    }
    const bool corner = bannerPosition == AdPosition::BottomLeft || bannerPosition == AdPosition::BottomRight;
    if (corner && cornerColumn && cornerColumn->ActiveInHierarchy()) {
        return cornerColumn->Layout().WorldRect().width / std::max(container->Layout().WorldScale().x, 1e-6f);
    }
    return container->Layout().Size().x;
}

// On the container's bottom edge, bannerHeight high, as wide as the picture's proportions allow
// but never wider than its room: centred, or flush left for BottomLeft and flush right for
// BottomRight (under a tab view that stands at the right, right to left).
void OfflineAds::LayOut() {
    LayoutRect& rect = bannerView->Object().Layout();
    const Vec2 pivot = bannerPosition == AdPosition::Center        ? Vec2{0.5f, 0.5f}
                       : bannerPosition == AdPosition::BottomLeft  ? Vec2{0, 0}
                       : bannerPosition == AdPosition::BottomRight ? Vec2{1, 0}
                                                                   : Vec2{0.5f, 0};
    rect.SetPivot(pivot);
    rect.SetAnchoredPosition({0, 0});
    if (!container) {
        return;
    }
    const std::shared_ptr<Sprite>& sprite = bannerView->sprite();
    const Rect picture = sprite ? sprite->rect() : Rect{};
    const float height = static_cast<float>(bannerHeight);
    const float room = RoomWidth();
    laidOutWidth = room;
    const float w = std::min(picture.height > 0 ? height * picture.width / picture.height : 0, room);
    // The canvas keeps stretched anchors and a zero size delta: its width is its size.
    const float c = container->Layout().Size().x;
    if (bannerPosition == AdPosition::Center) {
        // Point anchors: the size delta is the size itself.
        rect.SetSizeDelta({std::min(w, c), height});
    } else {
        rect.SetSizeDelta({w < c ? w - c : 0, height});
    }
    PlaceCaptions({std::min(w, c), height}, pivot);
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
    // A newer version is told by the stored one's: wait for its parse.
    while (storedParse.Running()) {
        co_await NextFrame();
    }
    // The time makes every address new, so that no cache answers.
    const std::string url = configLink + "?i=" + std::to_string(GetEngine().Time().UnixSeconds());
    std::shared_ptr<WebDownload> download = web->Download(url);
    co_await WaitDownload(download);
    downloadedBytes += download->BytesReceived();
    if (!download->Error().empty()) {
        Warn(download->Error());
    }
    if (Status written = Data().WriteAllBytes(kNewConfigFile, download->Body()); !written) {
        Warn(written.error());
        co_return;
    }
    downloadParse = BackgroundJob<Result<BannerConfig>>::Start(
        [data = Data()] { return ParseFile(data, kNewConfigFile); });
    while (!downloadParse.Ready()) {
        co_await NextFrame();
    }
    Result<BannerConfig> config = downloadParse.Take();
    if (!config) {
        if (download->Error().empty()) {
            Warn("the downloaded configuration is not usable: " + config.error() +
                 "; the stored configuration is kept");
        }
        co_return;
    }
    if (config->version <= currentVersion) {
        Log::Info("Offline banners: configuration version " + std::to_string(config->version) +
                  " is not newer than " + std::to_string(currentVersion));
        co_return;
    }
    co_await DownloadPictures(*config);
    if (pictureOutcome == PictureOutcome::OutOfBudget) {
        co_return;
    }
    SwitchIn(*config);
    Log::Info("Offline banners: configuration version " + std::to_string(currentVersion) + " applied, " +
              std::to_string(currentBanners.size()) + " banners");
    UpdateBanner(true);
}

// The new version's pictures replace the old ones together with its configuration, so that no
// version ever shows another's picture; a refused picture leaves its banner without one.
void OfflineAds::SwitchIn(const BannerConfig& config) {
    for (const BannerEntry& entry : config.entries) {
        const std::int32_t id = entry.banner.id;
        if (Data().Exists(Banner::NewFileName(id))) {
            if (Status moved = Data().Move(Banner::NewFileName(id), Banner::FileName(id)); !moved) {
                Warn(moved.error());
            }
        } else if (refusedPictures.contains(id) && Data().Exists(Banner::FileName(id))) {
            if (Status deleted = Data().Delete(Banner::FileName(id)); !deleted) {
                Warn(deleted.error());
            }
        }
    }
    // One rename replaces the configuration in use: a crash leaves either the old or the new one.
    if (Status moved = Data().Move(kNewConfigFile, kConfigFile); !moved) {
        Warn(moved.error());
    }
    pictures.Forget();
    wanted.reset();
    currentBanner.reset();
    if (bannerView) {
        bannerView->SetSprite(nullptr);
        ShowCaptions();
    }
    storedConfig = config;
    Apply(config);
}

// Every entry's picture, filtered or not, one file per id, one after the other; an entry without a
// picture for this device's language has nothing to fetch (and is never shown).
FrameTask OfflineAds::DownloadPictures(const BannerConfig& config) {
    const std::string language = Audience().language;
    refusedPictures.clear();
    std::set<std::int32_t> fetched;
    for (const BannerEntry& entry : config.entries) {
        const std::int32_t id = entry.banner.id;
        const std::optional<std::string> address = entry.PictureAddress(language);
        if (!address || fetched.contains(id) || refusedPictures.contains(id)) {
            continue;
        }
        if (!BannerConfig::IsPictureAddress(*address)) {
            Warn("not fetching the picture '" + *address + "' of banner " + std::to_string(id) +
                 ": only http and https addresses are fetched");
            refusedPictures.insert(id);
            continue;
        }
        co_await DownloadPicture(*address, id);
        switch (pictureOutcome) {
        case PictureOutcome::Stored:
            fetched.insert(id);
            break;
        case PictureOutcome::Refused:
            refusedPictures.insert(id);
            break;
        case PictureOutcome::OutOfBudget:
            co_return;
        }
    }
    pictureOutcome = PictureOutcome::Stored;
}

// Without decoding: the header tells the size.
Status OfflineAds::CheckPicture(const std::vector<std::uint8_t>& body) const {
    AM_TRY_ASSIGN(ImageInfo info, ImageCodec::ReadImageInfo(body));
    return BannerPictures::FitsBanner(info);
}

// Tried again after a wait that doubles with each failure, until the picture is stored, refused, or
// the run's download budget is spent.
FrameTask OfflineAds::DownloadPicture(std::string address, std::int32_t id) {
    const std::string target = Banner::NewFileName(id);
    std::string lastError;
    for (int failures = 1;; ++failures) {
        if (downloadedBytes >= downloadBudget) {
            Warn("downloads stop for this run: " + std::to_string(downloadedBytes) +
                 " bytes downloaded, the budget is " + std::to_string(downloadBudget) +
                 "; the new configuration waits for the next start");
            pictureOutcome = PictureOutcome::OutOfBudget;
            co_return;
        }
        std::shared_ptr<WebDownload> download = GetEngine().Web().Download(address);
        co_await WaitDownload(download);
        downloadedBytes += download->BytesReceived();
        std::string error = download->Error();
        if (error.empty()) {
            if (Status fits = CheckPicture(download->Body()); !fits) {
                Warn("banner " + std::to_string(id) + " from " + address + ": " + fits.error() +
                     "; the banner is passed over");
                pictureOutcome = PictureOutcome::Refused;
                co_return;
            }
            Status written = Data().WriteAllBytes(target, download->Body());
            if (written) {
                pictureOutcome = PictureOutcome::Stored;
                co_await EndOfFrame();
                co_return;
            }
            error = written.error();
        }
        const float wait = PictureRetryWait(failures);
        // Once per kind of failure, not at every try for as long as it lasts.
        if (error != lastError) {
            Warn(error + " (tried again after a wait that doubles each time, from 2 s up to 10 min)");
            lastError = std::move(error);
        }
        co_await WaitSeconds(wait);
    }
}
