#pragma once
// LoopbackServer: a real HTTP server on 127.0.0.1, on a port the kernel picks, run in a thread of the
// test. Each path answers with a scripted sequence of replies (the last one repeats), and every
// request is recorded with its full target, so tests can check what the client asked for.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ServerReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/octet-stream";
    // A redirect: the Location header.
    std::string location;
    // Sent in chunks without a length, as a stream of this many bytes of body (repeated).
    bool chunked = false;
    std::size_t streamBytes = 0;
    // Waits this long before answering (cut short when the server stops).
    int delayMs = 0;

    static ServerReply Ok(std::string body, std::string contentType = "application/octet-stream");
    static ServerReply Status(int status, std::string body = {});
    static ServerReply Redirect(std::string location, int status = 302);
    static ServerReply Stream(std::size_t bytes);
    static ServerReply Delayed(int delayMs, std::string body);
};

class LoopbackServer {
  public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const;
    // "http://127.0.0.1:PORT" + path.
    std::string Url(std::string_view path) const;

    // Replaces what the path answers; an unknown path answers 404.
    void Serve(const std::string& path, ServerReply reply);
    void Serve(const std::string& path, std::vector<ServerReply> replies);

    // Request targets (path and query) received so far, in order.
    std::vector<std::string> Targets() const;
    // Requests for this path (any query).
    int Count(std::string_view path) const;

  private:
    struct State;
    std::unique_ptr<State> state;
};
