#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const fs::path kData = fs::path(AM_SOURCE_DIR) / "platform/tests/data";

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// FNV-1a over the pixels as 8-bit RGBA, top row first: what make-hashes.sh computes from
// ImageMagick's decode.
uint64_t PixelHash(const Texture& picture) {
    uint64_t hash = 0xcbf29ce484222325u;
    for (int row = picture.height() - 1; row >= 0; --row) {
        const uint8_t* bytes = picture.Data() + static_cast<size_t>(row) * picture.RowStride();
        for (size_t i = 0; i < picture.RowStride(); ++i) {
            hash = (hash ^ bytes[i]) * 0x100000001b3u;
        }
    }
    return hash;
}

struct Expected {
    std::string name;
    int width = 0;
    int height = 0;
    uint64_t hash = 0;
};

std::vector<Expected> ReadHashes(const fs::path& table) {
    std::vector<Expected> rows;
    std::ifstream in(table);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        Expected row;
        fields >> row.name >> row.width >> row.height >> std::hex >> row.hash;
        EXPECT_FALSE(fields.fail()) << "bad line in " << table << ": " << line;
        rows.push_back(row);
    }
    return rows;
}

} // namespace

// Every colour type, depth, interlacing and transparency of the PNG suite gives the same pixels as an
// independent decoder (16-bit samples scaled to 8 bits with rounding, no gamma applied).
TEST(PngConformanceTest, PngSuitePicturesGiveTheIndependentDecodersPixels) {
    const std::vector<Expected> table = ReadHashes(kData / "pngsuite/hashes.txt");
    ASSERT_GE(table.size(), 60u);
    for (const Expected& expected : table) {
        SCOPED_TRACE(expected.name);
        Result<Texture> picture =
            ImageCodec::DecodeImage(ReadFile(kData / "pngsuite" / expected.name), expected.name);
        ASSERT_TRUE(picture.ok()) << picture.error();
        ASSERT_EQ(picture->format(), TextureFormat::RGBA32);
        EXPECT_EQ(picture->width(), expected.width);
        EXPECT_EQ(picture->height(), expected.height);
        EXPECT_EQ(PixelHash(*picture), expected.hash);
    }
}

// libpng's files that once crashed decoders: bad checksums, oversized chunks, no image data.
TEST(PngConformanceTest, BrokenFilesAreRefusedWithAnErrorNamingThem) {
    size_t refused = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kData / "libpng-crashers")) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        const std::string name = entry.path().filename().string();
        Result<Texture> picture = ImageCodec::DecodeImage(ReadFile(entry.path()), name);
        ASSERT_FALSE(picture.ok()) << name;
        EXPECT_EQ(picture.error().rfind(name + ": ", 0), 0u) << picture.error();
        ++refused;
    }
    EXPECT_GE(refused, 20u);
}
