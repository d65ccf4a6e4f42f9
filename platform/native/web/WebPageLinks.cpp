#include "platform/native/web/WebPageLinks.h"

#include <emscripten/emscripten.h>

#include <cstdlib>

namespace {

// The addresses waiting are kept in the page (Module.amPageLinks) until the app takes them: a
// hashchange comes between the app's frames.
EM_JS(void, am_page_links_listen, (), {
    var links = {waiting : [], listener : null};
    links.listener = function() {
        if (location.hash.length > 1) {
            links.waiting.push(location.href);
        }
    };
    links.listener();
    window.addEventListener("hashchange", links.listener);
    Module.amPageLinks = links;
});

EM_JS(void, am_page_links_stop, (), {
    if (Module.amPageLinks) {
        window.removeEventListener("hashchange", Module.amPageLinks.listener);
        Module.amPageLinks = null;
    }
});

// The oldest address waiting (0 when none), in memory the caller frees. The address bar loses the
// fragment only while it still shows that address: a newer link waits its turn there.
EM_JS(char*, am_page_links_take, (), {
    var links = Module.amPageLinks;
    if (!links || links.waiting.length == 0) {
        return 0;
    }
    var link = links.waiting.shift();
    if (location.href == link) {
        history.replaceState(history.state, "", link.split("#")[0]);
    }
    return stringToNewUTF8(link);
});

EM_JS(char*, am_page_address, (), { return stringToNewUTF8(location.href.split("#")[0].split("?")[0]); });

std::string Taken(char* text) {
    std::string out(text);
    std::free(text);
    return out;
}

} // namespace

WebPageLinks::WebPageLinks() {
    am_page_links_listen();
}

WebPageLinks::~WebPageLinks() {
    am_page_links_stop();
}

std::string WebPageLinks::OwnAddress() const {
    return Taken(am_page_address());
}

std::optional<std::string> WebPageLinks::TakeLink() {
    char* link = am_page_links_take();
    if (!link) {
        return std::nullopt;
    }
    return Taken(link);
}
