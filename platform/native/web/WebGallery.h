#pragma once
// WebGallery: the gallery of the browser build.
//   Implemented: a save is a download of the PNG under the file name the app gives (the browser may
//   add a number when its downloads folder has one of that name; the app is not told); a pick opens
//   the browser's file chooser for pictures and decodes the chosen file (PNG or JPEG). Access is
//   always granted: a page needs no permission for either.
//   Missing: no gallery to read back from, so a saved picture is not among the pictures a pick
//   offers unless the user chooses the downloaded file; cropping (allowEditing) is not offered.

#include "platform/native/NativeGallery.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class WebGallery : public NativeGallery {
  public:
    using PngEncoder = std::function<Result<std::vector<std::uint8_t>>(const Texture&)>;

    explicit WebGallery(PngEncoder encoder) : pngEncoder(std::move(encoder)) {}
    ~WebGallery() override;

    GalleryPermission CheckPermission(GalleryAccess access, bool pictures) override;
    void RequestPermission(GalleryAccess access, bool pictures,
                           std::function<void(GalleryPermission)> done) override;
    void PickImage(bool allowEditing, std::function<void(GalleryPick)> done) override;
    void SaveImageToGallery(std::shared_ptr<const Texture> picture, std::string fileName,
                            GallerySaveDone done) override;

    // From the page's file chooser: the chosen file's bytes, or why there are none.
    void Picked(std::span<const std::uint8_t> bytes, const std::string& name);
    void PickFailed(const std::string& reason);

  private:
    PngEncoder pngEncoder;
    std::function<void(GalleryPick)> pendingPick;
};
