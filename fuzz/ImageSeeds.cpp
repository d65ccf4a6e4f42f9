// Writes the seed pictures of the picture fuzzer: tiny PNG and JPEG files of every colour type, depth
// and coding the reader handles, and damaged ones for its error paths. Run by hand:
//   cmake --build <build> --target FuzzImageSeeds && <build>/fuzz/FuzzImageSeeds fuzz/corpus/ImageCodec
// libpng and libjpeg are driven directly where the codec's own encoder writes only 8-bit RGB(A) PNG
// and baseline JPEG. Their default error handlers abort, which is what a one-off tool wants.

#include "platform/pictures/ImageCodec.h"

#include <cstdio>
#include <cstdlib>
#include <png.h>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;

void Save(const std::string& folder, const std::string& name, const Bytes& bytes) {
    std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
    std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
}

// A pattern that differs from pixel to pixel, so filters and coding have something to do.
Texture Pattern(int width, int height, TextureFormat format) {
    Texture texture(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float fx = static_cast<float>(x) / static_cast<float>(width);
            float fy = static_cast<float>(y) / static_cast<float>(height);
            texture.SetPixel(x, y, RgbaColor{fx, fy, 1 - fx, 0.25f + 0.75f * fy});
        }
    }
    return texture;
}

Bytes Must(Result<Bytes> bytes) {
    if (!bytes) {
        std::fprintf(stderr, "%s\n", bytes.error().c_str());
        std::exit(1);
    }
    return std::move(*bytes);
}

struct PngPicture {
    png_uint_32 width;
    png_uint_32 height;
    int depth;
    int colorType;
    int interlace = PNG_INTERLACE_NONE;
    std::vector<png_color> palette = {};
    Bytes transparency = {}; // palette alphas
    png_color_16 transparentGrey = {0, 0, 0, 0, 0};
    bool greyTransparency = false;
};

void AppendBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Rows of arbitrary bytes of the right length; with 16 palette entries every 4-bit index is valid.
Bytes EncodeRawPng(const PngPicture& picture) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, picture.width, picture.height, picture.depth, picture.colorType,
                 picture.interlace, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.palette.empty()) {
        png_set_PLTE(png, info, picture.palette.data(), static_cast<int>(picture.palette.size()));
    }
    if (!picture.transparency.empty()) {
        png_set_tRNS(png, info, picture.transparency.data(), static_cast<int>(picture.transparency.size()),
                     nullptr);
    }
    if (picture.greyTransparency) {
        png_set_tRNS(png, info, nullptr, 0, &picture.transparentGrey);
    }
    png_write_info(png, info);
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<Bytes> rows(picture.height, Bytes(rowBytes));
    std::vector<png_bytep> pointers;
    uint8_t counter = 0;
    for (Bytes& row : rows) {
        for (uint8_t& byte : row) {
            byte = counter;
            counter = static_cast<uint8_t>(counter * 5 + 3);
        }
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

struct JpegPicture {
    int width;
    int height;
    int components;
    J_COLOR_SPACE colorSpace;
    bool progressive = false;
    unsigned restartInterval = 0;
};

Bytes EncodeRawJpeg(const JpegPicture& picture) {
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr error{};
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.height);
    cinfo.input_components = picture.components;
    cinfo.in_color_space = picture.colorSpace;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    cinfo.restart_interval = picture.restartInterval;
    if (picture.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    Bytes row(static_cast<size_t>(picture.width * picture.components));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (size_t i = 0; i < row.size(); ++i) {
            row[i] = static_cast<uint8_t>(i * 17 + cinfo.next_scanline * 29);
        }
        JSAMPROW pointer = row.data();
        jpeg_write_scanlines(&cinfo, &pointer, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The JPEG with an EXIF block (little-endian TIFF, one directory entry: the orientation) after its
// start marker, as a camera writes it.
Bytes WithExifOrientation(const Bytes& jpeg, uint8_t orientation) {
    const Bytes app1 = {0xff, 0xe1, 0, 34, 'E',         'x', 'i', 'f', 0,    0,    'I', 'I',
                        42,   0,    8, 0,  0,           0,   1,   0,   0x12, 0x01, 3,   0,
                        1,    0,    0, 0,  orientation, 0,   0,   0,   0,    0,    0,   0};
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes FirstHalf(const Bytes& bytes) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
}

// The 8-byte signature and the IHDR chunk of a PNG, without anything after.
Bytes PngHead(const Bytes& png) {
    return Bytes(png.begin(), png.begin() + 8 + 12 + 13);
}

void WritePngSeeds(const std::string& folder) {
    Bytes rgba = Must(ImageCodec::EncodePng(Pattern(3, 2, TextureFormat::RGBA32)));
    Save(folder, "rgba-3x2.png", rgba);
    Save(folder, "rgb-2x2-paeth.png",
         Must(ImageCodec::EncodePng(Pattern(2, 2, TextureFormat::RGB24), PngOptions{9, PngFilter::Paeth})));
    Save(folder, "grey1-5x3.png", EncodeRawPng({5, 3, 1, PNG_COLOR_TYPE_GRAY}));
    Save(folder, "grey16-2x2.png", EncodeRawPng({2, 2, 16, PNG_COLOR_TYPE_GRAY}));
    Save(folder, "grey-alpha-2x2.png", EncodeRawPng({2, 2, 8, PNG_COLOR_TYPE_GRAY_ALPHA}));
    PngPicture greyKey{3, 2, 8, PNG_COLOR_TYPE_GRAY};
    greyKey.greyTransparency = true;
    greyKey.transparentGrey.gray = 3;
    Save(folder, "grey-trns-3x2.png", EncodeRawPng(greyKey));
    PngPicture palette{4, 2, 4, PNG_COLOR_TYPE_PALETTE};
    for (int i = 0; i < 16; ++i) {
        auto level = static_cast<png_byte>(i * 16);
        palette.palette.push_back({level, static_cast<png_byte>(255 - level), 128});
    }
    palette.transparency = {0, 128, 255};
    Save(folder, "palette4-trns-4x2.png", EncodeRawPng(palette));
    Save(folder, "rgb16-adam7-9x9.png", EncodeRawPng({9, 9, 16, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7}));

    Save(folder, "truncated.png", FirstHalf(rgba));
    Bytes badCrc = rgba;
    badCrc[badCrc.size() - 20] ^= 0x55; // inside the image data
    Save(folder, "bad-crc.png", badCrc);
    Bytes noImage = PngHead(rgba);
    const uint8_t iend[] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    noImage.insert(noImage.end(), std::begin(iend), std::end(iend));
    Save(folder, "no-image-data.png", noImage);
    Bytes huge = rgba;
    huge[16] = 0x00; // width 0x00004e20 = 20000, as is the height
    huge[17] = 0x00;
    huge[18] = 0x4e;
    huge[19] = 0x20;
    huge[20] = 0x00;
    huge[21] = 0x00;
    huge[22] = 0x4e;
    huge[23] = 0x20;
    Save(folder, "huge-header.png", huge);
}

void WriteJpegSeeds(const std::string& folder) {
    Bytes rgb = Must(ImageCodec::EncodeJpeg(Pattern(8, 8, TextureFormat::RGB24), 80));
    Save(folder, "rgb-8x8.jpg", rgb);
    Save(folder, "grey-5x3.jpg", EncodeRawJpeg({5, 3, 1, JCS_GRAYSCALE}));
    Save(folder, "progressive-17x9.jpg", EncodeRawJpeg({17, 9, 3, JCS_RGB, true}));
    Save(folder, "restarts-16x16.jpg", EncodeRawJpeg({16, 16, 3, JCS_RGB, false, 1}));
    Save(folder, "restarts-48x32.jpg", EncodeRawJpeg({48, 32, 3, JCS_RGB, false, 1}));
    Save(folder, "exif-orientation-6.jpg", WithExifOrientation(rgb, 6));
    Save(folder, "cmyk-4x4.jpg", EncodeRawJpeg({4, 4, 4, JCS_CMYK}));
    Save(folder, "truncated.jpg", FirstHalf(rgb));
    Save(folder, "signature-only.jpg", Bytes{0xff, 0xd8, 0xff});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::string folder = argv[1];
    WritePngSeeds(folder);
    WriteJpegSeeds(folder);
    Save(folder, "empty", Bytes{});
    const std::string text = "not a picture\n";
    Save(folder, "text.txt", Bytes(text.begin(), text.end()));
    return 0;
}
