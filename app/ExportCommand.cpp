#include "app/ExportCommand.h"

#include "avatar/Layers.h"
#include "export/ExportPipeline.h"
#include "export/ParallelPngEncoder.h"
#include "export/TransparencyCapture.h"
#include "platform/base/Log.h"
#include "platform/driver/RunLoop.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/ResourceStore.h"
#include "platform/scene/Engine.h"
#include "platform/threads/UsableCpus.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Headless frames of the export command: every wait of the composition (0.1 s, 0.5 s) then ends
// at the next frame, so that a picture takes a few frames rather than hundreds.
constexpr double kFrameTime = 0.5;

SceneObject& Template(Engine& engine, const std::string& name) {
    SceneObject& object = engine.CreateObject(name);
    object.SetActive(false);
    return object;
}

} // namespace

int ExportCommand::Run() {
    Layers* layers = StartEditor();
    if (!layers) {
        return kFailed;
    }
    if (config.exportSlot) {
        if (!loop.GetEngine().Data().Exists(*config.exportSlot + ".avatar")) {
            Log::Error("export: no avatar is saved as " + *config.exportSlot);
            return kFailed;
        }
        if (!layers->LoadAvatar(true, *config.exportSlot)) {
            Log::Error("export: the avatar saved as " + *config.exportSlot +
                       " cannot be loaded; nothing is written");
            return kFailed;
        }
    }
    for (const std::string& title : config.exportKeep) {
        if (!layers->layersDictionary().Find(title)) {
            Log::Error("export: --keep names no layer titled " + title);
            return kFailed;
        }
        layers->SetKept(title, true);
    }
    int count = config.exportRandom ? config.exportCount.value_or(1) : 1;
    ExportPipeline pipeline(ExportPipeline::For(static_cast<std::size_t>(count), UsableCpus::Count()));
    // The random choices stay one after the other (the same seed makes the same avatars); the
    // pictures are drawn and encoded on the pipeline's threads and written here, in order.
    pipeline.SetFormat(config.exportFormat);
    layers->SetDecodeShownParts(false);
    for (int index = 1; index <= count; ++index) {
        if (config.exportRandom) {
            layers->RandomAvatar();
        }
        std::string path = NumberedPath(*config.exportOut, index, config.exportCount);
        Result<CompositionPlan> plan = ComposePlan(*layers, path);
        if (!plan) {
            return WriteAll(*layers, pipeline) ? Fail(plan.error()) : kFailed;
        }
        while (pipeline.Full()) {
            if (!WriteOldest(*layers, pipeline)) {
                return kFailed;
            }
        }
        pipeline.Submit(std::move(path), std::move(*plan));
    }
    return WriteAll(*layers, pipeline) ? 0 : kFailed;
}

// The first frame wakes the scene: the catalogue loads and the automatic save comes back.
Layers* ExportCommand::StartEditor() {
    Engine& engine = loop.GetEngine();
    if (!engine.FindService<ResourceStore>()) {
        Log::Error("export: no resources to make an avatar from");
        return nullptr;
    }
    Layers* layers = engine.Root().GetComponentInChildren<Layers>(true);
    if (!layers) {
        layers = &BuildAvatarScene(engine);
    }
    // Pictures only: the user's avatar files stay as they were (no automatic save, none at the end).
    layers->keepFiles = true;
    // A random export replaces the avatar the start puts on show: its parts are not decoded for
    // nothing; those the random avatars show are decoded on the pipeline's threads.
    if (config.exportRandom) {
        layers->SetDecodeShownParts(false);
    }
    // Nothing looks at the screen during a headless export: frames only clear it, which spares
    // drawing the whole editor in software at every step of the composition.
    if (loop.Headless()) {
        loop.SetDraw(nullptr);
    }
    if (!loop.StepFrame() || !layers->IsLoaded()) {
        Log::Error("export: the avatar editor did not start");
        return nullptr;
    }
    if (engine.Time().IsVirtual()) {
        engine.Time().SetFrameTime(kFrameTime);
    }
    return layers;
}

// The composition task on the frame loop, up to the plan of the picture (not drawn yet).
Result<CompositionPlan> ExportCommand::ComposePlan(Layers& layers, const std::string& path) {
    auto composed = std::make_shared<ComposedPicture>();
    composed->transparentBackground = config.exportTransparent;
    composed->format = config.exportFormat;
    composed->drawLater = true;
    TaskId task =
        layers.StartTask(TransparencyCapture::ComposePicture(layers, layers.loadedParts(), composed.get()));
    while (layers.IsTaskRunning(task)) {
        if (!loop.StepFrame()) {
            return MakeError("the run ended before the picture was composed");
        }
    }
    layers.UpdateProgress(1);
    if (!composed->plan) {
        return MakeError("the picture for " + path + " could not be composed");
    }
    return std::move(*composed->plan);
}

// The oldest picture in the pipeline, written; false (with the reason logged) when it could not be
// made or written.
bool ExportCommand::WriteOldest(Layers& layers, ExportPipeline& pipeline) {
    ExportPipeline::Made made = pipeline.TakeOldest();
    Status written = Write(layers, made);
    if (!written) {
        Fail(written.error());
        return false;
    }
    Log::Info("Exported " + made.path);
    return true;
}

bool ExportCommand::WriteAll(Layers& layers, ExportPipeline& pipeline) {
    while (!pipeline.Empty()) {
        if (!WriteOldest(layers, pipeline)) {
            return false;
        }
    }
    return true;
}

Status ExportCommand::Write(Layers& layers, ExportPipeline::Made& made) {
    if (!made.composed) {
        // The pipeline could not make it: drawn here, the composition tells why (or makes it after all).
        ComposedPicture composed;
        composed.format = config.exportFormat;
        TransparencyCapture::DrawPlan(layers, made.plan, &composed);
        layers.UpdateProgress(1);
        if (!composed.picture) {
            return MakeError("the picture for " + made.path + " could not be composed");
        }
        Result<std::vector<std::uint8_t>> png = ParallelPngEncoder::Encode(*composed.picture);
        if (!png) {
            return MakeError("cannot encode " + made.path + ": " + png.error());
        }
        return AtomicFile::Write(made.path, std::span<const std::uint8_t>(*png));
    }
    for (std::int64_t index : made.lastEntries) {
        Log::Info(std::to_string(index));
    }
    if (!made.encoded) {
        return MakeError("cannot encode " + made.path + ": " + made.encoded.error());
    }
    AM_TRY(made.file);
    return made.file->Commit();
}

int ExportCommand::Fail(const std::string& error) {
    Log::Error("export: " + error);
    return kFailed;
}

std::string ExportCommand::NumberedPath(const std::string& file, int index, std::optional<int> count) {
    if (!count) {
        return file;
    }
    std::string widest = std::to_string(*count);
    std::string number = std::to_string(index);
    if (number.size() < widest.size()) {
        number.insert(0, widest.size() - number.size(), '0');
    }
    std::filesystem::path path(file);
    std::string stem = path.stem().string();
    std::string name =
        (stem.empty() ? path.filename().string() : stem) + "-" + number + path.extension().string();
    return (path.parent_path() / name).string();
}

Layers& ExportCommand::BuildAvatarScene(Engine& engine) {
    SceneObject& partImage = Template(engine, "PartImage");
    partImage.AddComponent<UiImage>();
    partImage.Layout().SetAnchorMin({1, 1});
    partImage.Layout().SetAnchorMax({1, 1});
    partImage.Layout().SetPivot({1, 1});
    SceneObject& container = Template(engine, "LayerContainer");
    container.Layout().SetAnchorMin({0, 0});
    container.Layout().SetAnchorMax({1, 1});
    container.Layout().SetSizeDelta({0, 0});

    SceneObject& canvas = engine.CreateObject("AvatarCanvas");
    SceneObject& avatar = canvas.CreateChild("Avatar");
    avatar.Layout().SetSizeDelta({1024, 1024});
    SceneObject& exporter = engine.CreateObject("Exporter");
    exporter.SetActive(false);
    Layers& layers = avatar.AddComponent<Layers>();
    layers.canvas = &canvas;
    layers.spriteTemplate = &partImage;
    layers.containerTemplate = &container;
    layers.exporter = &exporter;
    layers.pictureExport = &TransparencyCapture::Link();
    layers.ProgressBar = &exporter.CreateChild("ProgressBar");
    return layers;
}
