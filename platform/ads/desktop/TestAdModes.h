#pragma once
// How a desktop test network answers, as the command line chooses it. Display ads: every request
// fills, none does, each one fills or not at random (seeded), or ads load but fail when shown.
// Video ads: fill, no fill, flaky, or the first initialisations fail before one succeeds.

#include <optional>
#include <string_view>

enum class DisplayAdsMode { Fill, NoFill, Flaky, FailShow };
enum class VideoAdsMode { Fill, NoFill, Flaky, FailInit };

std::optional<DisplayAdsMode> DisplayAdsModeFromName(std::string_view name);
std::optional<VideoAdsMode> VideoAdsModeFromName(std::string_view name);
std::string_view ModeName(DisplayAdsMode mode);
std::string_view ModeName(VideoAdsMode mode);
