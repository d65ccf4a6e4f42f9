#pragma once
// TransparencyCapture: the picture export, as static members (no instance state of its own).
//
// Screenshot is the task behind the editor's export and share buttons (Layers::ExportAvatar and
// ShareAvatar). ComposePicture, its first part, builds the 1024 × 1024 picture in memory: it looks
// for the first layer with a picture (the base; 0.1 s wait for each layer before it), writes the
// automatic save, waits 0.5 s for each part image of every drawn layer while the bar moves on by
// 0.9 / layers per layer, and then draws the whole picture at once (Compositor). Data the
// composition cannot use (no base, a base that is not 1024 × 1024, a part picture too small for its
// size, more images than selected parts) ends the export with a logged error and the overlay hidden;
// Screenshot then tells the user in an "Export error" dialog.
//
// The output stage then either saves the picture into the gallery (asking for access first,
// reloading the avatar from the automatic save, telling the outcome in a dialog and, after "OK" on
// success, asking for an interstitial) or hands it to the share sheet with the store link.
//
// Progress reported: 0, up to 0.9 while composing, 0.8, 0.83; then 0.9, 0.91, 0.92 and 1 when the
// dialog is closed (at once when the save failed) on the gallery path, 0.84, 0.86, 0.88 and 1 when
// the sheet completes on the share path.
//
// Statics: _layers, the controller of the export that started last (empty once it is destroyed),
// through which the callbacks report progress; lastGirlPath, the last picture path written by
// SaveTexture or exported (where the gallery really put it).

#include "avatar/PictureExport.h"
#include "avatar/PictureFormat.h"
#include "export/Compositor.h"
#include "platform/base/Result.h"
#include "platform/base/WeakHandle.h"
#include "platform/native/NativeGallery.h"
#include "platform/pictures/Texture.h"
#include "platform/scene/Clock.h"
#include "platform/scene/FrameTask.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Layer;
class Layers;
class SceneObject;

// Where ComposePicture leaves the picture; none, with the reason, when the export ended without one.
// `transparentBackground`, set by the caller, leaves the background layer out and composes the rest
// on a transparent canvas (a sticker of the character). `drawLater`, set by the caller, leaves the
// picture undrawn: `plan` then holds what to draw, its pictures checked by their sizes only and
// perhaps not decoded yet, for a caller that draws it on threads of its own (the batch export).
struct ComposedPicture {
    std::shared_ptr<Texture> picture;
    std::string error;
    bool transparentBackground = false;
    bool drawLater = false;
    // The size and frame the picture comes in, set by the caller (DrawPlan makes it so; a caller
    // that draws the plan itself reshapes the picture too).
    PictureFormat format;
    std::optional<CompositionPlan> plan;
};

class TransparencyCapture {
  public:
    static constexpr float kBaseSearchWait = 0.1f;
    static constexpr float kPartWait = 0.5f;
    // The longest wait for a part picture still being fetched (a download's own time limit).
    static constexpr float kFetchWait = 60;
    // The store's web address; the share text links to the app's page there.
    static constexpr std::string_view kStoreHost = "https://play.google.com";
    static constexpr std::string_view kStorePath = "/store/apps/details?id=";

    // The export as Layers sees it: Screenshot, Share and SaveTexture.
    static PictureExport& Link();

    // The export: ComposePicture, then the gallery (share false) or the share sheet. `canvas` and
    // `camera` play no part; callers pass the avatar's canvas and the main camera, or nothing.
    static FrameTask Screenshot(Layers& layers, SceneObject* canvas, SceneObject* camera,
                                std::vector<Layer*> loadedParts, bool share,
                                bool transparentBackground = false, PictureFormat format = {});
    // Screenshot to the share sheet.
    static FrameTask Share(Layers& layers, SceneObject* canvas, SceneObject* camera,
                           std::vector<Layer*> loadedParts);
    // The composition of the picture from `loadedParts` (drawing order), with its waits and progress.
    // Run it inside a task started on `layers` (a component: the task stops with it).
    static FrameTask ComposePicture(Layers& layers, std::vector<Layer*> loadedParts, ComposedPicture* out);
    // Draws a plan on the frame thread and ends as ComposePicture does: the picture in `out`, or the
    // error logged and the overlay hidden.
    static void DrawPlan(Layers& layers, const CompositionPlan& plan, ComposedPicture* out);

    static void SaveImageToGallery(Layers& layers, std::shared_ptr<Texture> texture);
    // An alert with the title, the text and one button "OK" that hides the export overlay.
    static void ShowError(const std::string& title, const std::string& text);
    // The success alert: the saved texts and the path of the picture.
    static void SaveImageToGalleryFinished();
    // The success alert's "OK": hides the overlay, then asks for an interstitial.
    static void OnButtonPressed();
    static void ShareImageAtPathUsingShareSheet(std::shared_ptr<Texture> texture);

    // The data directory joined with ImageFileName of the local time, read once.
    static std::string GetImageFullPath();
    // "avatar-" + MM.dd.yyyy + "-" + hh.mm.ss (12-hour clock, no marker) + ".png".
    static std::string ImageFileName(const CalendarTime& time);
    // The store host, the page path and the application identifier.
    static std::string StoreLink(std::string_view applicationId);

    // Encodes the texture as PNG, remembers `path` in lastGirlPath, logs the path and writes the file
    // atomically, replacing any file there (on failure the previous file stays as it was).
    static Status SaveTexture(const std::string& path, const Texture& tex);

    static WeakHandle<Layers> _layers;
    static std::string lastGirlPath;

  private:
    static void OutputStage(Layers& layers, std::shared_ptr<Texture> texture, bool share);
    static void OnGalleryAccess(Layers* layers, std::shared_ptr<Texture> texture, GalleryPermission status);
    static void OnSaveFinished(Layers* layers, std::shared_ptr<Texture>& texture,
                               const GallerySaveResult& result, const std::optional<GalleryError>& error);
    static void EndWithError(Layers& layers, const std::string& error);
    // Progress through _layers, when an export's controller is still there.
    static void Report(float progress);
};
