#pragma once
// TextValues: strict readers for the numbers and sizes that the command line and UI scripts take.
// A value is read whole or not at all: "12px", "1e400" or " 3" give none, so a typo never turns
// into a surprising number.

#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <optional>
#include <string_view>

class TextValues {
  public:
    // A decimal integer, optionally signed.
    static std::optional<std::int64_t> Integer(std::string_view text);
    // A finite decimal number ("3", "-0.5", "1.5e2").
    static std::optional<double> Number(std::string_view text);
    // "WIDTHxHEIGHT" in pixels ("1080x1920"; an upper-case X too), each side 1..16384.
    static std::optional<PixelSize> Size(std::string_view text);
};
