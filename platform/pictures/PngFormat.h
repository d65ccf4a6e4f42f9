#pragma once
// PngFormat: the byte layout every PNG reader and writer here shares: the file's signature and the
// frame around each chunk (big-endian length, four-letter type, data, CRC).

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class PngFormat {
  public:
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr size_t kChunkOverhead = 12; // length, type, CRC

    static bool HasSignature(std::span<const uint8_t> bytes) {
        return bytes.size() >= sizeof kSignature &&
               std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
    }

    static uint32_t ReadBigEndian32(const uint8_t* p) {
        return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
    }
};
