#include "platform/native/desktop/DesktopGallery.h"
#include "platform/pictures/ExifReader.h"
#include "platform/pictures/ImageCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

enum Colour { Red, Green, Blue, White };
const char* const kColourNames[] = {"red", "green", "blue", "white"};
const RgbaColor kColours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};

// Top-left, top-right, bottom-left, bottom-right as the picture shows.
using Corners = std::array<Colour, 4>;

constexpr int kStoredWidth = 64;
constexpr int kStoredHeight = 32;
const Corners kAsStored = {Red, Green, Blue, White};

// The stored picture: four quadrants of 32 × 16, whole JPEG blocks each, so the corners keep their colours.
Bytes StoredJpeg() {
    Texture picture(kStoredWidth, kStoredHeight, TextureFormat::RGB24);
    for (int y = 0; y < kStoredHeight; ++y) {
        for (int x = 0; x < kStoredWidth; ++x) {
            const bool top = y >= kStoredHeight / 2; // pixel rows count from the bottom
            const bool left = x < kStoredWidth / 2;
            picture.SetPixel(x, y, kColours[top ? (left ? Red : Green) : (left ? Blue : White)]);
        }
    }
    return *ImageCodec::EncodeJpeg(picture, 95);
}

struct Entry {
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    uint16_t value;
};

constexpr uint16_t kOrientation = 0x0112;
constexpr uint16_t kShort = 3;

void Put(Bytes& out, uint32_t value, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// An APP1 payload: the EXIF signature, a TIFF header and one directory of `entries`.
Bytes ExifBlock(bool bigEndian, const std::vector<Entry>& entries, uint32_t directoryAt = 8) {
    Bytes block = {'E', 'x', 'i', 'f', 0, 0};
    block.push_back(bigEndian ? 'M' : 'I');
    block.push_back(bigEndian ? 'M' : 'I');
    Put(block, 42, 2, bigEndian);
    Put(block, directoryAt, 4, bigEndian);
    Put(block, static_cast<uint32_t>(entries.size()), 2, bigEndian);
    for (const Entry& entry : entries) {
        Put(block, entry.tag, 2, bigEndian);
        Put(block, entry.type, 2, bigEndian);
        Put(block, entry.count, 4, bigEndian);
        Put(block, entry.value, 2, bigEndian); // a short value sits in the first half of the field
        Put(block, 0, 2, bigEndian);
    }
    Put(block, 0, 4, bigEndian); // no further directory
    return block;
}

Bytes OrientationBlock(bool bigEndian, uint16_t value) {
    return ExifBlock(bigEndian, {{kOrientation, kShort, 1, value}});
}

// The JPEG with APP1 segments right after its start marker, where cameras write them.
Bytes WithApp1(const Bytes& jpeg, const std::vector<Bytes>& payloads) {
    Bytes out(jpeg.begin(), jpeg.begin() + 2);
    for (const Bytes& payload : payloads) {
        out.insert(out.end(), {0xff, 0xe1});
        Put(out, static_cast<uint32_t>(payload.size() + 2), 2, true);
        out.insert(out.end(), payload.begin(), payload.end());
    }
    out.insert(out.end(), jpeg.begin() + 2, jpeg.end());
    return out;
}

Bytes Cut(Bytes bytes, size_t dropped) {
    bytes.resize(bytes.size() - dropped);
    return bytes;
}

RgbaColor ShownPixel(const Texture& picture, int x, int yFromTop) {
    return picture.GetPixel(x, picture.height() - 1 - yFromTop);
}

std::array<RgbaColor, 4> CornerPixels(const Texture& picture) {
    const int right = picture.width() - 1, bottom = picture.height() - 1;
    return {ShownPixel(picture, 0, 0), ShownPixel(picture, right, 0), ShownPixel(picture, 0, bottom),
            ShownPixel(picture, right, bottom)};
}

bool Near(const RgbaColor& a, const RgbaColor& b) {
    return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}

// The picture has the size and the corners expected, and each corner is exactly the stored pixel of
// that colour, so no row or column is off by one.
void ExpectShown(const Texture& shown, int width, int height, const Corners& expected) {
    static const Texture stored = *ImageCodec::DecodeImage(StoredJpeg());
    std::map<Colour, RgbaColor> storedCorner;
    for (size_t i = 0; i < 4; ++i) {
        storedCorner[kAsStored[i]] = CornerPixels(stored)[i];
    }
    ASSERT_EQ(shown.width(), width);
    ASSERT_EQ(shown.height(), height);
    const std::array<RgbaColor, 4> corners = CornerPixels(shown);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Near(corners[i], kColours[expected[i]]))
            << "corner " << i << " is not " << kColourNames[expected[i]];
        EXPECT_EQ(corners[i], storedCorner[expected[i]]) << "corner " << i;
    }
}

struct OrientationCase {
    uint16_t orientation;
    bool sidesSwap;
    Corners shown;
};

// What EXIF says each value means for the stored picture red green / blue white.
const std::vector<OrientationCase> kOrientations = {
    {1, false, {Red, Green, Blue, White}}, // as stored
    {2, false, {Green, Red, White, Blue}}, // mirrored left to right
    {3, false, {White, Blue, Green, Red}}, // half turn
    {4, false, {Blue, White, Red, Green}}, // mirrored top to bottom
    {5, true, {Red, Blue, Green, White}},  // stored rows become columns, top to bottom
    {6, true, {Blue, Red, White, Green}},  // turned a quarter clockwise to show
    {7, true, {White, Green, Blue, Red}},  // the other diagonal
    {8, true, {Green, White, Red, Blue}},  // turned a quarter anticlockwise to show
};

class ExifOrientationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "am-exif-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    std::string WriteFile(const std::string& name, const Bytes& bytes) {
        fs::path file = root / name;
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file.string();
    }

    fs::path root;
};

} // namespace

TEST_F(ExifOrientationTest, EveryOrientationInBothByteOrdersShowsTheRightWayUp) {
    const Bytes stored = StoredJpeg();
    for (const OrientationCase& c : kOrientations) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("orientation " + std::to_string(c.orientation) + (bigEndian ? " MM" : " II"));
            const Bytes photo = WithApp1(stored, {OrientationBlock(bigEndian, c.orientation)});
            const int width = c.sidesSwap ? kStoredHeight : kStoredWidth;
            const int height = c.sidesSwap ? kStoredWidth : kStoredHeight;

            Result<Texture> decoded = ImageCodec::DecodeUpright(photo, "photo.jpg");
            ASSERT_TRUE(decoded.ok()) << decoded.error();
            EXPECT_EQ(decoded->format(), TextureFormat::RGB24);
            ExpectShown(*decoded, width, height, c.shown);

            // The gallery's pick reads the file the same way.
            const std::string file = WriteFile("photo-" + std::to_string(c.orientation) + ".jpg", photo);
            Result<Texture> picked = DesktopGallery::LoadPicture(file);
            ASSERT_TRUE(picked.ok()) << picked.error();
            ExpectShown(*picked, width, height, c.shown);

            // The app's own pictures keep the stored layout.
            ExpectShown(*ImageCodec::DecodeImage(photo), kStoredWidth, kStoredHeight, kAsStored);
        }
    }
}

TEST_F(ExifOrientationTest, APickedPhotoArrivesUpright) {
    DesktopGallery gallery;
    gallery.QueuePick(WriteFile("holiday.jpg", WithApp1(StoredJpeg(), {OrientationBlock(false, 6)})));
    GalleryPick pick;
    gallery.PickImage(true, [&](GalleryPick answer) { pick = std::move(answer); });
    ASSERT_TRUE(pick.picture.ok()) << pick.picture.error();
    EXPECT_EQ(pick.picture->name(), "holiday");
    ExpectShown(*pick.picture, kStoredHeight, kStoredWidth, {Blue, Red, White, Green});
}

TEST_F(ExifOrientationTest, TheOrientationIsFoundAmongOtherBlocksAndTags) {
    const Bytes xmp = {'h', 't', 't', 'p', ':', '/', '/', 'n', 's', '.', 'a', 'd', 'o', 'b', 'e', 0};
    const Bytes tags =
        ExifBlock(true, {{0x010f, 2, 4, 0x4142}, {0x0110, 2, 4, 0x4344}, {kOrientation, kShort, 1, 8}});
    Result<Texture> decoded = ImageCodec::DecodeUpright(WithApp1(StoredJpeg(), {xmp, tags}), "photo.jpg");
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ExpectShown(*decoded, kStoredHeight, kStoredWidth, {Green, White, Red, Blue});
}

// Each damaged block would turn the picture (orientation 6) if its fault went unseen.
TEST_F(ExifOrientationTest, AMissingOrDamagedBlockLoadsAsStored) {
    const Bytes turned = OrientationBlock(false, 6);
    const auto patched = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes block = turned;
        std::copy(bytes.begin(), bytes.end(), block.begin() + static_cast<long>(at));
        return block;
    };
    // Offsets in the block: 6 byte order, 8 magic, 10 directory offset, 14 entry count, 16 the entry
    // (tag, type at 18, count at 20, value at 24), 28 the next directory's offset.
    struct Case {
        const char* what;
        std::vector<Bytes> blocks;
    };
    const std::vector<Case> cases = {
        {"no EXIF block", {}},
        {"an empty APP1 segment", {Bytes{}}},
        {"signature only", {Bytes{'E', 'x', 'i', 'f', 0, 0}}},
        {"header cut short", {Cut(turned, turned.size() - 12)}},
        {"unknown byte order", {patched(6, {'I', 'M'})}},
        {"wrong magic number", {patched(8, {43, 0})}},
        {"directory beyond the block", {patched(10, {0xf0, 0xff, 0xff, 0xff})}},
        {"directory at the block's very end",
         {patched(10, {static_cast<uint8_t>(turned.size() - 6), 0, 0, 0})}},
        {"entry count beyond the block", {patched(14, {0xff, 0xff, 0x12, 0x01})}},
        {"entry cut before its value", {Cut(turned, 9)}},
        {"orientation 0", {OrientationBlock(false, 0)}},
        {"orientation 9", {OrientationBlock(true, 9)}},
        {"orientation as a long", {patched(18, {4, 0})}},
        {"orientation with two values", {patched(20, {2, 0, 0, 0})}},
        {"orientation with no value", {patched(20, {0, 0, 0, 0})}},
        {"signature of another block", {patched(0, {'E', 'x', 'i', 'F'})}},
    };
    const Bytes stored = StoredJpeg();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Result<Texture> decoded = ImageCodec::DecodeUpright(WithApp1(stored, c.blocks), "photo.jpg");
        ASSERT_TRUE(decoded.ok()) << decoded.error();
        ExpectShown(*decoded, kStoredWidth, kStoredHeight, kAsStored);
    }
}

TEST_F(ExifOrientationTest, ReaderChecksEveryOffsetAgainstTheBlocksEnd) {
    const Bytes turned = OrientationBlock(true, 3);
    EXPECT_TRUE(ExifReader(turned).IsExif());
    EXPECT_EQ(ExifReader(turned).Orientation(), 3);
    // Every cut of the block: no read past its end (the sanitizer build watches), and the value only
    // when the directory's entry is whole.
    for (size_t size = 0; size < turned.size(); ++size) {
        const Bytes cut(turned.begin(), turned.begin() + static_cast<long>(size));
        const ExifReader reader{std::span<const uint8_t>(cut)};
        const bool entryWhole = size >= 16 + 12;
        EXPECT_EQ(reader.Orientation(), entryWhole ? 3 : ExifReader::kAsStored) << size << " bytes";
    }
}

TEST_F(ExifOrientationTest, PngPicturesAreNeverTurned) {
    Texture picture(3, 2);
    picture.SetPixel(0, 0, {1, 0, 0, 1});
    Result<Texture> decoded = ImageCodec::DecodeUpright(*ImageCodec::EncodePng(picture), "picture.png");
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->GetPixels(), picture.GetPixels());
}
