#pragma once
// PictureDecoder: decodes several encoded pictures at once, one per core. Each worker decodes into a
// texture of its own, so the lazy decode of shared textures (frame thread only) is never touched;
// the finished textures are handed back to the caller's thread.

#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct EncodedPicture {
    std::span<const uint8_t> bytes; // PNG or JPEG, alive until DecodeAll returns
    std::string name;               // the texture's name, also used in error messages
};

class PictureDecoder {
  public:
    // One result per picture, in order: the decoded texture or the error naming the picture.
    // `threads` 0 uses every core.
    static std::vector<Result<Texture>> DecodeAll(std::span<const EncodedPicture> pictures,
                                                  unsigned threads = 0);
};
