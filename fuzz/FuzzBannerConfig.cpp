// Fuzzes the offline banners' configuration reader and filter. Whatever the file holds, the banners
// kept for a device are a part of the configuration in its order, each with a picture for the
// device's language, an age the user reaches, a tap address and a bundle other than the app's own.

#include "FuzzCheck.h"
#include "ads/BannerConfig.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const BannerAudience kAudiences[] = {
    {RunningPlatform::Android, "com.avatarmaker.app", "English", 18},
    {RunningPlatform::Ios, "com.avatarmaker.app", "German", 1890},
    {RunningPlatform::Desktop, "", "Russian", 0},
    {RunningPlatform::Android, "a.b", "", -5},
};

bool SameBanner(const Banner& a, const Banner& b) {
    return a.id == b.id && a.age == b.age && a.androidUrl == b.androidUrl && a.iosUrl == b.iosUrl &&
           a.pcUrl == b.pcUrl && a.androidBundle == b.androidBundle && a.iosBundle == b.iosBundle &&
           a.pcBundle == b.pcBundle;
}

void CheckKept(const BannerConfig& config, const BannerAudience& audience) {
    const std::vector<Banner> kept = config.Apply(audience);
    std::size_t next = 0; // kept banners come in configuration order
    for (const Banner& banner : kept) {
        while (next < config.entries.size() && !SameBanner(config.entries[next].banner, banner)) {
            ++next;
        }
        FuzzCheck(next < config.entries.size(), "every kept banner is an entry, in order");
        const BannerEntry& entry = config.entries[next++];
        FuzzCheck(entry.PictureAddress(audience.language).has_value(), "a kept banner has a picture");
        FuzzCheck(banner.age <= audience.userAge, "a kept banner is for the user's age");
        FuzzCheck(!BannerConfig::PlatformUrl(banner, audience.platform).empty(),
                  "a kept banner has a tap address");
        const std::string& bundle = BannerConfig::PlatformBundle(banner, audience.platform);
        FuzzCheck(!bundle.empty() && bundle != audience.applicationId,
                  "a kept banner advertises another app");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<BannerConfig> config = BannerConfig::Parse(text);
    if (!config) {
        FuzzCheck(!config.error().empty(), "a refusal says why");
        return 0;
    }
    for (const BannerAudience& audience : kAudiences) {
        CheckKept(*config, audience);
    }
    for (const BannerEntry& entry : config->entries) {
        for (const auto& [language, address] : entry.pictures) {
            if (!language.empty()) {
                FuzzCheck(entry.PictureAddress(language) == address, "a language's own picture wins");
            }
        }
    }
    return 0;
}
