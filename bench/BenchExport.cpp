// bench_export: the export pipeline as one process, for whole-process comparisons with peers:
// read the part pictures of a bench case, decode them over the cores, compose, encode the PNG and
// write it.
//
//   bench_export --generate DIR [--painted]
//       writes the bench avatar's pictures and case file into DIR (--painted: with the gradients
//       and grain of painted art instead of flat shading)
//   bench_export DIR OUT.png [--report] [--libpng]
//       composes DIR's case into OUT.png with the banded encoder at level 6 (--libpng: libpng at
//       level 1 with the up filter); --report prints the time of each stage and the memory the
//       export needs on top of the decoded pictures

#include "bench/BenchScene.h"
#include "export/Compositor.h"
#include "export/ParallelPngEncoder.h"
#include "export/PictureDecoder.h"
#include "platform/base/Log.h"
#include "platform/pictures/ImageCodec.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM").
long StatusKiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = -1;
    while (status >> name) {
        if (name == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 10, '\n');
    }
    return -1;
}

// Starts a new peak resident size measurement from the current size (Linux 4.0 and later).
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "bench_export: %s\n", message.c_str());
    return 1;
}

struct Stages {
    Clock::time_point start, read, decoded, composed, encoded, written;
    long residentBeforeKiB = 0, peakKiB = 0;
};

int Export(const std::string& directory, const std::string& output, bool libpng, Stages& t) {
    t.start = Clock::now();
    Result<BenchCase> scene = BenchScene::ReadCase(directory);
    if (!scene) {
        return Fail(scene.error());
    }
    std::vector<std::vector<uint8_t>> files;
    std::vector<EncodedPicture> pictures;
    files.reserve(scene->parts.size() + 1);
    for (const std::string& path : [&] {
             std::vector<std::string> paths{scene->baseFile};
             for (const BenchPart& part : scene->parts) {
                 paths.push_back(part.file);
             }
             return paths;
         }()) {
        Result<std::vector<uint8_t>> bytes = BenchScene::ReadFile(path);
        if (!bytes) {
            return Fail(bytes.error());
        }
        files.push_back(std::move(*bytes));
        pictures.push_back({files.back(), path});
    }
    t.read = Clock::now();
    std::vector<Result<Texture>> decoded = PictureDecoder::DecodeAll(pictures);
    std::vector<std::shared_ptr<const Texture>> textures;
    for (Result<Texture>& picture : decoded) {
        if (!picture) {
            return Fail(picture.error());
        }
        textures.push_back(std::make_shared<const Texture>(std::move(*picture)));
    }
    files.clear();
    t.decoded = Clock::now();
    t.residentBeforeKiB = StatusKiB("VmRSS");
    ResetPeak();
    std::shared_ptr<const Texture> base = textures.front();
    textures.erase(textures.begin());
    Result<Texture> picture =
        Compositor::Compose(BenchScene::Layers(*scene, base, textures), BenchScene::Placements(*scene));
    if (!picture) {
        return Fail(picture.error());
    }
    t.composed = Clock::now();
    Result<std::vector<uint8_t>> png = libpng ? ImageCodec::EncodePng(*picture, {1, PngFilter::Up})
                                              : ParallelPngEncoder::Encode(*picture, 6);
    if (!png) {
        return Fail(png.error());
    }
    t.encoded = Clock::now();
    if (Status written = BenchScene::WriteFile(output, *png); !written) {
        return Fail(written.error());
    }
    t.written = Clock::now();
    t.peakKiB = StatusKiB("VmHWM");
    return 0;
}

void Report(const Stages& t) {
    std::fprintf(
        stderr,
        "read %.2f ms, decode %.2f ms, compose %.2f ms, encode %.2f ms, write %.2f ms, total %.2f ms\n"
        "resident after decoding %.1f MiB, export peak %.1f MiB above it\n",
        Milliseconds(t.start, t.read), Milliseconds(t.read, t.decoded), Milliseconds(t.decoded, t.composed),
        Milliseconds(t.composed, t.encoded), Milliseconds(t.encoded, t.written),
        Milliseconds(t.start, t.written), t.residentBeforeKiB / 1024.0,
        (t.peakKiB - t.residentBeforeKiB) / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 2 || (args.size() == 3 && args[2] == "--painted")) && args[0] == "--generate") {
        Status written =
            BenchScene::WriteCase(args[1], args.size() == 3 ? BenchLook::Painted : BenchLook::Flat);
        return written ? 0 : Fail(written.error());
    }
    bool report = false;
    bool libpng = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        report = report || arg == "--report";
        libpng = libpng || arg == "--libpng";
        if (arg.rfind("--", 0) != 0) {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        return Fail("usage: bench_export --generate DIR [--painted] | bench_export DIR OUT.png [--report] "
                    "[--libpng]");
    }
    // The composition notes canvas indices near the top right corner in the log; not wanted here.
    Log::SetQuiet(true);
    Stages stages;
    int code = Export(paths[0], paths[1], libpng, stages);
    if (code == 0 && report) {
        Report(stages);
    }
    return code;
}
