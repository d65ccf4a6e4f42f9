#pragma once
// NativeGallery: the device's picture gallery as the native-services SDK offers it: the access
// status, a request for access, letting the user pick a picture and saving one into the gallery.
// Callbacks come on the frame loop's thread, possibly before the call returns. The app hands the
// implementation to the engine (engine.Provide<NativeGallery>(&gallery)); platform/native/desktop has the
// desktop one.

#include "platform/base/Result.h"
#include "platform/pictures/Texture.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class GalleryAccess { Read, Write, ReadWrite };

enum class GalleryPermission { Denied, Granted, ShouldAsk };

// What a pick gives: either nothing was picked (error says why: refused, cancelled, nothing to
// choose), or a picture was chosen, which may still turn out unreadable (picture holds the error).
struct GalleryPick {
    std::string error;
    Result<Texture> picture = MakeError("no picture was picked");

    bool Picked() const { return error.empty(); }
};

// What a save reports: whether the picture is in the gallery, and where it went (the gallery may
// have to change the name so as not to replace a picture already there).
struct GallerySaveResult {
    bool success = false;
    std::string path;
};

// Why a save failed, in the gallery's words.
struct GalleryError {
    std::string text;
};

// Called once per save; a failed save may come without an error.
using GallerySaveDone = std::function<void(GallerySaveResult, std::optional<GalleryError>)>;

class NativeGallery {
  public:
    virtual ~NativeGallery() = default;

    // The status name as the log shows it: "Denied", "Granted", "ShouldAsk".
    static std::string_view PermissionName(GalleryPermission permission);

    virtual GalleryPermission CheckPermission(GalleryAccess access, bool pictures) = 0;
    // Asks for access (`pictures`: the request covers pictures, not only videos) and reports the
    // outcome.
    virtual void RequestPermission(GalleryAccess access, bool pictures,
                                   std::function<void(GalleryPermission)> done) = 0;
    // Lets the user choose one picture (`allowEditing`: the gallery may offer to crop it first).
    virtual void PickImage(bool allowEditing, std::function<void(GalleryPick)> done) = 0;
    // Adds the picture to the gallery as a PNG named `fileName` (or a free variant of it). A gallery
    // that cannot store pictures reports a failure with an error saying so.
    virtual void SaveImageToGallery(std::shared_ptr<const Texture> picture, std::string fileName,
                                    GallerySaveDone done);
};
