#include "export/tests/support/ExportScene.h"

#include "export/TransparencyCapture.h"
#include "localisation/Local.h"
#include "platform/base/Log.h"

#include <chrono>
#include <ctime>

namespace {

bool withoutExportTexts = false;

// The single text table of the test program, made from this table whatever the device language;
// while `withoutExportTexts` is set, a table that lacks the export's keys.
void UseTestTable() {
    static bool given = false;
    if (given) {
        return;
    }
    given = true;
    std::string table = "<resources><string name=\"saved\">" + std::string(ExportScene::kSavedTitle) +
                        "</string><string name=\"avatarsaved\">" + std::string(ExportScene::kSavedMessage) +
                        "</string><string name=\"addtext\">" + std::string(ExportScene::kShareFormat) +
                        "</string></resources>";
    std::string lacking = "<resources><string name=\"other\">Other</string></resources>";
    Local::UseSources({[table, lacking](const std::string&) -> std::optional<std::string> {
                           return withoutExportTexts ? lacking : table;
                       },
                       "English"});
}

// Unix seconds of a UTC calendar time.
std::int64_t UnixSeconds(const CalendarTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    return static_cast<std::int64_t>(timegm(&tm));
}

} // namespace

ExportScene::ExportScene(const std::filesystem::path& resources)
    : share({(avatar.Folder() / "data" / "share").string(), false, false}),
      platform(RunningPlatform::Android, "English", "GB", false, std::string(kApplicationId)) {
    UseTestTable();
    TransparencyCapture::lastGirlPath.clear();
    avatar.resourceFolder = resources;
    avatar.gallery.SetFolder(GalleryFolder());
}

void ExportScene::UseTableWithoutExportTexts(bool without) {
    withoutExportTexts = without;
    Local::getInstance().initLocal();
}

ExportScene::~ExportScene() {
    if (avatar.Running()) {
        avatar.Stop();
    }
}

void ExportScene::Start() {
    avatar.configure = [this](Layers& layers) {
        layers.progressReported = [this, &layers](float value) {
            Clock& clock = layers.GetEngine().Time();
            if (value == 0.83f && outputTime) {
                clock.SetUtcOffsetMinutes(0);
                clock.SetUnixStart(UnixSeconds(*outputTime) - static_cast<std::int64_t>(clock.PreciseTime()));
            }
            progress.push_back({value, clock.PreciseTime()});
        };
        layers.pictureExport = &TransparencyCapture::Link();
    };
    avatar.Start();
    Wire();
}

void ExportScene::Restart() {
    avatar.Stop();
    Start();
}

void ExportScene::Wire() {
    Engine& engine = avatar.GetEngine();
    dialogs = std::make_unique<DesktopDialogs>(engine);
    engine.Provide<NativeDialogs>(dialogs.get());
    engine.Provide<NativeShare>(&share);
    engine.Provide<ExportAds>(&ads);
    engine.Provide(&platform);
}

std::string ExportScene::GalleryFolder() const {
    return (avatar.Folder() / "Pictures" / "Avatar Maker").string();
}

std::string ExportScene::ShareFolder() const {
    return (avatar.Folder() / "data" / "share").string();
}

std::vector<float> ExportScene::ProgressValues() const {
    std::vector<float> values;
    for (const Report& report : progress) {
        values.push_back(report.value);
    }
    return values;
}

bool ExportScene::StepUntil(const std::function<bool()>& done, double seconds) {
    Engine& engine = avatar.GetEngine();
    double end = engine.Time().PreciseTime() + seconds;
    while (engine.Time().PreciseTime() < end) {
        engine.Step();
        if (done()) {
            return true;
        }
    }
    return false;
}

bool ExportScene::StepUntilSettled(double seconds) {
    return StepUntil(
        [this] { return dialogs->OpenCount() > 0 || (!progress.empty() && progress.back().value >= 1); },
        seconds);
}

void ExportScene::SetClockAtOutput(CalendarTime time) {
    outputTime = time;
}
