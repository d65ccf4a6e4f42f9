// am-contact-sheet: a grid of random, coherent avatars composed from the built resources.
//
//   am-contact-sheet [--resources DIR] [--rules FILE] [--count N] [--seed S] [--columns C]
//                    [--cell PX] [--out FILE] [--set TITLE=N[,N…]]… [--color TAG=#RRGGBB]…
//                    [--view "X Y SIDE"]   (a window of each avatar, for looking at details)
//   am-contact-sheet --previews TITLE [--resources DIR] [--out FILE]   (one layer's grid previews)
//   am-contact-sheet --pictures SUBDIR [--resources DIR] [--out FILE]  (every picture of a resource folder)

#include "tools/contact_sheet/AvatarComposer.h"
#include "tools/contact_sheet/CharacterPicker.h"
#include "tools/contact_sheet/CharacterRules.h"
#include "tools/contact_sheet/ContactSheet.h"
#include "tools/content/PngFile.h"
#include "tools/content/PreviewSettings.h"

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
    std::string rules = AM_DEFAULT_RULES;
    std::string out = "contact-sheet.png";
    std::string previews;
    std::string pictures;
    int count = 16;
    unsigned seed = 1;
    int columns = 0;
    int cell = 256;
    PixelBox view{0, 0, 1024, 1024}; // the window of each avatar to show
    std::map<std::string, std::vector<int>> forced;
    std::map<std::string, Tint> colors;
};

bool ParseForced(const std::string& text, Options& options) {
    size_t eq = text.find('=');
    if (eq == std::string::npos) {
        return false;
    }
    std::vector<int>& parts = options.forced[text.substr(0, eq)];
    std::istringstream in(text.substr(eq + 1));
    std::string number;
    while (std::getline(in, number, ',')) {
        if (!number.empty()) {
            parts.push_back(std::atoi(number.c_str()));
        }
    }
    return true;
}

bool ParseColor(const std::string& text, Options& options) {
    size_t eq = text.find('=');
    std::optional<Tint> color =
        eq == std::string::npos ? std::nullopt : PreviewSettings::ParseColor(text.substr(eq + 1));
    if (!color) {
        return false;
    }
    options.colors[text.substr(0, eq)] = *color;
    return true;
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) {
            return false;
        }
        std::string value = argv[++i];
        if (arg == "--resources") {
            o.resources = value;
        } else if (arg == "--rules") {
            o.rules = value;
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
        } else if (arg == "--set") {
            if (!ParseForced(value, o)) {
                return false;
            }
        } else if (arg == "--color") {
            if (!ParseColor(value, o)) {
                return false;
            }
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

int PreviewSheet(const Options& o, const AvatarComposer& composer) {
    int count = composer.PartCount(o.previews);
    if (count == 0) {
        std::fprintf(stderr, "error: layer %s has no previews\n", o.previews.c_str());
        return 1;
    }
    ContactSheet sheet(count, o.columns > 0 ? o.columns : 6, 192, 12);
    for (int n = 0; n < count; ++n) {
        Result<Raster> preview = PngFile::Read(
            (fs::path(o.resources) / "p" / (o.previews + "_" + std::to_string(n) + ".png")).string());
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

int AvatarSheet(const Options& o, AvatarComposer& composer) {
    Result<CharacterRules> rules = CharacterRules::Load(o.rules);
    if (!rules) {
        std::fprintf(stderr, "error: %s\n", rules.error().c_str());
        return 1;
    }
    CharacterPicker picker(composer, *rules, o.seed);
    ContactSheet sheet(o.count, Columns(o, o.count), o.cell);
    for (int i = 0; i < o.count; ++i) {
        AvatarChoice choice = picker.Next();
        for (const auto& [title, parts] : o.forced) {
            choice.parts[title] = parts;
        }
        for (const auto& [tag, color] : o.colors) {
            choice.colors[tag] = color;
        }
        Result<Raster> avatar = composer.Compose(choice);
        if (!avatar) {
            std::fprintf(stderr, "error: %s\n", avatar.error().c_str());
            return 1;
        }
        sheet.Place(i, avatar->Copy(o.view));
    }
    return WriteSheet(sheet, o.out);
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArgs(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: am-contact-sheet [--resources DIR] [--rules FILE] [--count N] [--seed S]\n"
            "         [--columns C] [--cell PX] [--out FILE] [--set TITLE=N,…] [--color TAG=#RRGGBB]\n"
            "         [--view \"X Y SIDE\"]\n"
            "       am-contact-sheet --previews TITLE [--resources DIR] [--out FILE]\n"
            "       am-contact-sheet --pictures SUBDIR [--resources DIR] [--out FILE]\n");
        return 2;
    }
    if (!options.pictures.empty()) {
        return PictureSheet(options);
    }
    Result<AvatarComposer> composer = AvatarComposer::Open(options.resources);
    if (!composer) {
        std::fprintf(stderr, "error: %s\n", composer.error().c_str());
        return 1;
    }
    return options.previews.empty() ? AvatarSheet(options, *composer) : PreviewSheet(options, *composer);
}
