#pragma once
// WebDownload: one download of a URL with a done flag, an error text (empty on success) and the
// body bytes. The WebClient that made it completes it on the frame loop's thread; readers test
// Done() each frame or wait for it in a FrameTask (WaitDownload). A client may derive from it to
// keep its transfer state (and abort the transfer when the last holder lets go).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class WebDownload {
  public:
    explicit WebDownload(std::string url) : url(std::move(url)) {}
    virtual ~WebDownload() = default;
    WebDownload(const WebDownload&) = delete;
    WebDownload& operator=(const WebDownload&) = delete;

    const std::string& Url() const { return url; }
    bool Done() const { return done; }
    // Empty on success; also empty while the download runs.
    const std::string& Error() const { return error; }
    const std::vector<std::uint8_t>& Body() const { return body; }
    // What the transfer cost in body bytes, a failed one included (its body is not kept).
    std::size_t BytesReceived() const { return received; }

    // Completion, called once by the client that made the download.
    void Succeed(std::vector<std::uint8_t> bytes);
    void Fail(std::string errorText, std::size_t bytesReceived = 0);

  private:
    std::string url;
    bool done = false;
    std::string error;
    std::vector<std::uint8_t> body;
    std::size_t received = 0;
};
