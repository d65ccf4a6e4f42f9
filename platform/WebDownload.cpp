#include "platform/WebDownload.h"

#include <cassert>

void WebDownload::Succeed(std::vector<std::uint8_t> bytes) {
    assert(!done && "a WebDownload completes once");
    body = std::move(bytes);
    done = true;
}

void WebDownload::Fail(std::string errorText) {
    assert(!done && "a WebDownload completes once");
    assert(!errorText.empty() && "a failed download needs an error text: empty means success");
    error = errorText.empty() ? std::string("download failed") : std::move(errorText);
    done = true;
}
