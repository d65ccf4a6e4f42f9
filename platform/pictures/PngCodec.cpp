/*
 * Turns PNG bytes into bottom-up 8-bit RGBA rows and textures back into PNG bytes, and reads size
 * and alpha from the chunk headers without inflating anything. Decoding tries the direct decoder
 * first and falls back to libpng, which then also supplies the error text. The libpng paths share
 * one pattern: a PngIo on the caller's stack carries input, output and message through the
 * callbacks, a reader or writer object owns the libpng structs, and a small setjmp frame makes the
 * calls that may jump. A false result from such a frame means the message is in PngIo. ReadInfo
 * comes before decoding, since its size fixes the output layout.
 */
#include "platform/pictures/PngCodec.h"

#include "platform/pictures/PngDirectDecoder.h"
#include "platform/pictures/PngFormat.h"

#include <png.h>

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// PNG's four-byte integers stop at 2^31 - 1; ReadInfo holds width and height to the same limit, so
// both fit an int.
constexpr uint32_t kMaxChunkLength = 0x7fffffffu;

// Takes the raw IHDR bytes. Palette pictures (3) have no 16-bit form because their samples index
// at most 256 entries; the types with several channels exist only at 8 and 16 bits.
bool ValidDepthForColorType(int colorType, int depth) {
    switch (colorType) {
    case 0:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3:
        return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6:
        return depth == 8 || depth == 16;
    default:
        return false;
    }
}

// State shared with libpng's callbacks. Plain data: libpng's error jump passes over its users.
struct PngIo {
    const uint8_t* input = nullptr;
    size_t inputSize = 0;
    // Never exceeds inputSize: OnRead checks the length before it advances.
    size_t inputPosition = 0;
    uint8_t* output = nullptr; // malloc'ed, grown by OnWrite, freed by the owner of the PngIo
    size_t outputSize = 0;
    size_t outputCapacity = 0;
    // A fixed array rather than a string, so the error path allocates nothing and the text
    // outlives the libpng structs.
    char message[200] = "";
};

// libpng requires that an error handler does not return. The text is copied into PngIo first, cut
// to fit if long, and control then lands in whichever frame below last called setjmp.
void OnError(png_structp png, png_const_charp message) {
    auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
    std::snprintf(io->message, sizeof io->message, "PNG error: %s", message);
    png_longjmp(png, 1);
}

// libpng warns about harmless details (odd colour profiles, extra bytes); the picture is still good.
void OnWarning(png_structp, png_const_charp) {}

// Comparing with the bytes left, rather than adding length to the position, cannot wrap around.
void OnRead(png_structp png, png_bytep target, size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    if (length > io->inputSize - io->inputPosition) {
        png_error(png, "unexpected end of file (truncated)");
    }
    std::memcpy(target, io->input + io->inputPosition, length);
    io->inputPosition += length;
}

// Grows the buffer by doubling, or to the exact need when that is larger: with capacity 100, 90
// bytes used and 20 more to write, it becomes max(200, 110) = 200. The first write starts from
// capacity 0 and so gets exactly its own length.
void OnWrite(png_structp png, png_bytep source, size_t length) {
    auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
    if (length > io->outputCapacity - io->outputSize) {
        size_t capacity = std::max(io->outputCapacity * 2, io->outputSize + length);
        void* grown = std::realloc(io->output, capacity);
        // On failure the old block is still held by io->output and is freed by PngWriter;
        // png_error does not return, so the null is never stored.
        if (grown == nullptr) {
            png_error(png, "out of memory");
        }
        io->output = static_cast<uint8_t*>(grown);
        io->outputCapacity = capacity;
    }
    std::memcpy(io->output + io->outputSize, source, length);
    io->outputSize += length;
}

void OnFlush(png_structp) {}

// Owns the libpng read objects; lives in a frame that libpng's jump never passes.
struct PngReader {
    // The member order matters: info is created from png. If either creation fails info is null,
    // so callers need to test only that.
    explicit PngReader(PngIo* io)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, io, OnError, OnWarning)),
          info(png ? png_create_info_struct(png) : nullptr) {}
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    png_structp png;
    png_infop info;
};

// Also frees the output buffer, on success and failure alike, so the PngIo must outlive the writer
// and the bytes must be copied out before it goes.
struct PngWriter {
    explicit PngWriter(PngIo* io)
        : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, io, OnError, OnWarning)),
          info(png ? png_create_info_struct(png) : nullptr), owned(io) {}
    ~PngWriter() {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::free(owned->output);
    }
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    png_structp png;
    png_infop info;
    PngIo* owned;
};

// Expands every colour type and depth to 8-bit RGBA: palettes and low-depth greys to 8 bits,
// transparency chunks to alpha, 16 bits scaled down, greys to RGB, opaque pictures given alpha 255.
// Gamma and colour profile chunks are ignored: samples are taken as stored, as they are drawn.
void SetRgbaTransforms(png_structp png, png_infop info) {
    // These queries see the picture as stored, since png_read_update_info has not run yet. A 4-bit
    // grey picture without tRNS is widened to 8 bits, spread to RGB and given a 255 filler: four
    // bytes a pixel. A palette type carries the colour bit, so it skips the grey step.
    int colorType = png_get_color_type(png, info);
    bool transparencyChunk = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    if (transparencyChunk) {
        png_set_tRNS_to_alpha(png);
    }
    if (png_get_bit_depth(png, info) == 16) {
        png_set_scale_16(png);
    }
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) {
        png_set_gray_to_rgb(png);
    }
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparencyChunk) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    // Makes libpng merge the passes of an interlaced picture, so png_read_image delivers finished
    // rows.
    png_set_interlace_handling(png);
}

// The frames below catch libpng's error jump: no C++ object lives in them.
bool ReadHeaderAsRgba(png_structp png, png_infop info, PngIo* io) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    // The order is fixed: source and limits before the first read, transforms between reading the
    // info and updating it. Only after the update does png_get_rowbytes report the RGBA row size
    // that DecodeWithLibpng compares.
    png_set_read_fn(png, io, OnRead);
    png_set_user_limits(png, Texture::kMaxDimension, Texture::kMaxDimension);
    png_read_info(png, info);
    SetRgbaTransforms(png, info);
    png_read_update_info(png, info);
    return true;
}

// The IDAT data is checked to its end (CRC and zlib checksum); chunks after it are not needed.
bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    return true;
}

// Plain values and a borrowed row table, so WriteAll's frame needs no C++ object; the rows belong
// to Encode.
struct PngWriteJob {
    png_uint_32 width;
    png_uint_32 height;
    int colorType;
    int compressionLevel;
    int filters; // 0 leaves the choice to libpng
    png_bytepp rows;
};

bool WriteAll(png_structp png, png_infop info, PngIo* io, const PngWriteJob* job) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_write_fn(png, io, OnWrite, OnFlush);
    png_set_IHDR(png, info, job->width, job->height, 8, job->colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level and filters must be set before the first row is written, as the compressor starts with
    // them.
    png_set_compression_level(png, job->compressionLevel);
    if (job->filters != 0) {
        png_set_filter(png, PNG_FILTER_TYPE_BASE, job->filters);
    }
    png_write_info(png, info);
    png_write_image(png, job->rows);
    png_write_end(png, nullptr);
    return true;
}

// The libpng flags are bit masks, and even PNG_FILTER_NONE is non-zero, so 0 is free to mean no
// choice made.
int FilterFlags(PngFilter filter) {
    switch (filter) {
    case PngFilter::Default:
        return 0;
    case PngFilter::None:
        return PNG_FILTER_NONE;
    case PngFilter::Sub:
        return PNG_FILTER_SUB;
    case PngFilter::Up:
        return PNG_FILTER_UP;
    case PngFilter::Average:
        return PNG_FILTER_AVG;
    case PngFilter::Paeth:
        return PNG_FILTER_PAETH;
    }
    return 0;
}

// Walks the chunks between IHDR and the image data, noting a transparency chunk.
Status ScanToImageData(std::span<const uint8_t> bytes, size_t position, bool& transparencyChunk) {
    while (true) {
        // The position never passes the end, because each step forward is checked first; the
        // subtraction therefore cannot wrap.
        if (bytes.size() - position < PngFormat::kChunkOverhead) {
            return MakeError("PNG ends before its image data (truncated)");
        }
        uint32_t length = PngFormat::ReadBigEndian32(bytes.data() + position);
        const uint8_t* type = bytes.data() + position + 4;
        if (length > kMaxChunkLength) {
            return MakeError("PNG chunk length out of range");
        }
        // Stops at the header of the first IDAT without asking whether its data is complete; a cut
        // there shows up in decoding.
        if (std::memcmp(type, "IDAT", 4) == 0) {
            return Status::Ok();
        }
        if (std::memcmp(type, "IEND", 4) == 0) {
            return MakeError("PNG without image data");
        }
        transparencyChunk = transparencyChunk || std::memcmp(type, "tRNS", 4) == 0;
        if (bytes.size() - position < PngFormat::kChunkOverhead + length) {
            return MakeError("PNG ends inside a chunk (truncated)");
        }
        position += PngFormat::kChunkOverhead + length;
    }
}

} // namespace

bool PngCodec::HasSignature(std::span<const uint8_t> bytes) {
    return PngFormat::HasSignature(bytes);
}

Result<ImageInfo> PngCodec::ReadInfo(std::span<const uint8_t> bytes) {
    // Signature, then the IHDR chunk with its 13 data bytes: 8 + 12 + 13 = 33. The scan for
    // further chunks starts here.
    constexpr size_t kHeaderEnd = sizeof PngFormat::kSignature + PngFormat::kChunkOverhead + 13;
    if (!HasSignature(bytes)) {
        return MakeError("not a PNG file");
    }
    if (bytes.size() < kHeaderEnd) {
        return MakeError("PNG header truncated");
    }
    // From here the length is at 0, the name at 4, width at 8, height at 12, depth at 16 and
    // colour type at 17, all within the size just checked.
    const uint8_t* ihdr = bytes.data() + sizeof PngFormat::kSignature;
    if (PngFormat::ReadBigEndian32(ihdr) != 13 || std::memcmp(ihdr + 4, "IHDR", 4) != 0) {
        return MakeError("PNG does not start with an IHDR chunk");
    }
    uint32_t width = PngFormat::ReadBigEndian32(ihdr + 8);
    uint32_t height = PngFormat::ReadBigEndian32(ihdr + 12);
    int depth = ihdr[16];
    int colorType = ihdr[17];
    if (width == 0 || height == 0 || width > kMaxChunkLength || height > kMaxChunkLength) {
        return MakeError("PNG size " + std::to_string(width) + "x" + std::to_string(height) + " is invalid");
    }
    if (!ValidDepthForColorType(colorType, depth)) {
        return MakeError("PNG colour type " + std::to_string(colorType) + " with bit depth " +
                         std::to_string(depth) + " is invalid");
    }
    bool transparencyChunk = false;
    if (Status scanned = ScanToImageData(bytes, kHeaderEnd, transparencyChunk); !scanned) {
        return MakeError(scanned.error());
    }
    ImageInfo info;
    info.width = static_cast<int>(width);
    info.height = static_cast<int>(height);
    info.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparencyChunk;
    info.fileType = ImageFileType::Png;
    return info;
}

Status PngCodec::Decode(std::span<const uint8_t> bytes, const ImageInfo& info, std::span<uint8_t> out) {
    // False covers both files it does not take and files it finds damaged. It may have written
    // part of `out` by then, which does no harm as libpng fills every row again.
    if (PngDirectDecoder::TryDecode(bytes, info.width, info.height, out)) {
        return Status::Ok();
    }
    return DecodeWithLibpng(bytes, info, out);
}

Status PngCodec::DecodeWithLibpng(std::span<const uint8_t> bytes, const ImageInfo& info,
                                  std::span<uint8_t> out) {
    size_t stride = static_cast<size_t>(info.width) * 4;
    // The caller must provide width * 4 * height bytes; a 300 by 200 picture needs 1200 * 200 =
    // 240000.
    assert(out.size() >= stride * static_cast<size_t>(info.height) && "PNG decode buffer too small");
    PngIo io;
    io.input = bytes.data();
    io.inputSize = bytes.size();
    PngReader reader(&io);
    if (reader.info == nullptr) {
        return MakeError("out of memory for the PNG reader");
    }
    if (!ReadHeaderAsRgba(reader.png, reader.info, &io)) {
        return MakeError(io.message);
    }
    // The row pointers below are built from `info`, so libpng must agree on the size and on four
    // bytes a pixel, or it would write outside them.
    if (png_get_image_width(reader.png, reader.info) != static_cast<png_uint_32>(info.width) ||
        png_get_image_height(reader.png, reader.info) != static_cast<png_uint_32>(info.height) ||
        png_get_rowbytes(reader.png, reader.info) != stride) {
        return MakeError("PNG header differs from the one read before");
    }
    // Allocated here and not in ReadRows, where an error jump would pass over the vector's
    // destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(info.height));
    for (size_t y = 0; y < rows.size(); ++y) {
        rows[y] = out.data() + (rows.size() - 1 - y) * stride; // PNG rows run top down
    }
    if (!ReadRows(reader.png, rows.data())) {
        return MakeError(io.message);
    }
    return Status::Ok();
}

Result<std::vector<uint8_t>> PngCodec::Encode(const Texture& texture, const PngOptions& options) {
    PngIo io;
    PngWriter writer(&io);
    if (writer.info == nullptr) {
        return MakeError("out of memory for the PNG writer");
    }
    // libpng copies each row before filtering it, so handing it our const rows is safe.
    auto* data = const_cast<uint8_t*>(texture.Data());
    std::vector<png_bytep> rows(static_cast<size_t>(texture.height()));
    for (size_t y = 0; y < rows.size(); ++y) {
        // The texture's last row is the picture's top: with 3 rows, PNG row 0 points at texture
        // row 2.
        rows[y] = data + (rows.size() - 1 - y) * texture.RowStride();
    }
    // The values follow PngWriteJob's field order. A level outside 0..9 is pulled to the nearer
    // end, so 12 becomes 9.
    PngWriteJob job{static_cast<png_uint_32>(texture.width()),
                    static_cast<png_uint_32>(texture.height()),
                    texture.format() == TextureFormat::RGBA32 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                    std::clamp(options.compressionLevel, 0, 9),
                    FilterFlags(options.filter),
                    rows.data()};
    if (!WriteAll(writer.png, writer.info, &io, &job)) {
        return MakeError(io.message);
    }
    // The copy is made before the writer's destructor frees io.output.
    return std::vector<uint8_t>(io.output, io.output + io.outputSize);
}
