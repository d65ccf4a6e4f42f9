#pragma once
// Banner: one advertised app of the offline banners: its picture file's id, the minimum user age,
// and per platform the advertised app's package identifier and the address a tap opens. A built-in
// banner also names the words drawn over its picture, so that it speaks the device's language.

#include "platform/base/RgbaColor.h"
#include "platform/pictures/Sprite.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class Banner {
  public:
    // Downloaded pictures are drawn at this scale.
    static constexpr float kPixelsPerUnit = 40;

    std::int32_t id = 0;
    float rate = 0; // kept as configured; the choice of banner does not use it
    std::int32_t age = 18;
    std::string androidBundle;
    std::string iosBundle;
    std::string pcBundle;
    std::string androidUrl;
    std::string iosUrl;
    std::string pcUrl;
    // The picture, set with the scene for the built-in banners; downloaded ones are decoded from
    // their files when shown (BannerPictures).
    std::shared_ptr<Sprite> cashedBanner;

    // A built-in banner's words: the text keys of the app's name and of its line, and the colour
    // they are written in over the picture. A served banner's picture carries its own words.
    struct Captions {
        std::string title;
        std::string line;
        RgbaColor color = RgbaColor::white;
    };
    std::optional<Captions> captions;

    // "banner" + id + ".banner".
    static std::string FileName(std::int32_t id);
    // Where a new configuration's picture waits until the configuration is applied.
    static std::string NewFileName(std::int32_t id);
};
