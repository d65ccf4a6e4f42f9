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

#include "platform/Result.h"
#include "platform/WebClient.h"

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
};

class CurlWebClient : public WebClient {
  public:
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
    CurlWebClient(void* multi, WebClientOptions options);

    void Start(Transfer& transfer);
    void ResumePaused();
    void Finish(Transfer& transfer, int curlCode);
    void DropAbandoned();
    void CompleteRefused();
    void Remove(Transfer& transfer);
    static void ReserveAnnounced(Transfer& transfer);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);

    void* multi; // CURLM*
    WebClientOptions options;
    std::vector<std::unique_ptr<Transfer>> transfers;
    std::size_t budgetLeft = 0;
};
