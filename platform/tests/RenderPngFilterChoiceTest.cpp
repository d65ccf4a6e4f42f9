#include "platform/render/PngFilterChoice.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// The filter byte of every row of a PNG file that libpng wrote with all its filters to choose from.
std::vector<int> FiltersLibpngChose(const std::vector<uint8_t>& rgba, int width, int height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> file(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0, rgba.data(), 0, nullptr));
    std::vector<uint8_t> stream;
    for (size_t at = 8; at + 12 <= size;) {
        const uint32_t length = uint32_t(file[at]) << 24 | uint32_t(file[at + 1]) << 16 |
                                uint32_t(file[at + 2]) << 8 | uint32_t(file[at + 3]);
        if (std::memcmp(file.data() + at + 4, "IDAT", 4) == 0) {
            stream.insert(stream.end(), file.begin() + long(at + 8), file.begin() + long(at + 8 + length));
        }
        at += 12 + length;
    }
    const size_t rowBytes = size_t(width) * 4 + 1;
    std::vector<uint8_t> raw(rowBytes * size_t(height));
    uLongf rawSize = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &rawSize, stream.data(), uLong(stream.size())), Z_OK);
    std::vector<int> filters;
    for (int y = 0; y < height; ++y) {
        filters.push_back(raw[size_t(y) * rowBytes]);
    }
    return filters;
}

// Rows of several kinds, so that each filter wins somewhere: grain, flat colour, gradients across and
// down, vertical stripes, repeats of the row above.
std::vector<uint8_t> Picture(int width, int height) {
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4;
            for (int c = 0; c < 4; ++c) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = int(seed >> 29);
                switch (y % 6) {
                case 0:
                    p[c] = uint8_t(seed >> 24);
                    break;
                case 1:
                    p[c] = uint8_t(40 * c + 7);
                    break;
                case 2:
                    p[c] = uint8_t(x * (c + 1) + grain);
                    break;
                case 3:
                    p[c] = uint8_t(3 * y + 5 * c + grain);
                    break;
                case 4:
                    p[c] = uint8_t((x / 3) % 2 ? 250 : 3 + grain);
                    break;
                default:
                    p[c] = uint8_t(p[c - 4 * width] + grain);
                    break;
                }
            }
        }
    }
    return rgba;
}

// The choice must be libpng's, row for row, or the screenshot files change: narrow rows (a tail
// past the last 16 bytes, rows of a pixel or two) and rows of more than 128 chunks of 16 bytes.
TEST(RenderPngFilterChoiceTest, PicksWhatLibpngPicks) {
    for (int width : {2, 5, 67, 600, 1080}) {
        SCOPED_TRACE("width " + std::to_string(width));
        const int height = 36;
        const std::vector<uint8_t> rgba = Picture(width, height);
        const std::vector<int> expected = FiltersLibpngChose(rgba, width, height);
        const size_t rowBytes = size_t(width) * 4;
        const std::vector<uint8_t> zeros(rowBytes, 0);
        std::vector<int> chosen;
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = rgba.data() + size_t(y) * rowBytes;
            chosen.push_back(
                PngFilterChoice::ForRgbaRow(row, y == 0 ? zeros.data() : row - rowBytes, rowBytes));
        }
        EXPECT_EQ(chosen, expected);
        // Several filters are among libpng's choices, so that the comparison tells them apart.
        EXPECT_GE(std::set<int>(expected.begin(), expected.end()).size(), 3u);
    }
}

} // namespace
