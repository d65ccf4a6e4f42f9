#pragma once
// NativeGallery: the device's picture gallery as the native-services SDK offers it: the access
// status, a request for access, and letting the user pick a picture. Callbacks come on the frame
// loop's thread, possibly before the call returns. The app hands the implementation to the engine
// (engine.Provide<NativeGallery>(&gallery)); platform/native/desktop has the desktop one.

#include "platform/Result.h"
#include "platform/Texture.h"

#include <functional>
#include <string>
#include <string_view>

enum class GalleryAccess { Read, Write };

enum class GalleryPermission { Denied, Granted, ShouldAsk };

// What a pick gives: either nothing was picked (error says why: refused, cancelled, nothing to
// choose), or a picture was chosen, which may still turn out unreadable (picture holds the error).
struct GalleryPick {
    std::string error;
    Result<Texture> picture = MakeError("no picture was picked");

    bool Picked() const { return error.empty(); }
};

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
};
