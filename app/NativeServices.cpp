#include "app/NativeServices.h"

#include "export/ParallelPngEncoder.h"
#include "platform/Engine.h"

#include <filesystem>

namespace {

DesktopShareOptions ShareOptions(const NativeServicesOptions& options) {
    std::string folder = (std::filesystem::path(options.dataDirectory) / DesktopShare::kFolderName).string();
    return {folder, options.window, options.window};
}

Result<std::vector<std::uint8_t>> EncodePng(const Texture& picture) {
    return ParallelPngEncoder::Encode(picture);
}

} // namespace

NativeServices::NativeServices(Engine& engine, const NativeServicesOptions& options)
    : dialogs(engine), share(ShareOptions(options)), opener(options.window)
#ifdef __EMSCRIPTEN__
      ,
      webGallery(EncodePng), window(options.window)
#endif
{
    gallery.SetFolder(options.galleryFolder);
    gallery.SetMode(options.galleryMode);
    // The banded encoder deflates on every core: the save does not hold the frame for long.
    gallery.SetPngEncoder(EncodePng);
}

void NativeServices::ProvideTo(Engine& engine) {
    engine.Provide<NativeDialogs>(&dialogs);
#ifdef __EMSCRIPTEN__
    if (window) {
        engine.Provide<NativeGallery>(&webGallery);
        engine.Provide<NativeShare>(&webShare);
        engine.Provide<UrlOpener>(&webOpener);
        return;
    }
#endif
    engine.Provide<NativeGallery>(&gallery);
    engine.Provide<NativeShare>(&share);
    engine.Provide<UrlOpener>(&opener);
}
