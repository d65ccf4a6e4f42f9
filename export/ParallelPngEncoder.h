#pragma once
// ParallelPngEncoder: PNG files of 8-bit RGB or RGBA textures, deflated in bands of rows on several
// cores. Every row uses the "up" filter; each band is deflated on its own, primed with the 32 KiB
// of filtered data before it so that it compresses almost as one stream, and the bands are joined
// into one zlib stream with its checksum. The bytes depend on the picture and the level only, not
// on the number of threads.

#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

#include <cstdint>
#include <vector>

class ParallelPngEncoder {
  public:
    // `level` is zlib's 1..9 (clamped); `threads` 0 uses every core. Fails for an empty texture or
    // one whose pixels cannot be decoded.
    static Result<std::vector<uint8_t>> Encode(const Texture& texture, int level = 6, unsigned threads = 0);
};
