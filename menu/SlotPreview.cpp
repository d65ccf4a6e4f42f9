#include "menu/SlotPreview.h"

#include "platform/files/DataDirectory.h"
#include "platform/pictures/Sprite.h"
#include "platform/pictures/Texture.h"

#include <cstdint>
#include <vector>

namespace {

// The texture starts at this size; decoding gives it the picture's own.
constexpr int kStartSide = 64;

} // namespace

Result<std::shared_ptr<Sprite>> SlotPreview::Load(const DataDirectory& data, const std::string& slotName) {
    const std::string file = slotName + kExtension;
    AM_TRY_ASSIGN(std::vector<std::uint8_t> bytes, data.ReadAllBytes(file));
    auto texture = std::make_shared<Texture>(kStartSide, kStartSide, TextureFormat::RGBA32, slotName);
    if (Status decoded = texture->LoadImage(bytes); !decoded) {
        return MakeError(file + ": " + decoded.error());
    }
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture);
    if (!sprite) {
        return MakeError(file + ": the picture cannot be shown");
    }
    return sprite;
}
