#pragma once
// NativeServices: the desktop's native services, as the app hands them to the engine: the gallery
// (pictures saved into the gallery folder, access answered as --gallery-mode says, pictures picked
// from the files queued by scripts and drops, else, with a window, from the desktop's file dialog or,
// with none, from the next file dropped on the window, which a dialog asks for), the alert dialogs drawn in
// the app, and the share sheet (JPEG files in the data directory's "share" folder; with a window also opened
// with the desktop's opener and the text put on the clipboard), and the opening of addresses (in the browser,
// with a window).
// In a page with a window (not a headless script run) the browser's gallery, share sheet, tabs and
// clipboard take their places; the dialogs stay the app's own. Any page hands over the links in its address.

#include "platform/native/desktop/DesktopClipboard.h"
#include "platform/native/desktop/DesktopDialogs.h"
#include "platform/native/desktop/DesktopFileChooser.h"
#include "platform/native/desktop/DesktopGallery.h"
#include "platform/native/desktop/DesktopShare.h"
#include "platform/native/desktop/DesktopUrlOpener.h"
#ifdef __EMSCRIPTEN__
#include "platform/native/web/WebClipboard.h"
#include "platform/native/web/WebGallery.h"
#include "platform/native/web/WebPageLinks.h"
#include "platform/native/web/WebShare.h"
#include "platform/native/web/WebUrlOpener.h"
#endif

#include <string>

class Engine;

struct NativeServicesOptions {
    std::string galleryFolder;
    GalleryMode galleryMode = GalleryMode::Authorised;
    // The data directory: the share folder goes in it.
    std::string dataDirectory;
    bool window = false;
    // How the file dialog is found (with a window); the desktop's own unless a test gives others.
    DesktopFileChooser::Finders chooserFinders = DesktopFileChooser::SystemFinders();
};

class NativeServices {
  public:
    NativeServices(Engine& engine, const NativeServicesOptions& options);

    // Engine::Provide for each service; they must outlive the engine's shutdown.
    void ProvideTo(Engine& engine);
    DesktopGallery& Gallery() { return gallery; }

    // The dialog that asks for a dropped picture when no file dialog can (`why`: how the one there
    // failed), in the device's language.
    static AlertDialog DropPictureDialog(const std::string& why);

  private:
    void UseFileChooser(Engine& engine);

    DesktopGallery gallery;
    // After the gallery, whose picks it answers: it goes first.
    DesktopFileChooser chooser;
    DesktopDialogs dialogs;
    DesktopShare share;
    DesktopClipboard clipboard;
    DesktopUrlOpener opener;
#ifdef __EMSCRIPTEN__
    WebGallery webGallery;
    WebShare webShare;
    WebUrlOpener webOpener;
    WebPageLinks pageLinks;
    WebClipboard webClipboard;
    bool window;
#endif
};
