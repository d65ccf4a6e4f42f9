#pragma once
// How a desktop test network answers, as the command line chooses it. Display ads: every request
// fills, none does, each one fills or not at random (seeded), or ads load but fail when shown.
// Video ads: fill, no fill, flaky, or the first initialisations fail before one succeeds.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

enum class DisplayAdsMode { Fill, NoFill, Flaky, FailShow };
enum class VideoAdsMode { Fill, NoFill, Flaky, FailInit };

namespace test_ad_modes {

constexpr std::array<std::pair<std::string_view, DisplayAdsMode>, 4> kDisplayModes{{
    {"fill", DisplayAdsMode::Fill},
    {"nofill", DisplayAdsMode::NoFill},
    {"flaky", DisplayAdsMode::Flaky},
    {"failshow", DisplayAdsMode::FailShow},
}};

constexpr std::array<std::pair<std::string_view, VideoAdsMode>, 4> kVideoModes{{
    {"fill", VideoAdsMode::Fill},
    {"nofill", VideoAdsMode::NoFill},
    {"flaky", VideoAdsMode::Flaky},
    {"failinit", VideoAdsMode::FailInit},
}};

template <class Mode, std::size_t N>
constexpr std::optional<Mode> FromName(const std::array<std::pair<std::string_view, Mode>, N>& modes,
                                       std::string_view name) {
    for (const auto& [text, mode] : modes) {
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

template <class Mode, std::size_t N>
constexpr std::string_view NameOf(const std::array<std::pair<std::string_view, Mode>, N>& modes, Mode mode) {
    for (const auto& [text, m] : modes) {
        if (m == mode) {
            return text;
        }
    }
    return "?";
}

} // namespace test_ad_modes

inline std::optional<DisplayAdsMode> DisplayAdsModeFromName(std::string_view name) {
    return test_ad_modes::FromName(test_ad_modes::kDisplayModes, name);
}

inline std::optional<VideoAdsMode> VideoAdsModeFromName(std::string_view name) {
    return test_ad_modes::FromName(test_ad_modes::kVideoModes, name);
}

inline std::string_view ModeName(DisplayAdsMode mode) {
    return test_ad_modes::NameOf(test_ad_modes::kDisplayModes, mode);
}

inline std::string_view ModeName(VideoAdsMode mode) {
    return test_ad_modes::NameOf(test_ad_modes::kVideoModes, mode);
}
