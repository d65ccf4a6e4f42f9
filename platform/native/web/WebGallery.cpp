/*
 * Connects the page's file chooser and downloads to the gallery's callbacks. PickImage parks its
 * callback in pendingPick and returns; the page later calls the exported C function, which sends
 * the bytes to Picked or a reason to PickFailed, and either one takes the callback out and runs
 * it. A save doesn't wait: it encodes, offers the download and reports before returning. The
 * gallery must outlive an open chooser, since the page holds its bare pointer.
 */
#include "platform/native/web/WebGallery.h"

#include "platform/native/web/BrowserDownload.h"
#include "platform/pictures/ImageCodec.h"

#include <emscripten/emscripten.h>
#include <filesystem>

namespace {

// Opens the file chooser; the answer comes back through am_web_gallery_picked.
EM_JS(void, am_choose_picture, (WebGallery * gallery), {
    var input = document.createElement("input");
    input.type = "file";
    input.accept = "image/png,image/jpeg";
    var answered = false;
    var answer = function(bytes, name, error) {
        // Just the first answer counts; a second could otherwise reach the callback of a later
        // pick.
        if (answered) {
            return;
        }
        answered = true;
        var size = bytes ? bytes.length : 0;
        // At least one byte is requested, so an empty file also gets a real address. The buffer is
        // freed once the call below returns, so Picked has to decode before then.
        var buffer = _malloc(Math.max(size, 1));
        if (bytes) {
            HEAPU8.set(bytes, buffer);
        }
        var nameText = stringToNewUTF8(name || "");
        var errorText = stringToNewUTF8(error || "");
        _am_web_gallery_picked(gallery, buffer, size, nameText, errorText);
        _free(buffer);
        _free(nameText);
        _free(errorText);
    };
    input.addEventListener(
        "cancel", function() { answer(null, "", "no picture file was chosen"); });
    input.addEventListener(
        "change", function() {
            var file = input.files && input.files[0];
            if (!file) {
                answer(null, "", "no picture file was chosen");
                return;
            }
            file.arrayBuffer().then(
                function(data) { answer(new Uint8Array(data), file.name, ""); },
                function(e) { answer(null, file.name, "cannot read " + file.name + ": " + e); });
        });
    input.click();
});

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void am_web_gallery_picked(WebGallery* gallery, const std::uint8_t* bytes,
                                                           int size, const char* name, const char* error) {
    if (error[0] != '\0') {
        gallery->PickFailed(error);
    } else {
        gallery->Picked(std::span<const std::uint8_t>(bytes, static_cast<std::size_t>(size)), name);
    }
}

WebGallery::~WebGallery() = default;

GalleryPermission WebGallery::CheckPermission(GalleryAccess, bool) {
    return GalleryPermission::Granted;
}

void WebGallery::RequestPermission(GalleryAccess, bool, std::function<void(GalleryPermission)> done) {
    done(GalleryPermission::Granted);
}

void WebGallery::PickImage(bool, std::function<void(GalleryPick)> done) {
    // A stored callback means a chooser is open: the new caller is turned away at once and the
    // first pick stays untouched.
    if (pendingPick) {
        GalleryPick busy;
        busy.error = "the file chooser is already open";
        done(std::move(busy));
        return;
    }
    pendingPick = std::move(done);
    am_choose_picture(this);
}

void WebGallery::Picked(std::span<const std::uint8_t> bytes, const std::string& name) {
    GalleryPick pick;
    pick.picture = ImageCodec::DecodeImage(bytes, name);
    if (pick.picture) {
        // Drops the last extension only: "beach.day.png" becomes "beach.day".
        pick.picture->SetName(std::filesystem::path(name).stem().string());
    }
    auto done = std::move(pendingPick);
    // Emptied before the callback runs, so that it can start another pick. The null is explicit
    // because a moved-from std::function isn't guaranteed to be empty.
    pendingPick = nullptr;
    if (done) {
        done(std::move(pick));
    }
}

void WebGallery::PickFailed(const std::string& reason) {
    GalleryPick pick;
    pick.error = reason;
    auto done = std::move(pendingPick);
    pendingPick = nullptr;
    if (done) {
        done(std::move(pick));
    }
}

void WebGallery::SaveImageToGallery(std::shared_ptr<const Texture> picture, std::string fileName,
                                    GallerySaveDone done) {
    if (!picture) {
        done({}, GalleryError{"no picture to save as " + fileName});
        return;
    }
    // An encoder given at construction takes precedence; ImageCodec steps in when it is empty.
    Result<std::vector<std::uint8_t>> png =
        pngEncoder ? pngEncoder(*picture) : ImageCodec::EncodePng(*picture);
    if (!png) {
        done({}, GalleryError{"cannot encode " + fileName + ": " + png.error()});
        return;
    }
    if (Status offered = BrowserDownload::Offer(fileName, "image/png", *png); !offered) {
        done({}, GalleryError{offered.error()});
        return;
    }
    // Success means that the browser took the offer, not that the file has reached the disk.
    done({true, fileName}, std::nullopt);
}
