#pragma once
// SlotPreview: the picture a slot button shows: the slot's preview file (PNG) decoded into a texture
// named after the file without its extension, as a sprite of the whole texture (pivot at the centre,
// 100 pixels per unit).

#include "platform/base/Result.h"

#include <memory>
#include <string>

class DataDirectory;
class Sprite;

class SlotPreview {
  public:
    static constexpr const char* kExtension = ".avatarPreview";

    // The preview of the slot `slotName` ("slot3" reads "slot3.avatarPreview"); an error naming the
    // file when it cannot be read or is not a picture.
    static Result<std::shared_ptr<Sprite>> Load(const DataDirectory& data, const std::string& slotName);
};
