#include "app/scene/OfflineBannersSection.h"

#include "app/scene/SceneAssembly.h"

#include "ads/BannerSettings.h"
#include "ads/OfflineAds.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <array>
#include <string>

namespace {

struct BuiltInBanner {
    const char* picture;
    const char* package;
    const char* appStoreId;
    // The text keys of the app's name and line, and their colour: dark on the light pictures, white
    // on the dark one, each at least 4.5 : 1 against its picture.
    const char* title;
    const char* line;
    RgbaColor color;
};

constexpr RgbaColor kDarkWords{0x1D / 255.0f, 0x1F / 255.0f, 0x3A / 255.0f, 1};

// The apps the built-in pictures advertise (banners/banner_0 … banner_2).
const std::array<BuiltInBanner, 3> kBuiltIn{{
    {"banners/banner_0", "com.avatarmaker.puzzlepop", "6450000001", "bannerpuzzle", "bannerpuzzletext",
     kDarkWords},
    {"banners/banner_1", "com.avatarmaker.petdoodle", "6450000002", "bannerpet", "bannerpettext", kDarkWords},
    {"banners/banner_2", "com.avatarmaker.starrunner", "6450000003", "bannerstar", "bannerstartext",
     RgbaColor::white},
}};

Banner MakeBanner(const SceneAssembly& a, int id, const BuiltInBanner& info) {
    Banner banner;
    banner.id = id;
    banner.androidBundle = banner.iosBundle = banner.pcBundle = info.package;
    banner.androidUrl = std::string("market://details?id=") + info.package;
    banner.iosUrl = std::string("https://apps.apple.com/app/id") + info.appStoreId;
    banner.pcUrl = std::string("https://play.google.com/store/apps/details?id=") + info.package;
    banner.cashedBanner = a.LoadSprite(info.picture);
    banner.captions = Banner::Captions{info.title, info.line, info.color};
    return banner;
}

} // namespace

void OfflineBannersSection::Build(SceneAssembly& a) {
    SceneObject& object = a.adsObject->CreateChild("OfflineAds");
    OfflineAds& banners = object.AddComponent<OfflineAds>();
    banners.container = &a.root;
    banners.cornerColumn = a.root.Find("TabView");
    if (const BannerSettings* settings = a.engine.FindService<BannerSettings>()) {
        banners.configLink = settings->configLink;
    }
    for (std::size_t i = 0; i < kBuiltIn.size(); ++i) {
        Banner banner = MakeBanner(a, static_cast<int>(i), kBuiltIn[i]);
        // Without the built-in resources there is no picture to show.
        if (banner.cashedBanner) {
            banners.defBanners.push_back(std::move(banner));
        }
    }
    a.offlineBanners = &banners;
}
