#include "platform/pictures/JpegCodec.h"

#include "platform/pictures/ExifReader.h"

#include <cassert>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// A progressive file may hold any number of scans; this many is far above real pictures and keeps a
// crafted file from spending minutes re-decoding the same coefficients.
constexpr int kMaxScans = 500;
constexpr long kMaxWorkingMemory = 512L << 20;
constexpr size_t kFirstOutputBlock = 64 << 10;

// Error state handed to libjpeg. `pub` comes first: libjpeg gives back a pointer to it.
struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 32];
    // Set once the headers are read: from then on stray bytes sit among the coded pixels.
    bool scanBegun;
};

[[noreturn]] void JumpWithMessage(j_common_ptr cinfo, const char* message) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(error->message, sizeof error->message, "JPEG error: %s", message);
    std::longjmp(error->jump, 1);
}

[[noreturn]] void OnError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    JumpWithMessage(cinfo, text);
}

// Warnings that leave the pixels intact; every other warning reports damaged data. Stray bytes
// before the first scan are skipped without harm; inside the coded data they mean the decoder lost
// its place (a flipped bit throws the Huffman codes out of step until the next restart marker).
bool IsHarmlessWarning(int code, bool scanBegun) {
    return (code == JWRN_EXTRANEOUS_DATA && !scanBegun) || code == JWRN_JFIF_MAJOR ||
           code == JWRN_ADOBE_XFORM || code == JWRN_TOO_MUCH_DATA;
}

void OnMessage(j_common_ptr cinfo, int level) {
    const bool scanBegun = reinterpret_cast<JpegError*>(cinfo->err)->scanBegun;
    if (level < 0 && !IsHarmlessWarning(cinfo->err->msg_code, scanBegun)) {
        OnError(cinfo);
    }
}

void OnProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans) {
        JumpWithMessage(cinfo, "too many progressive scans");
    }
}

void InstallErrorHandlers(JpegError& error) {
    jpeg_std_error(&error.pub);
    error.pub.error_exit = OnError;
    error.pub.emit_message = OnMessage;
}

// Owns a decompressor; lives in a frame that libjpeg's jump never passes. jpeg_destroy_decompress is
// safe on the zeroed object even when creation never ran.
struct JpegDecoder {
    JpegDecoder() {
        InstallErrorHandlers(error);
        cinfo.err = &error.pub;
        progress.progress_monitor = OnProgress;
    }
    ~JpegDecoder() { jpeg_destroy_decompress(&cinfo); }
    JpegDecoder(const JpegDecoder&) = delete;
    JpegDecoder& operator=(const JpegDecoder&) = delete;
    jpeg_decompress_struct cinfo{};
    JpegError error{};
    jpeg_progress_mgr progress{};
};

// Output into a buffer we own (malloc'ed, grown by doubling), so an error half way leaks nothing.
struct JpegOutput {
    jpeg_destination_mgr pub; // first: libjpeg gives back a pointer to it
    uint8_t* data;
    size_t capacity;
    size_t size;
};

void OnOutputStart(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<JpegOutput*>(cinfo->dest);
    out->data = static_cast<uint8_t*>(std::malloc(kFirstOutputBlock));
    if (out->data == nullptr) {
        JumpWithMessage(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
    }
    out->capacity = kFirstOutputBlock;
    out->pub.next_output_byte = out->data;
    out->pub.free_in_buffer = out->capacity;
}

boolean OnOutputFull(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<JpegOutput*>(cinfo->dest);
    void* grown = std::realloc(out->data, out->capacity * 2);
    if (grown == nullptr) {
        JumpWithMessage(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
    }
    out->data = static_cast<uint8_t*>(grown);
    out->pub.next_output_byte = out->data + out->capacity;
    out->pub.free_in_buffer = out->capacity;
    out->capacity *= 2;
    return TRUE;
}

void OnOutputEnd(j_compress_ptr cinfo) {
    auto* out = reinterpret_cast<JpegOutput*>(cinfo->dest);
    out->size = out->capacity - out->pub.free_in_buffer;
}

struct JpegEncoder {
    JpegEncoder() {
        InstallErrorHandlers(error);
        cinfo.err = &error.pub;
        output.pub.init_destination = OnOutputStart;
        output.pub.empty_output_buffer = OnOutputFull;
        output.pub.term_destination = OnOutputEnd;
    }
    ~JpegEncoder() {
        jpeg_destroy_compress(&cinfo);
        std::free(output.data);
    }
    JpegEncoder(const JpegEncoder&) = delete;
    JpegEncoder& operator=(const JpegEncoder&) = delete;
    jpeg_compress_struct cinfo{};
    JpegError error{};
    JpegOutput output{};
};

// The frames below catch libjpeg's error jump: no C++ object lives in them.
// `keepApp1`: the APP1 segments (EXIF, XMP) stay in the decoder's marker list.
bool ReadHeader(JpegDecoder* decoder, std::span<const uint8_t> bytes, bool keepApp1 = false) {
    if (setjmp(decoder->error.jump)) {
        return false;
    }
    jpeg_create_decompress(&decoder->cinfo);
    decoder->cinfo.progress = &decoder->progress;
    decoder->cinfo.mem->max_memory_to_use = kMaxWorkingMemory;
    jpeg_mem_src(&decoder->cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (keepApp1) {
        jpeg_save_markers(&decoder->cinfo, JPEG_APP0 + 1, 0xffff);
    }
    jpeg_read_header(&decoder->cinfo, TRUE); // TRUE: a file without an image is an error
    return true;
}

struct JpegRows {
    uint8_t* bottomRow;
    size_t stride;
    JDIMENSION width;
    JDIMENSION height;
    uint8_t* inkRow; // width × 4 bytes, for pictures stored as inks
};

bool StoresInks(const jpeg_decompress_struct& cinfo) {
    return cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
}

// libjpeg gives CMYK (and YCCK turned into CMYK) as the file holds it. Files with an Adobe marker,
// which is every such file in practice, hold the inks inverted (255 = no ink).
void InksToRgb(const uint8_t* inks, uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, inks += 4, rgb += 3) {
        const unsigned k = inverted ? inks[3] : 255u - inks[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? inks[c] : 255u - inks[c];
            rgb[c] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
    }
}

bool ReadRows(JpegDecoder* decoder, const JpegRows* rows) {
    if (setjmp(decoder->error.jump)) {
        return false;
    }
    jpeg_decompress_struct& cinfo = decoder->cinfo;
    const bool inks = StoresInks(cinfo);
    cinfo.out_color_space = inks ? JCS_CMYK : JCS_RGB;
    decoder->error.scanBegun = true;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != rows->width || cinfo.output_height != rows->height ||
        cinfo.output_components != (inks ? 4 : 3) || (inks && rows->inkRow == nullptr)) {
        JumpWithMessage(reinterpret_cast<j_common_ptr>(&cinfo), "unexpected output size");
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        // JPEG rows run top down; texture rows bottom up.
        uint8_t* target = rows->bottomRow + (rows->height - 1 - cinfo.output_scanline) * rows->stride;
        JSAMPROW row = inks ? rows->inkRow : target;
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
            JumpWithMessage(reinterpret_cast<j_common_ptr>(&cinfo), "no progress reading rows");
        }
        if (inks) {
            InksToRgb(rows->inkRow, target, rows->width, cinfo.saw_Adobe_marker);
        }
    }
    // The markers after the last row are not needed; destroying the decoder skips them.
    return true;
}

struct JpegWriteJob {
    const uint8_t* bottomRow;
    size_t stride;
    JDIMENSION width;
    JDIMENSION height;
    int channels;
    int quality;
};

bool WriteAll(JpegEncoder* encoder, const JpegWriteJob* job) {
    if (setjmp(encoder->error.jump)) {
        return false;
    }
    jpeg_compress_struct& cinfo = encoder->cinfo;
    jpeg_create_compress(&cinfo);
    cinfo.dest = &encoder->output.pub;
    cinfo.image_width = job->width;
    cinfo.image_height = job->height;
    cinfo.input_components = job->channels;
    cinfo.in_color_space = job->channels == 4 ? JCS_EXT_RGBA : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads the rows it is given.
        JSAMPROW row =
            const_cast<uint8_t*>(job->bottomRow + (job->height - 1 - cinfo.next_scanline) * job->stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

} // namespace

bool JpegCodec::HasSignature(std::span<const uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

Result<ImageInfo> JpegCodec::ReadInfo(std::span<const uint8_t> bytes) {
    JpegDecoder decoder;
    if (!ReadHeader(&decoder, bytes)) {
        return MakeError(decoder.error.message);
    }
    ImageInfo info;
    info.width = static_cast<int>(decoder.cinfo.image_width);
    info.height = static_cast<int>(decoder.cinfo.image_height);
    info.hasAlpha = false;
    info.fileType = ImageFileType::Jpeg;
    return info;
}

int JpegCodec::ReadOrientation(std::span<const uint8_t> bytes) {
    JpegDecoder decoder;
    if (!ReadHeader(&decoder, bytes, true)) {
        return ExifReader::kAsStored;
    }
    for (jpeg_saved_marker_ptr marker = decoder.cinfo.marker_list; marker != nullptr; marker = marker->next) {
        if (marker->marker != JPEG_APP0 + 1) {
            continue;
        }
        if (ExifReader exif({marker->data, marker->data_length}); exif.IsExif()) {
            return exif.Orientation();
        }
    }
    return ExifReader::kAsStored;
}

Status JpegCodec::Decode(std::span<const uint8_t> bytes, const ImageInfo& info, std::span<uint8_t> out) {
    size_t stride = static_cast<size_t>(info.width) * 3;
    assert(out.size() >= stride * static_cast<size_t>(info.height) && "JPEG decode buffer too small");
    JpegDecoder decoder;
    if (!ReadHeader(&decoder, bytes)) {
        return MakeError(decoder.error.message);
    }
    std::vector<uint8_t> inkRow;
    if (StoresInks(decoder.cinfo)) {
        inkRow.resize(static_cast<size_t>(info.width) * 4);
    }
    JpegRows rows{out.data(), stride, static_cast<JDIMENSION>(info.width),
                  static_cast<JDIMENSION>(info.height), inkRow.empty() ? nullptr : inkRow.data()};
    if (!ReadRows(&decoder, &rows)) {
        return MakeError(decoder.error.message);
    }
    return Status::Ok();
}

Result<std::vector<uint8_t>> JpegCodec::Encode(const Texture& texture, int quality) {
    JpegEncoder encoder;
    JpegWriteJob job{texture.Data(),
                     texture.RowStride(),
                     static_cast<JDIMENSION>(texture.width()),
                     static_cast<JDIMENSION>(texture.height()),
                     texture.BytesPerPixel(),
                     quality};
    if (!WriteAll(&encoder, &job)) {
        return MakeError(encoder.error.message);
    }
    return std::vector<uint8_t>(encoder.output.data, encoder.output.data + encoder.output.size);
}
