#pragma once
// GalleryMode: how the desktop gallery answers, so that every outcome of an export can be tried on
// the desktop (the --gallery-mode option): access authorised and saves written, access refused, or
// access authorised and every save failing.

#include <optional>
#include <string_view>

enum class GalleryMode { Authorised, Refused, FailingSaves };

class GalleryModes {
  public:
    // "authorised", "refused", "failing".
    static std::string_view Name(GalleryMode mode);
    static std::optional<GalleryMode> FromName(std::string_view name);
};
