#include "platform/native/desktop/GalleryModes.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<GalleryMode, std::string_view>, 3> kNames{{
    {GalleryMode::Authorised, "authorised"},
    {GalleryMode::Refused, "refused"},
    {GalleryMode::FailingSaves, "failing"},
}};

} // namespace

std::string_view GalleryModes::Name(GalleryMode mode) {
    for (const auto& [value, name] : kNames) {
        if (value == mode) {
            return name;
        }
    }
    return "unknown";
}

std::optional<GalleryMode> GalleryModes::FromName(std::string_view name) {
    for (const auto& [value, text] : kNames) {
        if (text == name) {
            return value;
        }
    }
    return std::nullopt;
}
