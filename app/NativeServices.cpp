#include "app/NativeServices.h"

#include "export/ParallelPngEncoder.h"
#include "platform/Engine.h"

#include <filesystem>

namespace {

DesktopShareOptions ShareOptions(const NativeServicesOptions& options) {
    std::string folder = (std::filesystem::path(options.dataDirectory) / DesktopShare::kFolderName).string();
    return {folder, options.window, options.window};
}

} // namespace

NativeServices::NativeServices(Engine& engine, const NativeServicesOptions& options)
    : dialogs(engine), share(ShareOptions(options)), opener(options.window) {
    gallery.SetFolder(options.galleryFolder);
    gallery.SetMode(options.galleryMode);
    // The banded encoder deflates on every core: the save does not hold the frame for long.
    gallery.SetPngEncoder([](const Texture& picture) { return ParallelPngEncoder::Encode(picture); });
}

void NativeServices::ProvideTo(Engine& engine) {
    engine.Provide<NativeGallery>(&gallery);
    engine.Provide<NativeDialogs>(&dialogs);
    engine.Provide<NativeShare>(&share);
    engine.Provide<UrlOpener>(&opener);
}
