/*
 * Translates test ad modes to and from their names, using one table per mode type for both
 * directions so that the two cannot drift apart. The public functions pick the table, and two
 * templates search it from the front. A mode added to an enumeration needs a row here and a larger
 * array size.
 */
#include "platform/ads/desktop/TestAdModes.h"

#include <array>
#include <utility>

namespace {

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
std::optional<Mode> FromName(const std::array<std::pair<std::string_view, Mode>, N>& modes, std::string_view name) {
    for (const auto& [text, mode] : modes) {
        // The match is exact and case-sensitive: "nofill" is found, while "NoFill" gives no value
        // and leaves the choice to the caller.
        if (text == name) {
            return mode;
        }
    }
    return std::nullopt;
}

template <class Mode, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, Mode>, N>& modes, Mode mode) {
    for (const auto& [text, m] : modes) {
        if (m == mode) {
            return text;
        }
    }
    // Reached only by a mode without a row in its table.
    return "?";
}

} // namespace

std::optional<DisplayAdsMode> DisplayAdsModeFromName(std::string_view name) {
    return FromName(kDisplayModes, name);
}

std::optional<VideoAdsMode> VideoAdsModeFromName(std::string_view name) {
    return FromName(kVideoModes, name);
}

std::string_view ModeName(DisplayAdsMode mode) {
    return NameOf(kDisplayModes, mode);
}

std::string_view ModeName(VideoAdsMode mode) {
    return NameOf(kVideoModes, mode);
}
