#include "platform/native/NativeGallery.h"

std::string_view NativeGallery::PermissionName(GalleryPermission permission) {
    switch (permission) {
    case GalleryPermission::Denied:
        return "Denied";
    case GalleryPermission::Granted:
        return "Granted";
    case GalleryPermission::ShouldAsk:
        return "ShouldAsk";
    }
    return "Unknown";
}

void NativeGallery::SaveImageToGallery(std::shared_ptr<const Texture>, std::string fileName,
                                       GallerySaveDone done) {
    done({}, GalleryError{"this gallery cannot store pictures (" + fileName + ")"});
}
