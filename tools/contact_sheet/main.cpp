// am-contact-sheet: a grid of the app's own random avatars composed from the built resources: the
// avatar controller makes each one as the editor's random button does (its random source seeded
// with S, nothing else drawing from it) and the export's composition draws it, so the sheet shows
// what the random button really gives, uncurated.
//
//   am-contact-sheet [--resources DIR] [--count N] [--seed S] [--columns C] [--cell PX]
//                    [--out FILE] [--view "X Y SIDE"]   (a window of each avatar, for details)
//   am-contact-sheet --previews TITLE [--resources DIR] [--out FILE]   (one layer's grid previews)
//   am-contact-sheet --pictures SUBDIR [--resources DIR] [--out FILE]  (every picture of a resource folder)

#include "tools/contact_sheet/ContactSheet.h"
#include "tools/content/PngFile.h"
#include "tools/content/RandomAvatarSource.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string resources = AM_DEFAULT_RESOURCES;
    std::string out = "contact-sheet.png";
    std::string previews;
    std::string pictures;
    int count = 16;
    unsigned seed = 1;
    int columns = 0;
    int cell = 256;
    PixelBox view{0, 0, 1024, 1024}; // the window of each avatar to show
};

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        std::string value = argv[++i];
        if (arg == "--resources") {
            o.resources = value;
        } else if (arg == "--out") {
            o.out = value;
        } else if (arg == "--previews") {
            o.previews = value;
        } else if (arg == "--pictures") {
            o.pictures = value;
        } else if (arg == "--count") {
            o.count = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else if (arg == "--columns") {
            o.columns = std::atoi(value.c_str());
        } else if (arg == "--cell") {
            o.cell = std::clamp(std::atoi(value.c_str()), 32, 1024);
        } else if (arg == "--view") {
            int x = 0, y = 0, side = 0;
            if (std::sscanf(value.c_str(), "%d %d %d", &x, &y, &side) != 3 || side <= 0 || x < 0 || y < 0 ||
                x + side > 1024 || y + side > 1024) {
                return false;
            }
            o.view = PixelBox{x, y, side, side};
        } else {
            return false;
        }
    }
    return true;
}

int Columns(const Options& o, int count) {
    return o.columns > 0 ? o.columns : static_cast<int>(std::ceil(std::sqrt(double(count))));
}

int WriteSheet(const ContactSheet& sheet, const std::string& out) {
    Status written = PngFile::Write(out, sheet.Picture());
    if (!written) {
        std::fprintf(stderr, "error: %s\n", written.error().c_str());
        return 1;
    }
    std::printf("am-contact-sheet: wrote %s\n", out.c_str());
    return 0;
}

fs::path PreviewFile(const Options& o, int n) {
    return fs::path(o.resources) / "p" / (o.previews + "_" + std::to_string(n) + ".png");
}

int PreviewSheet(const Options& o) {
    int count = 0;
    while (fs::exists(PreviewFile(o, count))) {
        ++count;
    }
    if (count == 0) {
        std::fprintf(stderr, "error: layer %s has no previews\n", o.previews.c_str());
        return 1;
    }
    ContactSheet sheet(count, o.columns > 0 ? o.columns : 6, 192, 12);
    for (int n = 0; n < count; ++n) {
        Result<Raster> preview = PngFile::Read(PreviewFile(o, n).string());
        if (!preview) {
            std::fprintf(stderr, "error: %s\n", preview.error().c_str());
            return 1;
        }
        sheet.Place(n, *preview);
    }
    return WriteSheet(sheet, o.out);
}

int PictureSheet(const Options& o) {
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(o.resources) / o.pictures)) {
        if (entry.path().extension() == ".png") {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        std::fprintf(stderr, "error: no pictures in %s\n", o.pictures.c_str());
        return 1;
    }
    ContactSheet sheet(static_cast<int>(files.size()), o.columns > 0 ? o.columns : 8, 192, 12);
    for (size_t i = 0; i < files.size(); ++i) {
        Result<Raster> picture = PngFile::Read(files[i].string());
        if (!picture) {
            std::fprintf(stderr, "error: %s\n", picture.error().c_str());
            return 1;
        }
        sheet.Place(static_cast<int>(i), *picture);
    }
    return WriteSheet(sheet, o.out);
}

// The composed texture (straight alpha, bottom row first) as a raster (premultiplied, top row first).
Raster ToRaster(const Texture& texture) {
    Raster raster(texture.width(), texture.height());
    const std::uint8_t* data = texture.Data();
    int bytes = texture.BytesPerPixel();
    for (int y = 0; y < texture.height(); ++y) {
        const std::uint8_t* row = data + static_cast<size_t>(texture.height() - 1 - y) * texture.RowStride();
        std::uint32_t* out = raster.MutableRow(y);
        for (int x = 0; x < texture.width(); ++x) {
            const std::uint8_t* p = row + static_cast<size_t>(x) * bytes;
            std::uint32_t a = bytes == 4 ? p[3] : 255;
            auto pre = [a](std::uint32_t c) { return (c * a + 127) / 255; };
            out[x] = (a << 24) | (pre(p[0]) << 16) | (pre(p[1]) << 8) | pre(p[2]);
        }
    }
    raster.MarkDirty();
    return raster;
}

int AvatarSheet(const Options& o) {
    // The avatar controller's own log lines would drown the tool's output.
    Log::SetQuiet(true);
    Result<std::unique_ptr<RandomAvatarSource>> source = RandomAvatarSource::Open(o.resources, o.seed);
    if (!source) {
        std::fprintf(stderr, "error: %s\n", source.error().c_str());
        return 1;
    }
    ContactSheet sheet(o.count, Columns(o, o.count), o.cell);
    for (int i = 0; i < o.count; ++i) {
        (*source)->Next();
        Result<Texture> avatar = (*source)->Compose();
        if (!avatar) {
            std::fprintf(stderr, "error: avatar %d: %s\n", i + 1, avatar.error().c_str());
            return 1;
        }
        sheet.Place(i, ToRaster(*avatar).Copy(o.view));
    }
    return WriteSheet(sheet, o.out);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: am-contact-sheet [--resources DIR] [--count N] [--seed S] [--columns C]\n"
                     "         [--cell PX] [--out FILE] [--view \"X Y SIDE\"]\n"
                     "       am-contact-sheet --previews TITLE [--resources DIR] [--out FILE]\n"
                     "       am-contact-sheet --pictures SUBDIR [--resources DIR] [--out FILE]\n");
        return 2;
    }
    if (!options.pictures.empty()) {
        return PictureSheet(options);
    }
    return options.previews.empty() ? AvatarSheet(options) : PreviewSheet(options);
}
