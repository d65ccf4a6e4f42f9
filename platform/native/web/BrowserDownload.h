#pragma once
// BrowserDownload: hands bytes to the browser as a downloaded file under a given name, as a page
// saves anything to the user's device (the browser puts it in its downloads folder, or asks where).

#include "platform/base/Result.h"

#include <cstdint>
#include <span>
#include <string>

class BrowserDownload {
  public:
    // Fails when the page cannot make the file (no document, or the browser refused the bytes).
    static Status Offer(const std::string& fileName, const std::string& mimeType,
                        std::span<const std::uint8_t> bytes);
};
