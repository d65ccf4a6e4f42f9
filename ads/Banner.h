#pragma once
// Banner: one advertised app of the offline banners: its picture file's id, the minimum user age,
// and per platform the advertised app's package identifier and the address a tap opens.

#include "platform/pictures/Sprite.h"

#include <cstdint>
#include <memory>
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

    // "banner" + id + ".banner".
    static std::string FileName(std::int32_t id);
    // Where a new configuration's picture waits until the configuration is applied.
    static std::string NewFileName(std::int32_t id);
};
