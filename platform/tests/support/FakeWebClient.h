#pragma once
// FakeWebClient: a WebClient for tests. It records every request and leaves each download
// pending until the test completes it (Succeed / Fail on the download).

#include "platform/web/WebClient.h"

#include <memory>
#include <string_view>
#include <vector>

class FakeWebClient : public WebClient {
  public:
    std::shared_ptr<WebDownload> Download(const std::string& url) override;

    // Every download started, in order.
    const std::vector<std::shared_ptr<WebDownload>>& Requests() const { return requests; }
    // The latest pending download of this URL, or null.
    std::shared_ptr<WebDownload> Pending(std::string_view url) const;

  private:
    std::vector<std::shared_ptr<WebDownload>> requests;
};
