#pragma once
// FetchWebClient: the WebClient of the browser build, over the browser's fetch (emscripten's Fetch
// API). The browser moves the transfers on between frames; their outcomes wait in the client and
// complete their downloads inside Poll(), on the frame loop's thread, as the libcurl client's do.
//
// Implemented: only http and https addresses are fetched (anything else fails at the next Poll,
// before any request); a total timeout bounds every transfer; a body past the size cap fails the
// download (refused as soon as the answer announces a larger length); an answer outside 2xx fails
// with its status in the text; a download that every holder lets go of is aborted. The limits are
// those of the desktop's client.
// Missing: the browser follows redirects itself (its own hop limit, http and https only) and checks
// certificates itself; a cross-origin address answers only if its server allows the page's origin;
// there is no separate connect timeout and no per-frame byte budget (the browser hands a body over
// whole).

#include "platform/web/WebClient.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct emscripten_fetch_t;

// The desktop client's limits (WebClientOptions) that a page can apply.
struct FetchLimits {
    unsigned totalTimeoutMs = 60'000;
    std::size_t maxBodyBytes = std::size_t{16} << 20;
};

class FetchWebClient : public WebClient {
  public:
    explicit FetchWebClient(FetchLimits limits = {}) : limits(limits) {}
    ~FetchWebClient() override;
    FetchWebClient(const FetchWebClient&) = delete;
    FetchWebClient& operator=(const FetchWebClient&) = delete;

    std::shared_ptr<WebDownload> Download(const std::string& url) override;
    void Poll() override;

    std::size_t ActiveCount() const { return transfers.size(); }

  private:
    struct Transfer {
        FetchWebClient* client = nullptr;
        std::string url;
        std::weak_ptr<WebDownload> download;
        emscripten_fetch_t* fetch = nullptr; // until the browser is done with it
        std::string error;                   // the outcome, once finished
        std::vector<std::uint8_t> body;
        bool finished = false;
        bool tooLarge = false;
    };

    void Start(Transfer& transfer);
    void Complete(Transfer& transfer);
    static void Close(Transfer& transfer);
    static void OnSuccess(emscripten_fetch_t* fetch);
    static void OnError(emscripten_fetch_t* fetch);
    static void OnProgress(emscripten_fetch_t* fetch);

    FetchLimits limits;
    std::vector<std::unique_ptr<Transfer>> transfers;
};
