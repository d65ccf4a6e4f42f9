#pragma once
// DesktopShare: the share sheet on a desktop. Each picture becomes a JPEG file in the share folder
// (replacing the one an earlier share left under that name), the texts go to the clipboard when the
// app has a window, and with `openFiles` each file is handed to the desktop's opener (SystemOpener).
// Then the sheet completes: shared when the files were written, with the first problem otherwise.
//   Implemented: texts and pictures, the files written, the clipboard, the opener, one completion.
//   Missing: the system's sheet with its choice of apps and contacts, a cancel by the user (a
//   desktop share always completes as shared or failed) and a picture handed on without a file.

#include "platform/native/NativeShare.h"

#include <string>
#include <string_view>
#include <vector>

struct DesktopShareOptions {
    // Where the pictures go (made when missing).
    std::string folder;
    // Opens the written files with the desktop's opener (a window session, not headless runs).
    bool openFiles = false;
    // Puts the texts on the clipboard (needs SDL's video, so only with a window).
    bool useClipboard = false;
};

class DesktopShare : public NativeShare {
  public:
    static constexpr std::string_view kFolderName = "share";
    static constexpr int kJpegQuality = 92;

    explicit DesktopShare(DesktopShareOptions options) : options(std::move(options)) {}

    void Show(ShareSheet sheet) override;

    // What the last sheet left: its files, and its texts joined by line feeds.
    const std::vector<std::string>& LastFiles() const { return lastFiles; }
    const std::string& LastText() const { return lastText; }

  private:
    Status WritePictures(const ShareSheet& sheet);

    DesktopShareOptions options;
    std::vector<std::string> lastFiles;
    std::string lastText;
};
