#include "ads/Banner.h"

#include "platform/DataDirectory.h"
#include "platform/ImageCodec.h"
#include "platform/Log.h"

std::string Banner::FileName(std::int32_t id) {
    return "banner" + std::to_string(id) + ".banner";
}

Result<std::shared_ptr<Sprite>> Banner::LoadPicture(const DataDirectory& data, std::int32_t id) {
    const std::string name = FileName(id);
    AM_TRY_ASSIGN(std::vector<std::uint8_t> bytes, data.ReadAllBytes(name));
    AM_TRY_ASSIGN(Texture texture, ImageCodec::DecodeImage(bytes, name));
    auto shared = std::make_shared<Texture>(std::move(texture));
    shared->SetName(name);
    const Rect whole{0, 0, float(shared->width()), float(shared->height())};
    auto sprite = Sprite::Create(shared, whole, {0.5f, 0.5f}, kPixelsPerUnit, name);
    if (!sprite) {
        return MakeError(name + ": the picture is empty");
    }
    return sprite;
}

std::shared_ptr<Sprite> Banner::banner(const DataDirectory& data) {
    if (cashedBanner) {
        return cashedBanner;
    }
    if (!data.Exists(FileName(id))) {
        return nullptr;
    }
    auto loaded = LoadPicture(data, id);
    if (!loaded) {
        Log::Warning("Offline banners: " + loaded.error());
        return nullptr;
    }
    cashedBanner = std::move(loaded.value());
    return cashedBanner;
}
