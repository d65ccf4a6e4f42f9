#pragma once
// PictureFormat: the size and frame an exported picture is delivered in. The composition always
// draws the 1024 × 1024 picture; a format other than the default is made from it afterwards, so
// that the default export stays exactly as it was.

#include <array>
#include <optional>
#include <string_view>

enum class PictureFrame { Square, Circle, Rounded };

struct PictureFormat {
    static constexpr int kDefaultSize = 1024;
    static constexpr std::array<int, 4> kSizes{256, 512, 1024, 2048};

    int size = kDefaultSize;
    PictureFrame frame = PictureFrame::Square;

    bool IsDefault() const { return size == kDefaultSize && frame == PictureFrame::Square; }
    static bool IsOfferedSize(int side) {
        for (int offered : kSizes) {
            if (offered == side) {
                return true;
            }
        }
        return false;
    }
    // "square", "circle" or "rounded"; none for any other word.
    static std::optional<PictureFrame> FrameNamed(std::string_view word) {
        if (word == "square") {
            return PictureFrame::Square;
        }
        if (word == "circle") {
            return PictureFrame::Circle;
        }
        if (word == "rounded") {
            return PictureFrame::Rounded;
        }
        return std::nullopt;
    }
    bool operator==(const PictureFormat&) const = default;
};
