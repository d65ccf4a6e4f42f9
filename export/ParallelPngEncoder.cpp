#include "export/ParallelPngEncoder.h"

#include "platform/pictures/OverwriteAllocator.h"
#include "platform/pictures/PngFormat.h"
#include "platform/threads/ParallelFor.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <string>

namespace {

constexpr uint8_t kUpFilter = 2;
constexpr std::size_t kWindow = 32768;
constexpr std::size_t kBandBytes = std::size_t{128} << 10;

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                              static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    out.insert(out.end(), bytes, bytes + 4);
}

void PutChunk(std::vector<uint8_t>& out, const char* type, const uint8_t* data, std::size_t length) {
    PutBigEndian32(out, static_cast<uint32_t>(length));
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBigEndian32(out, static_cast<uint32_t>(crc));
}

// Rows in file order (top row first) over the texture's rows (bottom row first).
struct Picture {
    const uint8_t* data;
    std::size_t stride;
    int height;

    const uint8_t* FileRow(int row) const {
        return data + static_cast<std::size_t>(height - 1 - row) * stride;
    }
};

// Sixteen bytes at a time in a vector register (GCC and Clang vector types), as fast at -O2 as at -O3.
using Bytes16 = uint8_t __attribute__((vector_size(16)));

void SubtractRow(uint8_t* out, const uint8_t* row, const uint8_t* above, std::size_t length) {
    std::size_t i = 0;
    for (; i + 16 <= length; i += 16) {
        Bytes16 a, b;
        std::memcpy(&a, row + i, 16);
        std::memcpy(&b, above + i, 16);
        Bytes16 difference = a - b;
        std::memcpy(out + i, &difference, 16);
    }
    for (; i < length; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - above[i]);
    }
}

// Filtered file rows first..end-1: the filter byte, then each byte less the byte above it.
void FilterRows(const Picture& picture, int first, int end, OverwriteBytes& out) {
    // A local length: stores through uint8_t pointers could otherwise change a member's value.
    const std::size_t stride = picture.stride;
    out.resize(static_cast<std::size_t>(end - first) * (stride + 1));
    uint8_t* target = out.data();
    for (int row = first; row < end; ++row, target += stride + 1) {
        const uint8_t* current = picture.FileRow(row);
        uint8_t* filtered = target + 1;
        target[0] = kUpFilter;
        if (row == 0) {
            std::memcpy(filtered, current, stride); // the row above the first is all zeros
            continue;
        }
        SubtractRow(filtered, current, picture.FileRow(row - 1), stride);
    }
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    OverwriteBytes deflated; // deflate's bound, of which the first `deflatedLength` bytes are used
    std::size_t deflatedLength = 0;
    uLong adler = 1;
    std::size_t filteredLength = 0;
    bool ok = false;
};

// Raw deflate of one band, primed with the filtered bytes just before it, ended on a byte boundary
// (or as the stream's end for the last band).
bool DeflateBand(const Picture& picture, int level, Band& band) {
    OverwriteBytes filtered;
    int rowsBefore = static_cast<int>((kWindow + picture.stride) / (picture.stride + 1));
    int primeRow = std::max(0, band.firstRow - rowsBefore);
    FilterRows(picture, primeRow, band.endRow, filtered);
    std::size_t primeLength = static_cast<std::size_t>(band.firstRow - primeRow) * (picture.stride + 1);
    const uint8_t* own = filtered.data() + primeLength;
    band.filteredLength = filtered.size() - primeLength;
    band.adler = adler32(1L, own, static_cast<uInt>(band.filteredLength));

    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return false;
    }
    std::size_t dictionary = std::min(primeLength, kWindow);
    bool ok = dictionary == 0 ||
              deflateSetDictionary(&stream, own - dictionary, static_cast<uInt>(dictionary)) == Z_OK;
    band.deflated.resize(deflateBound(&stream, static_cast<uLong>(band.filteredLength)) + 16);
    stream.next_in = const_cast<uint8_t*>(own);
    stream.avail_in = static_cast<uInt>(band.filteredLength);
    stream.next_out = band.deflated.data();
    stream.avail_out = static_cast<uInt>(band.deflated.size());
    int result = ok ? deflate(&stream, band.last ? Z_FINISH : Z_SYNC_FLUSH) : Z_STREAM_ERROR;
    ok = ok && (band.last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0;
    // Left at the bound: the bytes beyond the output were never touched, so they cost no memory.
    band.deflatedLength = band.deflated.size() - stream.avail_out;
    deflateEnd(&stream);
    return ok;
}

std::array<uint8_t, 2> ZlibHeader(int level) {
    uint8_t cmf = 0x78; // deflate, 32 KiB window
    int levelFlag = level == 1 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    uint8_t flg = static_cast<uint8_t>(levelFlag << 6);
    flg = static_cast<uint8_t>(flg + (31 - (cmf * 256 + flg) % 31) % 31);
    return {cmf, flg};
}

void PutHeader(std::vector<uint8_t>& out, const Texture& texture) {
    std::vector<uint8_t> ihdr;
    PutBigEndian32(ihdr, static_cast<uint32_t>(texture.width()));
    PutBigEndian32(ihdr, static_cast<uint32_t>(texture.height()));
    bool alpha = texture.format() == TextureFormat::RGBA32;
    const uint8_t rest[5] = {8, static_cast<uint8_t>(alpha ? 6 : 2), 0, 0, 0};
    ihdr.insert(ihdr.end(), rest, rest + 5);
    out.insert(out.end(), std::begin(PngFormat::kSignature), std::end(PngFormat::kSignature));
    PutChunk(out, "IHDR", ihdr.data(), ihdr.size());
}

// Appends bytes to the IDAT chunk's data, carrying the chunk's CRC along.
void PutData(std::vector<uint8_t>& out, uLong& crc, const uint8_t* data, std::size_t length) {
    out.insert(out.end(), data, data + length);
    crc = crc32(crc, data, static_cast<uInt>(length));
}

// The file in one buffer: the bands go straight into the IDAT chunk, not through a copy of the
// zlib stream first.
std::vector<uint8_t> Assemble(const Texture& texture, int level, const std::vector<Band>& bands) {
    std::size_t streamLength = 2 + 4; // zlib header and checksum
    uLong adler = 1;
    for (const Band& band : bands) {
        streamLength += band.deflatedLength;
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.filteredLength));
    }
    std::vector<uint8_t> png;
    png.reserve(33 + 12 + streamLength + 12);
    PutHeader(png, texture);
    PutBigEndian32(png, static_cast<uint32_t>(streamLength));
    const uint8_t idat[4] = {'I', 'D', 'A', 'T'};
    uLong crc = crc32(0L, Z_NULL, 0);
    PutData(png, crc, idat, 4);
    const std::array<uint8_t, 2> header = ZlibHeader(level);
    PutData(png, crc, header.data(), header.size());
    for (const Band& band : bands) {
        PutData(png, crc, band.deflated.data(), band.deflatedLength);
    }
    const uint8_t checksum[4] = {static_cast<uint8_t>(adler >> 24), static_cast<uint8_t>(adler >> 16),
                                 static_cast<uint8_t>(adler >> 8), static_cast<uint8_t>(adler)};
    PutData(png, crc, checksum, 4);
    PutBigEndian32(png, static_cast<uint32_t>(crc));
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

std::vector<Band> MakeBands(const Picture& picture) {
    int rowsPerBand = static_cast<int>(std::max<std::size_t>(1, kBandBytes / (picture.stride + 1)));
    std::vector<Band> bands;
    for (int first = 0; first < picture.height; first += rowsPerBand) {
        Band band;
        band.firstRow = first;
        band.endRow = std::min(picture.height, first + rowsPerBand);
        band.last = band.endRow == picture.height;
        bands.push_back(std::move(band));
    }
    return bands;
}

} // namespace

Result<std::vector<uint8_t>> ParallelPngEncoder::Encode(const Texture& texture, int level, unsigned threads) {
    std::string name = texture.name().empty() ? std::string("picture") : texture.name();
    AM_TRY(texture.EnsureDecoded());
    if (texture.width() == 0 || texture.height() == 0) {
        return MakeError(name + ": cannot encode an empty texture");
    }
    level = std::clamp(level, 1, 9);
    Picture picture{texture.Data(), texture.RowStride(), texture.height()};
    std::vector<Band> bands = MakeBands(picture);
    ParallelFor::Run(bands.size(), threads,
                     [&](std::size_t i, unsigned) { bands[i].ok = DeflateBand(picture, level, bands[i]); });
    for (const Band& band : bands) {
        if (!band.ok) {
            return MakeError(name + ": PNG compression failed");
        }
    }
    return Assemble(texture, level, bands);
}
