#pragma once
// WebClient: starts plain downloads of URLs. Implementations: FakeWebClient (tests, completed by
// hand) and later a libcurl client driven once per frame through Poll().

#include "platform/web/WebDownload.h"

#include <memory>
#include <string>

class WebClient {
  public:
    virtual ~WebClient() = default;
    // Starts a download; the result is completed later, on the frame loop's thread.
    virtual std::shared_ptr<WebDownload> Download(const std::string& url) = 0;
    // Moves the transfers on; the engine calls it once per frame, before the frame's updates.
    virtual void Poll() {}
};
