#pragma once
// WebShare: the share sheet of the browser build.
//   Implemented: where the browser has the Web Share API with files, the pictures (as JPEG files,
//   "shared-1.jpg" ...) and the texts go to the system's share sheet; a cancelled sheet completes
//   unshared. Elsewhere, or when the browser refuses the files, each picture is downloaded under its
//   name instead and the sheet completes shared.
//   Missing: the texts are lost on the download path (a page cannot put text on the clipboard
//   without a user gesture of its own); which app received the share is not known.

#include "platform/native/NativeShare.h"

#include <cstdint>
#include <string>
#include <vector>

class WebShare : public NativeShare {
  public:
    static constexpr int kJpegQuality = 92;

    ~WebShare() override;
    void Show(ShareSheet sheet) override;

    // From the page: how the browser's sheet ended (`outcome` "shared", "cancelled", or "refused"
    // when the browser would not take the files).
    void Ended(const std::string& outcome, const std::string& reason);

  private:
    struct File {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    void DownloadInstead();
    void Complete(ShareResult result);

    std::vector<File> files;
    std::function<void(ShareResult)> completed;
};
