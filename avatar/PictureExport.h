#pragma once
// PictureExport: what the avatar controller asks of the picture export. The export implements it
// (TransparencyCapture::Link) and the scene hands it to Layers, so that the avatar library needs
// nothing of the export's; with none set, Layers cannot export and says so.

#include "avatar/PictureFormat.h"
#include "platform/base/Result.h"
#include "platform/scene/FrameTask.h"

#include <string>
#include <vector>

class Layer;
class Layers;
class SceneObject;
class Texture;

class PictureExport {
  public:
    virtual ~PictureExport() = default;
    // The task behind the export (share false) and share buttons: the picture of `loadedParts`, in
    // drawing order, to the gallery or to the share sheet. `canvas` is the avatar's canvas.
    // `transparentBackground` leaves the background layer out, on a clear canvas.
    // `format` is the size and frame of the picture.
    virtual FrameTask Export(Layers& layers, SceneObject* canvas, std::vector<Layer*> loadedParts, bool share,
                             bool transparentBackground, PictureFormat format) = 0;
    // Writes a picture as a PNG file, replacing any file there (the custom background of a save).
    virtual Status SavePicture(const std::string& path, const Texture& picture) = 0;
};
