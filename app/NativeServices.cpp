#include "app/NativeServices.h"

#include "ads/AdsController.h"
#include "export/ParallelPngEncoder.h"
#include "localisation/LanguageTable.h"
#include "localisation/Local.h"
#include "localisation/TextFormat.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"

#include <filesystem>
#include <string_view>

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
    : chooser(options.chooserFinders), dialogs(engine), share(ShareOptions(options)), opener(options.window)
#ifdef __EMSCRIPTEN__
      ,
      webGallery(EncodePng), window(options.window)
#endif
{
    // A dialog leaves the banner its band, as every overlay of the app does.
    dialogs.bannerHeight = [] { return AdsController::i ? AdsController::i->GetBannerHeight() : 0.0f; };
    // Asked when a dialog opens: the table of the device's language is loaded by then.
    dialogs.rightToLeft = [] { return LanguageTable::IsRightToLeft(Local::getInstance().Code()); };
    gallery.SetFolder(options.galleryFolder);
    gallery.SetMode(options.galleryMode);
    // The banded encoder deflates on every core: the save does not hold the frame for long.
    gallery.SetPngEncoder(EncodePng);
    // Headless runs pick only what was queued: no dialog may wait for a person there. A page with a
    // window picks with the browser's own file chooser (WebGallery).
#ifndef __EMSCRIPTEN__
    if (options.window) {
        UseFileChooser(engine);
    }
#endif
}

void NativeServices::UseFileChooser(Engine& engine) {
    gallery.SetChooser([this](std::function<void(ChooserAnswer)> chosen) {
        const bool asked = chooser.Ask(std::move(chosen));
        Log::Info(asked ? "Choosing a picture with " +
                              std::string(DesktopFileChooser::WayName(chooser.OpenWay()))
                        : std::string("No file dialog on this desktop (desktop portal, zenity, kdialog)"));
        return asked;
    });
    gallery.SetDropNotice([this](const std::string& why) { dialogs.Show(DropPictureDialog(why)); });
    engine.AddEndOfFrameHook([this] {
        if (chooser.Busy()) {
            chooser.Poll();
        }
    });
}

AlertDialog NativeServices::DropPictureDialog(const std::string& why) {
    const Local& local = Local::getInstance();
    AlertDialog dialog;
    dialog.title = local.TextOr(Keys::pictureowntitle, "Your own picture");
    dialog.message =
        why.empty() ? local.TextOr(Keys::picturedropnodialog, "Drop a PNG or JPEG picture on this window.")
                    : TextFormat::Format(local.TextOr(Keys::picturedropfailed, "{0}"), {why});
    dialog.AddButton(local.TextOr(Keys::okbutton, "OK"), [] {});
    return dialog;
}

void NativeServices::ProvideTo(Engine& engine) {
    engine.Provide<NativeDialogs>(&dialogs);
#ifdef __EMSCRIPTEN__
    engine.Provide<IncomingLinks>(&pageLinks);
    if (window) {
        engine.Provide<NativeClipboard>(&webClipboard);
        engine.Provide<NativeGallery>(&webGallery);
        engine.Provide<NativeShare>(&webShare);
        engine.Provide<UrlOpener>(&webOpener);
        return;
    }
#endif
    engine.Provide<NativeClipboard>(&clipboard);
    engine.Provide<NativeGallery>(&gallery);
    engine.Provide<NativeShare>(&share);
    engine.Provide<UrlOpener>(&opener);
}
