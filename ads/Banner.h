#pragma once
// Banner: one advertised app of the offline banners: its picture file's id, the minimum user age,
// and per platform the advertised app's package identifier and the address a tap opens.

#include "platform/Result.h"
#include "platform/Sprite.h"

#include <cstdint>
#include <memory>
#include <string>

class DataDirectory;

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
    // The picture once loaded; set with the scene for the built-in banners.
    std::shared_ptr<Sprite> cashedBanner;

    // The picture: the loaded one, else the picture file of `id`, kept once it loads. A missing or
    // undecodable file gives none and is tried again on the next use.
    std::shared_ptr<Sprite> banner(const DataDirectory& data);

    // "banner" + id + ".banner".
    static std::string FileName(std::int32_t id);
    // Reads and decodes a picture file (PNG or JPEG, within the codecs' size limits) into a sprite
    // over the whole picture, pivot in the centre.
    static Result<std::shared_ptr<Sprite>> LoadPicture(const DataDirectory& data, std::int32_t id);
};
