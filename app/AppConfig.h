#pragma once
// AppConfig: how the program was asked to run: the engine's options (EngineConfig) and the app's own:
// the screenshot, export and monkey commands with their options, the gallery folder, the desktop
// stand-ins' modes, the development host and the offline banners' address (see AppCommandLine).

#include "avatar/PictureFormat.h"
#include "platform/ads/desktop/TestAdModes.h"
#include "platform/driver/EngineConfig.h"
#include "platform/native/desktop/GalleryModes.h"

#include <optional>
#include <string>
#include <vector>

struct AppConfig : EngineConfig {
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
    // The picture's size (--size N: 256, 512, 1024 or 2048) and frame (--frame circle|rounded).
    PictureFormat exportFormat;
    bool exportFormatGiven = false;
    // An avatar link to open in the editor once it has started (--open LINK).
    std::optional<std::string> openLink;
    // The page "Copy link" makes links on (--link-page URL); not given, the page the app runs in
    // (in the browser), else AvatarLink::kDefaultPage.
    std::optional<std::string> linkPage;
    // The monkey command: a random session of this many virtual seconds (--seconds), or the replay
    // of a script it wrote (--replay FILE), with the session's checks after every command.
    bool monkey = false;
    double monkeySeconds = 60;
    bool monkeySecondsGiven = false;
    // A fault put in on purpose, to show that the checks catch it: "five-parts" lets a
    // multi-select layer take a fifth part.
    std::optional<std::string> monkeyFault;
    std::optional<std::string> monkeyReplay;

    std::optional<std::string> galleryDir;
    // How the desktop gallery answers (authorised, refused, failing saves).
    GalleryMode galleryMode = GalleryMode::Authorised;
    // How the desktop test ad networks answer (the display network runs on android and ios only).
    DisplayAdsMode displayAds = DisplayAdsMode::Fill;
    VideoAdsMode videoAds = VideoAdsMode::Fill;
    bool devHost = false;
    // The address of the offline banners' configuration; empty downloads nothing.
    std::string bannerConfig;

    // The screenshot, export and monkey commands always run headless.
    bool Headless() const { return headless || monkey || screenshotOut.has_value() || exportOut.has_value(); }
};
