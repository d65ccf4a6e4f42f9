#pragma once
// BannerConfig: the offline banners' JSON configuration, read from a stored or downloaded file: a
// "version" and one entry per object of "banners", each a Banner and the picture addresses it names
// ("banner" for every language, "banner-" + language name for one). Numbers may be given as text
// holding a number (text holding none reads as 0); keys not listed are ignored. Apply() keeps the
// banners for this device, user and app.

#include "ads/Banner.h"
#include "platform/base/Result.h"
#include "platform/driver/PlatformInfo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct BannerEntry {
    Banner banner;
    // ("" for the "banner" key, else the language name of "banner-" + name, address), in file order.
    std::vector<std::pair<std::string, std::string>> pictures;

    // The picture for a device in `language`: its own key wins over "banner"; none without either.
    std::optional<std::string> PictureAddress(std::string_view language) const;
};

// Who the banners are filtered for.
struct BannerAudience {
    RunningPlatform platform = RunningPlatform::Desktop;
    std::string applicationId;
    std::string language;
    std::int32_t userAge = 18;
};

struct BannerConfig {
    // Beyond these a configuration is refused: no banner list needs them, and a parse of one that
    // does costs seconds and gigabytes.
    static constexpr int kMaxNesting = 64;
    static constexpr std::size_t kMaxEntries = 1000;

    std::int32_t version = 0;
    std::vector<BannerEntry> entries;

    // Fails on text that is not a JSON object, whose "banners" is there but not an array, that nests
    // deeper than kMaxNesting or that holds more than kMaxEntries banners.
    static Result<BannerConfig> Parse(std::string_view text);

    // The banners shown to `audience`, in configuration order: entries with a picture for its
    // language and an "age" it reaches, then for its platform those with a tap address and a bundle
    // other than the app's own (exact, case-sensitive text).
    std::vector<Banner> Apply(const BannerAudience& audience) const;

    // Where pictures are fetched from: http and https addresses.
    static bool IsPictureAddress(std::string_view url);
    // What a tap opens: http, https and the store's "market" addresses.
    static bool IsTapAddress(std::string_view url);

    static const std::string& PlatformUrl(const Banner& banner, RunningPlatform platform);
    static const std::string& PlatformBundle(const Banner& banner, RunningPlatform platform);
};
