#include "platform/pictures/PngDirectDecoder.h"

#include "platform/pictures/PngFormat.h"

#include <libdeflate.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// libpng refuses longer chunks other than image data by default; such files are left to it.
constexpr uint32_t kMaxChunkLength = 8000000;

constexpr uint32_t ChunkType(const char (&name)[5]) {
    return uint32_t(uint8_t(name[0])) << 24 | uint32_t(uint8_t(name[1])) << 16 |
           uint32_t(uint8_t(name[2])) << 8 | uint32_t(uint8_t(name[3]));
}

constexpr uint32_t kHeader = ChunkType("IHDR");
constexpr uint32_t kImageData = ChunkType("IDAT");
constexpr uint32_t kTransparency = ChunkType("tRNS");

bool IsLetter(uint8_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A lower-case first letter marks an ancillary chunk, which a reader may skip.
bool IsCritical(uint32_t type) {
    return (type & 0x20000000u) == 0;
}

struct Chunk {
    uint32_t type = 0;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

// The chunk at `position`, which then moves past it. False when it runs past the end, its name is
// not four letters or it is too long; a critical chunk must also match its CRC (libpng skips
// ancillary chunks with a bad one).
bool ReadChunk(std::span<const uint8_t> bytes, size_t& position, Chunk& chunk) {
    if (bytes.size() - position < PngFormat::kChunkOverhead) {
        return false;
    }
    const uint8_t* at = bytes.data() + position;
    chunk.length = PngFormat::ReadBigEndian32(at);
    chunk.type = PngFormat::ReadBigEndian32(at + 4);
    chunk.data = at + 8;
    if (chunk.length > kMaxChunkLength ||
        bytes.size() - position - PngFormat::kChunkOverhead < chunk.length) {
        return false;
    }
    for (int i = 4; i < 8; ++i) {
        if (!IsLetter(at[i])) {
            return false;
        }
    }
    if (IsCritical(chunk.type) && libdeflate_crc32(0, at + 4, size_t{chunk.length} + 4) !=
                                      PngFormat::ReadBigEndian32(chunk.data + chunk.length)) {
        return false;
    }
    position += PngFormat::kChunkOverhead + chunk.length;
    return true;
}

// Channels of the picture when its header is one this decoder takes (8-bit RGB or RGBA, the
// standard compression and filter methods, no interlace) and of the expected size; else 0.
int ChannelsFromHeader(const Chunk& header, int width, int height) {
    if (header.type != kHeader || header.length != 13) {
        return 0;
    }
    const uint8_t* d = header.data;
    if (PngFormat::ReadBigEndian32(d) != uint32_t(width) ||
        PngFormat::ReadBigEndian32(d + 4) != uint32_t(height) || d[8] != 8 || d[10] != 0 || d[11] != 0 ||
        d[12] != 0) {
        return 0;
    }
    return d[9] == 6 ? 4 : d[9] == 2 ? 3 : 0;
}

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates the zlib stream into exactly `out`: every byte of input used, every output byte written.
bool Inflate(std::span<const uint8_t> stream, std::span<uint8_t> out) {
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor) {
        return false;
    }
    size_t used = 0;
    size_t written = 0;
    return libdeflate_zlib_decompress_ex(decompressor.get(), stream.data(), stream.size(), out.data(),
                                         out.size(), &used, &written) == LIBDEFLATE_SUCCESS &&
           used == stream.size() && written == out.size();
}

uint8_t Paeth(int a, int b, int c) {
    int p = a + b - c;
    int pa = p > a ? p - a : a - p;
    int pb = p > b ? p - b : b - p;
    int pc = p > c ? p - c : c - p;
    return uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// One RGBA pixel's four channels at once (GCC and Clang vector types); the app's pictures are RGBA.
using Bytes4 = uint8_t __attribute__((vector_size(4)));
using Shorts4 = int16_t __attribute__((vector_size(8)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));

Bytes4 LoadPixel(const uint8_t* p) {
    Bytes4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void StorePixel(uint8_t* p, Bytes4 v) {
    std::memcpy(p, &v, sizeof v);
}

Shorts4 Widen(Bytes4 v) {
    return __builtin_convertvector(v, Shorts4);
}

#if defined(__SSE2__)
// Paeth's predictor for one pixel, all four channels in 16-bit lanes without branches: a (left), b
// (above) or c (above left), whichever is nearest to a + b - c, preferring them in that order.
__m128i Paeth4(__m128i a, __m128i b, __m128i c) {
    const __m128i zero = _mm_setzero_si128();
    const auto abs = [zero](__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(zero, v)); };
    __m128i pa = abs(_mm_sub_epi16(b, c));
    __m128i pb = abs(_mm_sub_epi16(a, c));
    __m128i pc = abs(_mm_sub_epi16(_mm_add_epi16(a, b), _mm_add_epi16(c, c)));
    __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    __m128i takeC = _mm_and_si128(notA, _mm_cmpgt_epi16(pb, pc));
    __m128i takeB = _mm_andnot_si128(takeC, notA);
    return _mm_or_si128(_mm_or_si128(_mm_andnot_si128(notA, a), _mm_and_si128(takeB, b)),
                        _mm_and_si128(takeC, c));
}

__m128i LoadWide(const uint8_t* p) {
    int32_t word;
    std::memcpy(&word, p, sizeof word);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(word), _mm_setzero_si128());
}

void StoreNarrow(uint8_t* p, __m128i v) {
    int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(v, v));
    std::memcpy(p, &word, sizeof word);
}

void UnfilterPaeth4(uint8_t* row, const uint8_t* prior, size_t length) {
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i left = _mm_setzero_si128(), aboveLeft = _mm_setzero_si128();
    for (size_t i = 0; i < length; i += 4) {
        __m128i above = LoadWide(prior + i);
        left = _mm_and_si128(_mm_add_epi16(LoadWide(row + i), Paeth4(left, above, aboveLeft)), low);
        aboveLeft = above;
        StoreNarrow(row + i, left);
    }
}
#else
void UnfilterPaeth4(uint8_t* row, const uint8_t* prior, size_t length) {
    for (size_t i = 0; i < 4; ++i) {
        row[i] = uint8_t(row[i] + prior[i]);
    }
    for (size_t i = 4; i < length; ++i) {
        row[i] = uint8_t(row[i] + Paeth(row[i - 4], prior[i], prior[i - 4]));
    }
}
#endif

// The four-byte-pixel filters, a pixel at a time.
bool Unfilter4(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length) {
    Bytes4 left{0, 0, 0, 0};
    switch (filter) {
    case 1:
        for (size_t i = 0; i < length; i += 4) {
            left = LoadPixel(row + i) + left;
            StorePixel(row + i, left);
        }
        return true;
    case 3:
        for (size_t i = 0; i < length; i += 4) {
            Shorts4 mean = (Widen(left) + Widen(LoadPixel(prior + i))) >> 1;
            left = LoadPixel(row + i) + __builtin_convertvector(mean, Bytes4);
            StorePixel(row + i, left);
        }
        return true;
    case 4:
        UnfilterPaeth4(row, prior, length);
        return true;
    default:
        return false;
    }
}

// Undoes one row's filter in place; `prior` is the row above, already undone (zeros for the first).
bool Unfilter(uint8_t filter, uint8_t* row, const uint8_t* prior, size_t length, size_t bpp) {
    if (filter == 0) {
        return true;
    }
    if (filter == 2) {
        size_t i = 0;
        for (; i + sizeof(Bytes16) <= length; i += sizeof(Bytes16)) {
            Bytes16 up, own;
            std::memcpy(&up, prior + i, sizeof up);
            std::memcpy(&own, row + i, sizeof own);
            own += up;
            std::memcpy(row + i, &own, sizeof own);
        }
        for (; i < length; ++i) {
            row[i] = uint8_t(row[i] + prior[i]);
        }
        return true;
    }
    if (bpp == 4) {
        return Unfilter4(filter, row, prior, length);
    }
    switch (filter) {
    case 1:
        for (size_t i = bpp; i < length; ++i) {
            row[i] = uint8_t(row[i] + row[i - bpp]);
        }
        return true;
    case 3:
        for (size_t i = 0; i < bpp; ++i) {
            row[i] = uint8_t(row[i] + (prior[i] >> 1));
        }
        for (size_t i = bpp; i < length; ++i) {
            row[i] = uint8_t(row[i] + ((row[i - bpp] + prior[i]) >> 1));
        }
        return true;
    case 4:
        for (size_t i = 0; i < bpp; ++i) {
            row[i] = uint8_t(row[i] + prior[i]);
        }
        for (size_t i = bpp; i < length; ++i) {
            row[i] = uint8_t(row[i] + Paeth(row[i - bpp], prior[i], prior[i - bpp]));
        }
        return true;
    default:
        return false; // libpng reports the bad filter type
    }
}

void StoreRow(const uint8_t* row, size_t width, int channels, uint8_t* target) {
    if (channels == 4) {
        std::memcpy(target, row, width * 4);
        return;
    }
    for (size_t x = 0; x < width; ++x, row += 3, target += 4) {
        target[0] = row[0];
        target[1] = row[1];
        target[2] = row[2];
        target[3] = 255;
    }
}

// The inflated rows, each led by its filter byte, become the picture where they lie: each row moves
// down over the filter bytes before it and is unfiltered against the row above, now just before it;
// then the rows swap ends, as the texture stores them bottom up.
bool UnfilterInPlace(uint8_t* data, size_t rows, size_t rowBytes) {
    const std::vector<uint8_t> zeros(rowBytes, 0);
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* filtered = data + y * (rowBytes + 1);
        const uint8_t filter = filtered[0];
        uint8_t* row = data + y * rowBytes;
        std::memmove(row, filtered + 1, rowBytes);
        if (!Unfilter(filter, row, y == 0 ? zeros.data() : row - rowBytes, rowBytes, 4)) {
            return false;
        }
    }
    // Whole-row copies through one spare row: libc's copies are several times faster than a byte swap.
    std::vector<uint8_t> spare(rowBytes);
    for (size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::memcpy(spare.data(), data + top * rowBytes, rowBytes);
        std::memcpy(data + top * rowBytes, data + bottom * rowBytes, rowBytes);
        std::memcpy(data + bottom * rowBytes, spare.data(), rowBytes);
    }
    return true;
}

} // namespace

bool PngDirectDecoder::TryDecode(std::span<const uint8_t> bytes, int width, int height,
                                 std::span<uint8_t> out) {
    const size_t columns = size_t(width > 0 ? width : 0);
    const size_t rows = size_t(height > 0 ? height : 0);
    if (columns == 0 || rows == 0 || out.size() < columns * rows * 4 || !PngFormat::HasSignature(bytes)) {
        return false;
    }
    size_t position = sizeof PngFormat::kSignature;
    Chunk chunk;
    if (!ReadChunk(bytes, position, chunk)) {
        return false;
    }
    const int channels = ChannelsFromHeader(chunk, width, height);
    if (channels == 0) {
        return false;
    }
    // Before the image data: ancillary chunks only (a palette or transparency changes the pixels).
    do {
        if (!ReadChunk(bytes, position, chunk) || (chunk.type != kImageData && IsCritical(chunk.type)) ||
            chunk.type == kTransparency) {
            return false;
        }
    } while (chunk.type != kImageData);
    // The image data runs on through consecutive IDAT chunks; what follows them is not read.
    std::vector<uint8_t> joined;
    std::span<const uint8_t> stream(chunk.data, chunk.length);
    for (size_t next = position; ReadChunk(bytes, next, chunk) && chunk.type == kImageData;) {
        if (joined.empty()) {
            joined.assign(stream.begin(), stream.end());
        }
        joined.insert(joined.end(), chunk.data, chunk.data + chunk.length);
        stream = joined;
    }
    const size_t rowBytes = columns * size_t(channels);
    const size_t filteredSize = rows * (rowBytes + 1);
    if (channels == 4 && out.size() >= filteredSize) {
        return Inflate(stream, out.first(filteredSize)) && UnfilterInPlace(out.data(), rows, rowBytes);
    }
    std::unique_ptr<uint8_t[]> filtered(new uint8_t[filteredSize]);
    if (!Inflate(stream, {filtered.get(), filteredSize})) {
        return false;
    }
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prior = zeros.data();
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* line = filtered.get() + y * (rowBytes + 1);
        if (!Unfilter(line[0], line + 1, prior, rowBytes, size_t(channels))) {
            return false;
        }
        // PNG rows run top down; the texture's from the bottom up.
        StoreRow(line + 1, columns, channels, out.data() + (rows - 1 - y) * columns * 4);
        prior = line + 1;
    }
    return true;
}
