#include "platform/driver/TextValues.h"

#include "platform/base/FloatChars.h"
#include "platform/render/PixelSource.h"

#include <charconv>
#include <cmath>

std::optional<std::int64_t> TextValues::Integer(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1); // from_chars takes a minus sign only
    }
    std::int64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [at, error] = std::from_chars(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> TextValues::Number(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
    }
    double value = 0;
    const char* end = digits.data() + digits.size();
    auto [at, error] = FloatChars::Parse(digits.data(), end, value);
    if (digits.empty() || error != std::errc() || at != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<PixelSize> TextValues::Size(std::string_view text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view widthText = text.substr(0, x), heightText = text.substr(x + 1);
    // Signs would read as sizes ("+5x5"), so only plain digits count.
    if (widthText.find_first_of("+-") != std::string_view::npos ||
        heightText.find_first_of("+-") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = Integer(widthText), height = Integer(heightText);
    if (!width || !height || *width < 1 || *height < 1 || *width > kMaxTextureSide ||
        *height > kMaxTextureSide) {
        return std::nullopt;
    }
    return PixelSize{int(*width), int(*height)};
}
