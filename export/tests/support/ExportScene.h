#pragma once
// ExportScene: the avatar controller on a headless engine (AvatarScene) over an export resource tree,
// with what an export talks to: the desktop gallery saving into a folder of the scene, the dialogs,
// a share sheet, the platform answers (application "org.example.avatars"), the advertising and the
// test text table. It records every progress value with the frame-clock time it was shown at.

#include "avatar/tests/support/AvatarScene.h"

#include "export/tests/support/RecordingExportAds.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/native/desktop/DesktopDialogs.h"
#include "platform/native/desktop/DesktopShare.h"
#include "platform/scene/Clock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ExportScene {
  public:
    static constexpr std::string_view kApplicationId = "org.example.avatars";
    // The test table's texts.
    static constexpr std::string_view kSavedTitle = "Saved (test)";
    static constexpr std::string_view kSavedMessage = "Your avatar is at:";
    static constexpr std::string_view kShareFormat = "Make yours too: {0}";

    struct Report {
        float value;
        double time;
    };

    explicit ExportScene(const std::filesystem::path& resources);
    // Reloads the text table: one without the export's texts ("saved", "avatarsaved", "addtext"),
    // or the usual one again.
    static void UseTableWithoutExportTexts(bool without);
    ~ExportScene();

    // Starts the scene (first frame run) and wires the services.
    void Start();
    void Restart();

    AvatarScene avatar;
    DesktopShare share;
    PlatformInfo platform;
    RecordingExportAds ads;
    // Made at every start, on the new engine.
    std::unique_ptr<DesktopDialogs> dialogs;
    std::vector<Report> progress;

    Layers& GetLayers() { return avatar.GetLayers(); }
    Engine& GetEngine() { return avatar.GetEngine(); }
    DesktopGallery& Gallery() { return avatar.gallery; }
    std::string GalleryFolder() const;
    std::string ShareFolder() const;
    std::vector<float> ProgressValues() const;
    bool OverlayShown() { return avatar.Object("exporter").ActiveSelf(); }

    // Steps frames until `done` holds (checked after each frame) or `seconds` of frame time passed.
    bool StepUntil(const std::function<bool()>& done, double seconds = 120);
    // Steps until the export waits for the user (a dialog is open) or has ended (progress 1).
    bool StepUntilSettled(double seconds = 120);
    // From the next progress report of 0.83 on (the picture is composed, the output stage follows at
    // once), the local clock shows this time.
    void SetClockAtOutput(CalendarTime time);

  private:
    void Wire();

    std::optional<CalendarTime> outputTime;
};
