#include "platform/native/web/BrowserDownload.h"

#include <emscripten/emscripten.h>

namespace {

// 1 when the download was offered, 0 otherwise. The link is clicked at once and the object address
// given back later, once the browser has taken the bytes.
EM_JS(int, am_offer_download, (const char* name, const char* type, const std::uint8_t* bytes, int size), {
    try {
        var blob = new Blob([HEAPU8.slice(bytes, bytes + size)], {
            type:
                UTF8ToString(type)
        });
        var link = document.createElement("a");
        link.href = URL.createObjectURL(blob);
        link.download = UTF8ToString(name);
        link.style.display = "none";
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(
            function() { URL.revokeObjectURL(link.href); }, 60000);
        return 1;
    } catch (e) {
        console.error("Download failed: " + e);
        return 0;
    }
});

} // namespace

Status BrowserDownload::Offer(const std::string& fileName, const std::string& mimeType,
                              std::span<const std::uint8_t> bytes) {
    if (am_offer_download(fileName.c_str(), mimeType.c_str(), bytes.data(), static_cast<int>(bytes.size())) ==
        0) {
        return MakeError("the browser did not take " + fileName);
    }
    return Status::Ok();
}
