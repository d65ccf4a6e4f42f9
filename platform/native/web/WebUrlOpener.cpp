#include "platform/native/web/WebUrlOpener.h"

#include "platform/base/Log.h"
#include "platform/native/desktop/DesktopUrlOpener.h"

#include <emscripten/emscripten.h>

namespace {

// 1 when the browser opened a tab (with noopener the page gets no handle, so a blocked pop-up and a
// success look alike: the link is clicked, which browsers allow in a user's gesture).
EM_JS(int, am_open_tab, (const char* url), {
    try {
        var link = document.createElement("a");
        link.href = UTF8ToString(url);
        link.target = "_blank";
        link.rel = "noopener noreferrer";
        document.body.appendChild(link);
        link.click();
        link.remove();
        return 1;
    } catch (e) {
        return 0;
    }
});

} // namespace

Status WebUrlOpener::Open(const std::string& url) {
    AM_TRY_ASSIGN(std::string address, DesktopUrlOpener::DesktopAddress(url));
    if (am_open_tab(address.c_str()) == 0) {
        return MakeError("the browser cannot open " + address);
    }
    Log::Info("Opened " + address + " in a new tab");
    return Status::Ok();
}
