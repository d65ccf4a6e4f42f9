#include "platform/web/WebDownload.h"

#include <cassert>

void WebDownload::Succeed(std::vector<std::uint8_t> bytes) {
    assert(!done && "a WebDownload completes once");
    body = std::move(bytes);
    received = body.size();
    done = true;
}

void WebDownload::Fail(std::string errorText, std::size_t bytesReceived) {
    assert(!done && "a WebDownload completes once");
    assert(!errorText.empty() && "a failed download needs an error text: empty means success");
    error = errorText.empty() ? std::string("download failed") : std::move(errorText);
    received = bytesReceived;
    done = true;
}
