#pragma once
// CurlWebClient: the real WebClient, over a libcurl multi handle that the frame loop drives through
// Poll() once per frame. Nothing ever blocks the frame: Poll() moves the transfers on without waiting
// and reads at most a budget of body bytes per frame (a transfer past it is paused until the next
// frame), and downloads complete inside Poll(), on the frame loop's thread.
//
// Only http and https addresses are fetched (anything else fails, with its reason, at the next Poll
// and before any request); redirects follow at most a few hops and only to http or https; TLS
// certificates and host names are verified; a connect and a total timeout bound every transfer; a
// body past the size cap fails the download. The error text is empty exactly on success: an answer
// outside 2xx fails with its status in the text. A download that every holder lets go of is aborted.
//
// libcurl itself is opened at the first download (CurlLibrary), not when the client is made: a run
// that downloads nothing never loads it. When it cannot be opened, that download and every later one
// fail with the reason.

#include "platform/base/Result.h"
#include "platform/net/CurlLibrary.h"
#include "platform/web/WebClient.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct WebClientOptions {
    long connectTimeoutMs = 10'000;
    long totalTimeoutMs = 60'000;
    long maxRedirects = 5;
    std::size_t maxBodyBytes = std::size_t{16} << 20;
    // Body bytes all transfers together take in one Poll().
    std::size_t bytesPerPoll = std::size_t{1} << 20;
    // Trusted certificates instead of the system's (tests with their own authority).
    std::string caFile;
    // The libcurl to open at the first download (unused when the libraries are linked).
    std::string libraryFile = CurlLibrary::kFileName;
};

class CurlWebClient : public WebClient {
  public:
    // Makes the client; libcurl is opened later, at the first download.
    static Result<std::unique_ptr<CurlWebClient>> Create(WebClientOptions options = {});
    ~CurlWebClient() override;
    CurlWebClient(const CurlWebClient&) = delete;
    CurlWebClient& operator=(const CurlWebClient&) = delete;

    std::shared_ptr<WebDownload> Download(const std::string& url) override;
    void Poll() override;

    // Transfers started and not yet completed (refused addresses count until their Poll).
    std::size_t ActiveCount() const { return transfers.size(); }
    // Sleeps until a transfer has something to do or the time passes. Only for tests and tools that
    // stand still while the network works; the frame loop never calls it.
    void WaitForActivity(int timeoutMs);

    // "http" and "https", in any letter case; the scheme of an address that has one, else empty.
    static bool IsFetchable(std::string_view url);
    static std::string SchemeOf(std::string_view url);

  private:
    struct Transfer;
    explicit CurlWebClient(WebClientOptions options);

    Status OpenLibrary();
    void Start(Transfer& transfer);
    void ResumePaused();
    void Perform();
    void Finish(Transfer& transfer, int curlCode);
    void DropAbandoned();
    void CompleteRefused();
    void Remove(Transfer& transfer);
    static void ReserveAnnounced(Transfer& transfer);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    WebClientOptions options;
    std::unique_ptr<CurlLibrary> curl; // from the first download on
    CURLM* multi = nullptr;
    // Why libcurl could not be opened; every download fails with it.
    std::string openError;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::size_t budgetLeft = 0;
};
