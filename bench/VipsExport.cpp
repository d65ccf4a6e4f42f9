// bench_vips: the bench avatar composed with libvips, as a peer of bench_export: the same case file,
// each part multiplied by its tint and laid "over" the base at its place, saved as PNG. At libvips's
// defaults (random access, PNG level 6 without filters) unless --tuned asks for sequential reads and
// level 1 with the up filter.
//
//   bench_vips DIR OUT.png [--tuned]

#include <vips/vips8>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Part {
    std::string file;
    double r, g, b, a;
    int finishX, finishY;
};

std::string Join(const std::string& directory, const std::string& file) {
    return directory + "/" + file;
}

bool ReadCase(const std::string& directory, std::string& base, std::vector<Part>& parts) {
    std::ifstream in(Join(directory, "case.txt"));
    std::string kind;
    while (in >> kind) {
        if (kind == "base") {
            in >> base;
        } else {
            Part p;
            in >> p.file >> p.r >> p.g >> p.b >> p.a >> p.finishX >> p.finishY;
            parts.push_back(p);
        }
    }
    return !base.empty() && in.eof();
}

} // namespace

int main(int argc, char** argv) {
    const bool tuned = argc == 4 && std::string(argv[3]) == "--tuned";
    if (VIPS_INIT(argv[0]) != 0 || (argc != 3 && !tuned)) {
        std::fprintf(stderr, "usage: bench_vips DIR OUT.png [--tuned]\n");
        return 1;
    }
    std::string directory = argv[1];
    std::string base;
    std::vector<Part> parts;
    if (!ReadCase(directory, base, parts)) {
        std::fprintf(stderr, "bench_vips: cannot read the case in %s\n", directory.c_str());
        return 1;
    }
    try {
        auto sequential = [tuned] {
            return tuned ? vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)
                         : vips::VImage::option();
        };
        std::vector<vips::VImage> layers{
            vips::VImage::new_from_file(Join(directory, base).c_str(), sequential())};
        std::vector<int> modes, xs, ys;
        for (const Part& p : parts) {
            vips::VImage picture = vips::VImage::new_from_file(Join(directory, p.file).c_str(), sequential());
            layers.push_back(picture.linear({p.r, p.g, p.b, p.a}, {0, 0, 0, 0}).cast(VIPS_FORMAT_UCHAR));
            modes.push_back(VIPS_BLEND_MODE_OVER);
            xs.push_back(1024 - picture.width() - p.finishX);
            ys.push_back(p.finishY);
        }
        vips::VImage out =
            vips::VImage::composite(layers, modes, vips::VImage::option()->set("x", xs)->set("y", ys));
        vips::VImage picture = out.cast(VIPS_FORMAT_UCHAR);
        if (tuned) {
            picture.pngsave(
                argv[2],
                vips::VImage::option()->set("compression", 1)->set("filter", VIPS_FOREIGN_PNG_FILTER_UP));
        } else {
            picture.pngsave(argv[2]);
        }
    } catch (const vips::VError& error) {
        std::fprintf(stderr, "bench_vips: %s\n", error.what());
        return 1;
    }
    vips_shutdown();
    return 0;
}
