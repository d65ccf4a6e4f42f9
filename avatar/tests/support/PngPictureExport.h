#pragma once
// PngPictureExport: the picture export as the avatar's tests need it: the custom background is
// written as a PNG file, as the real export writes it, and every export asked for is counted and
// does nothing. The export's own tests give Layers the real one.

#include "avatar/PictureExport.h"

#include <string>

class PngPictureExport : public PictureExport {
  public:
    int exports = 0;
    // The path of the last picture written, or empty.
    std::string lastSavedPath;

    FrameTask Export(Layers& layers, SceneObject* canvas, std::vector<Layer*> loadedParts, bool share,
                     bool transparentBackground, PictureFormat format) override;
    Status SavePicture(const std::string& path, const Texture& picture) override;
};
