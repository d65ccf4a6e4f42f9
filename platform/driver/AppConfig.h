#pragma once
// AppConfig: how the program was asked to run, as the command line gives it (see CommandLine).
// Absent optionals mean "the default of the mode": the app resolves them when it starts.

#include "platform/ads/desktop/TestAdModes.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/native/desktop/GalleryModes.h"
#include "platform/render/RenderTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppConfig {
    bool showHelp = false;
    // No window, on the virtual clock.
    bool headless = false;
    // A UI script to run before quitting.
    std::optional<std::string> script;
    // The screenshot command: the file to write, after this many frames.
    std::optional<std::string> screenshotOut;
    int screenshotFrames = 10;
    // The export command: the picture file to write (--out), and which avatar it shows: the
    // automatic save, a slot (--slot NAME) or `exportCount` random ones (--random, --count N).
    std::optional<std::string> exportOut;
    std::optional<std::string> exportSlot;
    bool exportRandom = false;
    // Set by --count: the file names then carry the picture's number.
    std::optional<int> exportCount;
    // --keep TITLE[,TITLE...]: layers the random avatars leave as they are.
    std::vector<std::string> exportKeep;
    // --transparent: the picture without its background layer, on a clear canvas.
    bool exportTransparent = false;
    // The monkey command: a random session of this many virtual seconds (--seconds), or the replay
    // of a script it wrote (--replay FILE), with the session's checks after every command.
    bool monkey = false;
    double monkeySeconds = 60;
    bool monkeySecondsGiven = false;
    // A fault put in on purpose, to show that the checks catch it: "five-parts" lets a
    // multi-select layer take a fifth part.
    std::optional<std::string> monkeyFault;
    std::optional<std::string> monkeyReplay;

    std::optional<std::string> resourcesDir;
    std::optional<std::string> dataDir;
    std::optional<std::string> galleryDir;
    // How the desktop gallery answers (authorised, refused, failing saves).
    GalleryMode galleryMode = GalleryMode::Authorised;
    // How the desktop test ad networks answer (the display network runs on android and ios only).
    DisplayAdsMode displayAds = DisplayAdsMode::Fill;
    VideoAdsMode videoAds = VideoAdsMode::Fill;
    std::optional<PixelSize> screen;
    std::optional<float> dpi;
    // A language name as DeviceLanguage gives it ("German").
    std::optional<std::string> language;
    // Two upper-case letters.
    std::optional<std::string> region;
    RunningPlatform platform = RunningPlatform::Desktop;
    bool devHost = false;
    std::optional<std::uint32_t> seed;
    // The address of the offline banners' configuration; empty downloads nothing.
    std::string bannerConfig;

    // The screenshot, export and monkey commands always run headless.
    bool Headless() const { return headless || monkey || screenshotOut.has_value() || exportOut.has_value(); }
};
