// offline_banners_bench: the slowest frame of the offline banners' first seconds after a start on a
// hostile stored configuration or picture (the cases a review of the banner server found), with
// the banner shown from the first frame. Frames run as the app runs them, one every 1/60 s of wall
// time; the work the frame thread hands to worker threads goes on between them.
//
//   offline_banners_bench [--seconds S]   (default 3 s of frames per case)

#include "ads/OfflineAds.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/DataDirectory.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using WallClock = std::chrono::steady_clock;

// Encodes a texture of the given size into which this code draws nothing, and returns the file's
// bytes as a string. A failed encoding gives an empty string, so the case would then store an
// empty picture file.
std::string Png(int width, int height, int level = 1) {
    auto png = ImageCodec::EncodePng(Texture(width, height), {level, PngFilter::None});
    return png ? std::string(png->begin(), png->end()) : std::string();
}

// Builds the stored configuration as JSON text, with a comma before each entry but the first. With
// sharedPicture each entry has id 1 and the same picture address; without it the ids count from 1,
// so Config(3, false) gives 1, 2 and 3. The cases name their picture files by these ids.
std::string Config(int entries, bool sharedPicture) {
    std::string text = "{\"version\": 5, \"banners\": [";
    for (int i = 0; i < entries; ++i) {
        const int id = sharedPicture ? 1 : i + 1;
        text += (i ? "," : "") + std::string("{\"id\": ") + std::to_string(id) +
                ", \"banner\": \"https://example.com/" + std::to_string(id) +
                ".png\", \"pcUrl\": \"https://example.com/app\", \"pcBundle\": \"com.example.app\"}";
    }
    return text + "]}";
}

// One row of the result table. Run calls store on a newly emptied folder before the data directory
// is opened, so the files are already there when the banners start.
struct Case {
    const char* name;
    // Writes the stored files into the data directory.
    std::function<void(const std::filesystem::path&)> store;
};

// The stream is a temporary, so the file is flushed and closed when the statement ends, before Run
// goes on to read the folder.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What one Run measured. The activation and the ShowBanner call count towards both times but not
// towards frames: 5 ms of start and 180 frames of 1 ms give a mean of 185 / 180, about 1.03 ms.
struct Figures {
    double slowestMs = 0;
    double meanMs = 0;
    int frames = 0;
    std::size_t banners = 0;
    bool shown = false;
};

Figures Run(const Case& c, double seconds) {
    // The process id keeps two benches running at once out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("am-banners-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    c.store(root);
    DataDirectory data = DataDirectory::Open(root.string()).value();
    PlatformInfo platform(RunningPlatform::Desktop, "English", "US", false);
    Random random(1);
    Figures figures;
    {
        // The engine has a scope of its own inside that of data, platform and random, whose
        // addresses it is given. It is therefore gone before they are, and before the folder is
        // removed.
        Engine engine(Clock::Virtual(1.0 / 60.0));
        engine.SetDataDirectory(&data);
        engine.SetRandom(&random);
        engine.Provide(&platform);
        SceneObject& container = engine.CreateObject("Canvas");
        SceneObject& object = engine.CreateObject("OfflineAds");
        // Kept inactive while the component is added and given its container and built-in banner,
        // so that both are in place at the activation timed below.
        object.SetActive(false);
        OfflineAds& ads = object.AddComponent<OfflineAds>();
        ads.container = &container;
        Banner builtIn;
        builtIn.id = 100;
        builtIn.pcUrl = "https://example.com/built-in";
        builtIn.cashedBanner = Sprite::Create(std::make_shared<Texture>(320, 50));
        ads.defBanners.push_back(builtIn);
        // Timing starts here, so writing the case's files and creating the built-in picture are
        // not counted.
        const auto created = WallClock::now();
        object.SetActive(true);
        ads.ShowBanner(50, AdPosition::Bottom);
        double total = std::chrono::duration<double, std::milli>(WallClock::now() - created).count();
        figures.slowestMs = total;
        const auto end = WallClock::now() + std::chrono::duration<double>(seconds);
        auto next = WallClock::now();
        while (WallClock::now() < end) {
            // Only the step is timed; the sleep at the end of the loop stays out of the figures.
            const auto start = WallClock::now();
            engine.Step();
            const double ms = std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
            figures.slowestMs = std::max(figures.slowestMs, ms);
            total += ms;
            ++figures.frames;
            // The schedule advances from the planned time, not from now. After a 50 ms step the
            // next frames start without a pause until the schedule is caught up. At 16667 µs a
            // frame, 3 s hold about 180 frames.
            next += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(next);
        }
        // With zero or negative seconds the loop never runs, and the divisor of 1 avoids a
        // division by zero.
        figures.meanMs = total / std::max(1, figures.frames);
        // Read before the shutdown, while the component and its view still exist.
        figures.banners = ads.currentBanners.size();
        figures.shown = ads.bannerView && ads.bannerView->sprite() != nullptr;
        engine.Shutdown();
    }
    std::filesystem::remove_all(root);
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    // Arguments in any other form are ignored and the default of 3 seconds stays.
    if (argc == 3 && std::string(argv[1]) == "--seconds") {
        seconds = std::stod(argv[2]);
    }
    Log::SetQuiet(true);
    // About 1 KB on disk, 640 KB decoded: a flat 400 x 400 picture.
    const std::string kilobytePicture = Png(400, 400, 9);
    const std::vector<Case> cases = {
        {"1000 entries sharing one 1 KB picture",
         [&](const auto& root) {
             Write(root / "bannersConfig.json", Config(1000, true));
             Write(root / "banner1.banner", kilobytePicture);
         }},
        {"1000 entries, a 1 KB picture each",
         [&](const auto& root) {
             Write(root / "bannersConfig.json", Config(1000, false));
             // Counts from 1 to 1000 to match the ids Config writes without a shared picture.
             for (int i = 1; i <= 1000; ++i) {
                 Write(root / ("banner" + std::to_string(i) + ".banner"), kilobytePicture);
             }
         }},
        {"2000 entries sharing one 1 KB picture (refused)",
         [&](const auto& root) {
             Write(root / "bannersConfig.json", Config(2000, true));
             Write(root / "banner1.banner", kilobytePicture);
         }},
        {"a 16000 x 4000 picture (refused)",
         [](const auto& root) {
             Write(root / "bannersConfig.json", Config(1, true));
             Write(root / "banner1.banner", Png(16000, 4000));
         }},
        {"a 4096 x 976 picture (the largest kept)",
         [](const auto& root) {
             Write(root / "bannersConfig.json", Config(1, true));
             Write(root / "banner1.banner", Png(4096, 976));
         }},
        {"16 MiB of '[' (refused)",
         [](const auto& root) {
             Write(root / "bannersConfig.json", std::string(std::size_t{16} << 20, '['));
         }},
        {"6 MB of valid JSON nested 3 million deep (refused)",
         [](const auto& root) {
             // The 3,000,000 opening brackets are matched by as many closing ones, so the text is
             // well formed and only its depth is unusual.
             Write(root / "bannersConfig.json",
                   "{\"version\": 5, \"banners\": [], \"x\": " + std::string(3'000'000, '[') +
                       std::string(3'000'000, ']') + "}");
         }},
    };
    std::printf("%-52s %12s %10s %8s %8s %6s\n", "stored at start", "slowest ms", "mean ms", "frames",
                "banners", "shown");
    for (const Case& c : cases) {
        const Figures f = Run(c, seconds);
        std::printf("%-52s %12.2f %10.3f %8d %8zu %6s\n", c.name, f.slowestMs, f.meanMs, f.frames, f.banners,
                    f.shown ? "yes" : "no");
    }
    return 0;
}
