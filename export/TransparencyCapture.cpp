#include "export/TransparencyCapture.h"

// Sections: the composition task; the gallery output; the dialogs; the share sheet; file names and
// the PNG writer.

#include "export/Compositor.h"
#include "export/ExportAds.h"
#include "export/LayerSnapshot.h"
#include "export/PictureReshaper.h"

#include "avatar/Layers.h"
#include "localisation/Local.h"
#include "localisation/TextFormat.h"
#include "platform/base/Log.h"
#include "platform/driver/PlatformInfo.h"
#include "platform/files/AtomicFile.h"
#include "platform/files/DataDirectory.h"
#include "platform/files/ResourceStore.h"
#include "platform/native/NativeDialogs.h"
#include "platform/native/NativeShare.h"
#include "platform/pictures/ImageCodec.h"
#include "platform/scene/Awaitables.h"
#include "platform/scene/Engine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

WeakHandle<Layers> TransparencyCapture::_layers;
std::string TransparencyCapture::lastGirlPath;

namespace {

constexpr float kComposedProgress = 0.83f;
constexpr const char* kOk = "OK";

PlacementLookup Placements() {
    return [](std::string_view key) -> std::optional<PlacementEntry> {
        const SizesEntry* entry = Layers::paddings.Find(key);
        return entry ? std::optional<PlacementEntry>(*entry) : std::nullopt;
    };
}

Result<CompositionPlan> MakePlan(std::span<const CompositionLayer> drawn, bool clearCanvas,
                                 PlanChecks checks) {
    return clearCanvas ? Compositor::PlanOnClearCanvas(drawn, Placements(), checks)
                       : Compositor::Plan(drawn, Placements(), checks);
}

// The parts the user nudged, scaled about their centres and moved as Layer places them on screen.
// A layer's steps come in the order of its images.
void ApplyNudges(CompositionPlan& plan, std::span<Layer* const> drawn) {
    std::vector<std::size_t> seen(drawn.size(), 0);
    for (MergeStep& step : plan.merges) {
        const Layer* layer = step.layer < drawn.size() ? drawn[step.layer] : nullptr;
        if (!layer) {
            continue;
        }
        const std::vector<PartNudge> nudges = layer->ImageNudges();
        const std::size_t j = seen[step.layer]++;
        if (j >= nudges.size() || nudges[j].IsDefault() || step.size <= 0 || !step.texture) {
            continue;
        }
        const PartNudge& nudge = nudges[j];
        const int side = step.size;
        const int grown = nudge.Side(side);
        if (grown != side) {
            step.texture =
                std::make_shared<const Texture>(PictureReshaper::Resample(*step.texture, grown, grown));
        }
        step.startX += side + nudge.Growth(side) + nudge.OffsetX(side) - grown;
        step.startY += side + nudge.Growth(side) + nudge.OffsetY(side) - grown;
        step.size = grown;
    }
}

// How many part images the plan draws for each snapshot layer (0 for a layer that is not drawn).
std::vector<std::size_t> ImagesPerLayer(const CompositionPlan& plan, std::size_t layers) {
    std::vector<std::size_t> counts(layers, 0);
    for (const MergeStep& step : plan.merges) {
        ++counts.at(step.layer);
    }
    return counts;
}

bool AnyAwaiting(const std::vector<CompositionLayer>& layers) {
    return std::any_of(layers.begin(), layers.end(), [](const CompositionLayer& layer) {
        return std::any_of(layer.images.begin(), layer.images.end(), [](const CompositionImage& image) {
            return image.texture && image.texture->IsAwaiting();
        });
    });
}

// The export's controller when it is still there: callbacks may come after the editor closed.
bool StillThere(const Layers* layers) {
    return layers && layers == TransparencyCapture::_layers;
}

void ShowDialog(AlertDialog dialog) {
    Layers* layers = TransparencyCapture::_layers.Get();
    NativeDialogs* dialogs = layers ? layers->GetEngine().FindService<NativeDialogs>() : nullptr;
    if (!dialogs) {
        // Nobody could close it: the dialog is told in the log and its first button counts as pressed.
        Log::Warning("No dialog service: " + dialog.title + ": " + dialog.message);
        if (!dialog.buttons.empty() && dialog.buttons.front().pressed) {
            dialog.buttons.front().pressed();
        }
        return;
    }
    dialogs->Show(std::move(dialog));
}

// The export as the avatar controller asks for it; no state of its own.
class CaptureLink final : public PictureExport {
  public:
    FrameTask Export(Layers& layers, SceneObject* canvas, std::vector<Layer*> loadedParts, bool share,
                     bool transparentBackground, PictureFormat format) override {
        // The main camera plays no part in the composition.
        return share ? TransparencyCapture::Share(layers, canvas, nullptr, std::move(loadedParts))
                     : TransparencyCapture::Screenshot(layers, canvas, nullptr, std::move(loadedParts), false,
                                                       transparentBackground, format);
    }
    Status SavePicture(const std::string& path, const Texture& picture) override {
        return TransparencyCapture::SaveTexture(path, picture);
    }
};

// The text of a key, or `fallback` when the table lacks it: a missing text must not stop an export
// half way, with its overlay up for good.
std::string TextOr(Keys key, std::string_view fallback) {
    return Local::getInstance().TextOr(key, fallback);
}

} // namespace

PictureExport& TransparencyCapture::Link() {
    static CaptureLink link;
    return link;
}

// ---- The composition task ----

FrameTask TransparencyCapture::Screenshot(Layers& layers, SceneObject*, SceneObject*,
                                          std::vector<Layer*> loadedParts, bool share,
                                          bool transparentBackground, PictureFormat format) {
    ComposedPicture composed;
    composed.transparentBackground = transparentBackground;
    composed.format = format;
    co_await ComposePicture(layers, std::move(loadedParts), &composed);
    if (composed.picture) {
        OutputStage(layers, std::move(composed.picture), share);
    } else {
        ShowError("Export error", "The avatar picture could not be made: " + composed.error);
    }
}

FrameTask TransparencyCapture::Share(Layers& layers, SceneObject*, SceneObject*,
                                     std::vector<Layer*> loadedParts) {
    co_await Screenshot(layers, nullptr, nullptr, std::move(loadedParts), true);
}

FrameTask TransparencyCapture::ComposePicture(Layers& layers, std::vector<Layer*> loadedParts,
                                              ComposedPicture* out) {
    _layers = &layers;
    layers.UpdateProgress(0);
    if (out->transparentBackground) {
        std::erase_if(loadedParts,
                      [](const Layer* layer) { return layer->GetTitle() == Layers::kBackground; });
    }
    std::size_t n = loadedParts.size();
    float progress = 0;
    float delta = n > 0 ? 0.9f / static_cast<float>(n) : 0;
    std::size_t i = 0;
    while (i < n && !LayerSnapshot::UsableAsBase(loadedParts[i])) {
        co_await WaitSeconds(kBaseSearchWait);
        progress += delta;
        layers.UpdateProgress(progress);
        ++i;
    }
    static_cast<void>(layers.SaveAvatar("")); // a failure is logged and told by the save
    // From the base on, the layers are read once: the snapshot holds their pictures through the waits.
    std::vector<CompositionLayer> drawn =
        LayerSnapshot::Read(std::span<Layer* const>(loadedParts).subspan(i));
    // A part picture fetched on first use (in a page) may still be on its way: it is waited for, as
    // long as its download may take, before the picture is composed without it.
    for (float waited = 0; waited < kFetchWait && AnyAwaiting(drawn); waited += kBaseSearchWait) {
        co_await WaitSeconds(kBaseSearchWait);
    }
    Result<CompositionPlan> plan = MakePlan(drawn, out->transparentBackground,
                                            out->drawLater ? PlanChecks::SizesOnly : PlanChecks::Decoded);
    if (!plan && out->drawLater) {
        // The full checks name the fault a picture drawn at once would end with.
        plan = MakePlan(drawn, out->transparentBackground, PlanChecks::Decoded);
    }
    if (!plan) {
        out->error = plan.error();
        EndWithError(layers, plan.error());
        co_return;
    }
    ApplyNudges(*plan, std::span<Layer* const>(loadedParts).subspan(i));
    std::vector<std::size_t> images = ImagesPerLayer(*plan, drawn.size());
    for (std::size_t layer = 0; layer < drawn.size(); ++layer) {
        for (std::size_t j = 0; j < images[layer]; ++j) {
            co_await WaitSeconds(kPartWait);
        }
        layers.GetEngine().Resources().ReleaseUnused();
        progress += delta;
        layers.UpdateProgress(progress);
    }
    layers.UpdateProgress(0.8f);
    if (out->drawLater) {
        out->plan = std::move(*plan);
        layers.UpdateProgress(kComposedProgress);
        co_return;
    }
    DrawPlan(layers, *plan, out);
}

void TransparencyCapture::DrawPlan(Layers& layers, const CompositionPlan& plan, ComposedPicture* out) {
    Result<Texture> picture = Compositor::Render(plan);
    if (!picture) {
        out->error = picture.error();
        EndWithError(layers, picture.error());
        return;
    }
    if (!out->format.IsDefault()) {
        picture = PictureReshaper::Reshape(*picture, out->format);
    }
    out->picture = std::make_shared<Texture>(std::move(*picture));
    layers.UpdateProgress(kComposedProgress);
}

void TransparencyCapture::EndWithError(Layers& layers, const std::string& error) {
    Log::Error(error + "; the export stops");
    layers.UpdateProgress(1);
}

// ---- The gallery output ----

void TransparencyCapture::OutputStage(Layers& layers, std::shared_ptr<Texture> texture, bool share) {
    if (share) {
        ShareImageAtPathUsingShareSheet(std::move(texture));
        return;
    }
    lastGirlPath = GetImageFullPath();
    NativeGallery* gallery = layers.GetEngine().FindService<NativeGallery>();
    if (!gallery) {
        EndWithError(layers, "export: no gallery service to save the picture to");
        return;
    }
    if (gallery->CheckPermission(GalleryAccess::ReadWrite, true) == GalleryPermission::Granted) {
        SaveImageToGallery(layers, std::move(texture));
        return;
    }
    Layers* target = &layers;
    gallery->RequestPermission(GalleryAccess::ReadWrite, true,
                               [target, texture](GalleryPermission status) mutable {
                                   OnGalleryAccess(target, std::move(texture), status);
                               });
}

void TransparencyCapture::OnGalleryAccess(Layers* layers, std::shared_ptr<Texture> texture,
                                          GalleryPermission status) {
    if (!StillThere(layers)) {
        return;
    }
    if (status == GalleryPermission::Granted) {
        SaveImageToGallery(*layers, std::move(texture));
        return;
    }
    texture.reset();
    ShowError("Access error", "No permission to save image to gallery.");
}

void TransparencyCapture::SaveImageToGallery(Layers& layers, std::shared_ptr<Texture> texture) {
    NativeGallery* gallery = layers.GetEngine().FindService<NativeGallery>();
    if (!gallery) {
        EndWithError(layers, "export: no gallery service to save the picture to");
        return;
    }
    std::string fileName = std::filesystem::path(lastGirlPath).filename().string();
    Layers* target = &layers;
    std::shared_ptr<const Texture> picture = texture;
    gallery->SaveImageToGallery(
        std::move(picture), fileName,
        [target, texture](GallerySaveResult result, std::optional<GalleryError> error) mutable {
            OnSaveFinished(target, texture, result, error);
        });
}

void TransparencyCapture::OnSaveFinished(Layers* layers, std::shared_ptr<Texture>& texture,
                                         const GallerySaveResult& result,
                                         const std::optional<GalleryError>& error) {
    if (error) {
        Log::Error("Save image to gallery failed with error. Error: " + error->text);
    } else {
        Log::Info("Save image to gallery finished successfully.");
    }
    if (!StillThere(layers)) {
        return;
    }
    layers->UpdateProgress(0.9f);
    texture.reset();
    layers->UpdateProgress(0.91f);
    layers->ClearAvatar();
    layers->LoadAvatar(false, Layers::kAutoSave);
    layers->UpdateProgress(0.92f);
    if (result.success) {
        // The gallery may have had to pick another name: show where the picture really is.
        if (!result.path.empty()) {
            lastGirlPath = result.path;
        }
        SaveImageToGalleryFinished();
        if (layers->pictureSaved) {
            layers->pictureSaved();
        }
        return;
    }
    ShowError("Saving error",
              "Save image to gallery failed with error: " + (error ? error->text : std::string()));
    Report(1);
}

// ---- The dialogs ----

void TransparencyCapture::ShowError(const std::string& title, const std::string& text) {
    AlertDialog dialog{title, text, {}};
    dialog.AddButton(kOk, [] { Report(1); });
    ShowDialog(std::move(dialog));
}

void TransparencyCapture::SaveImageToGalleryFinished() {
    // The path keeps its own order inside a right-to-left message, and a line of its own: it breaks
    // (after a slash) only when it is wider than the dialog.
    AlertDialog dialog{TextOr(Keys::saved, "Saved"),
                       TextOr(Keys::avatarsaved, "Your avatar is saved:") + "\n" +
                           TextFormat::IsolateLeftToRight(lastGirlPath),
                       {}};
    dialog.AddButton(kOk, [] { OnButtonPressed(); });
    ShowDialog(std::move(dialog));
}

void TransparencyCapture::OnButtonPressed() {
    Report(1);
    if (ExportAds* ads = _layers ? _layers->GetEngine().FindService<ExportAds>() : nullptr) {
        ads->ShowInterstitial();
    }
}

void TransparencyCapture::Report(float progress) {
    if (_layers) {
        _layers->UpdateProgress(progress);
    }
}

// ---- The share sheet ----

void TransparencyCapture::ShareImageAtPathUsingShareSheet(std::shared_ptr<Texture> texture) {
    NativeShare* sheets = _layers ? _layers->GetEngine().FindService<NativeShare>() : nullptr;
    if (!sheets) {
        Log::Error("export: no share sheet to hand the picture to; the export stops");
        Report(1);
        return;
    }
    const PlatformInfo* platform = _layers->GetEngine().FindService<PlatformInfo>();
    std::string link =
        StoreLink(platform ? platform->ApplicationIdentifier() : PlatformInfo::DefaultApplicationId);
    ShareSheet sheet;
    // Left as plain text: marks around the link could end up inside it in the receiving app.
    sheet.AddText(TextFormat::Format(TextOr(Keys::addtext, "{0}"), {link}));
    Report(0.84f);
    sheet.AddImage(std::move(texture));
    Report(0.86f);
    Report(0.88f);
    sheet.SetCompletion([](ShareResult) { Report(1); });
    sheets->Show(std::move(sheet));
}

std::string TransparencyCapture::StoreLink(std::string_view applicationId) {
    return std::string(kStoreHost) + std::string(kStorePath) + std::string(applicationId);
}

// ---- File names and the PNG writer ----

std::string TransparencyCapture::GetImageFullPath() {
    if (!_layers) {
        return ImageFileName(Clock::Real().LocalNow());
    }
    Engine& engine = _layers->GetEngine();
    // One reading of the clock, so that date and time belong to the same moment.
    std::string name = ImageFileName(engine.Time().LocalNow());
    Result<std::string> path = engine.Data().Join(name);
    return path ? *path : name;
}

std::string TransparencyCapture::ImageFileName(const CalendarTime& time) {
    int hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
    char text[64];
    std::snprintf(text, sizeof text, "avatar-%02d.%02d.%04d-%02d.%02d.%02d.png", time.month, time.day,
                  time.year, hour, time.minute, time.second);
    return text;
}

Status TransparencyCapture::SaveTexture(const std::string& path, const Texture& tex) {
    Result<std::vector<uint8_t>> png = ImageCodec::EncodePng(tex);
    lastGirlPath = path;
    Log::Info(path);
    if (!png) {
        return MakeError("cannot encode the picture for " + path + ": " + png.error());
    }
    return AtomicFile::Write(path, std::span<const uint8_t>(*png));
}
