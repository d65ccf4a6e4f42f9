#include "platform/net/tests/LoopbackServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

ServerReply ServerReply::Ok(std::string body, std::string contentType) {
    ServerReply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

ServerReply ServerReply::Status(int status, std::string body) {
    ServerReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

ServerReply ServerReply::Redirect(std::string location, int status) {
    ServerReply reply;
    reply.status = status;
    reply.location = std::move(location);
    return reply;
}

ServerReply ServerReply::Stream(std::size_t bytes) {
    ServerReply reply;
    reply.chunked = true;
    reply.streamBytes = bytes;
    return reply;
}

ServerReply ServerReply::Delayed(int delayMs, std::string body) {
    ServerReply reply = Ok(std::move(body));
    reply.delayMs = delayMs;
    return reply;
}

struct LoopbackServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::map<std::string, std::vector<ServerReply>, std::less<>> routes;
    std::map<std::string, std::size_t, std::less<>> served;
    std::vector<std::string> targets;

    ServerReply Next(const httplib::Request& request) {
        std::lock_guard lock(mutex);
        targets.push_back(request.target);
        auto route = routes.find(request.path);
        if (route == routes.end() || route->second.empty()) {
            return ServerReply::Status(404, "not found");
        }
        std::size_t& index = served[request.path];
        const ServerReply reply = route->second[std::min(index, route->second.size() - 1)];
        ++index;
        return reply;
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        const ServerReply reply = Next(request);
        for (int waited = 0; waited < reply.delayMs && !stopping; waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        response.status = reply.status;
        if (!reply.location.empty()) {
            response.set_header("Location", reply.location);
        }
        if (reply.chunked) {
            const std::size_t total = reply.streamBytes;
            response.set_chunked_content_provider(
                reply.contentType,
                [total, sent = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                    static const std::string block(16384, 'x');
                    if (sent >= total) {
                        sink.done();
                        return true;
                    }
                    const std::size_t n = std::min(block.size(), total - sent);
                    sent += n;
                    return sink.write(block.data(), n);
                });
            return;
        }
        response.set_content(reply.body, reply.contentType.c_str());
    }
};

LoopbackServer::LoopbackServer() : state(std::make_unique<State>()) {
    State& s = *state;
    s.server.Get(".*", [&s](const httplib::Request& request, httplib::Response& response) {
        s.Answer(request, response);
    });
    s.port = s.server.bind_to_any_port("127.0.0.1");
    if (s.port <= 0) {
        throw std::runtime_error("the loopback server cannot bind a port");
    }
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    while (!s.server.is_running()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    state->stopping = true;
    state->server.stop();
    state->thread.join();
}

int LoopbackServer::Port() const {
    return state->port;
}

std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(state->port) + std::string(path);
}

void LoopbackServer::Serve(const std::string& path, ServerReply reply) {
    Serve(path, std::vector<ServerReply>{std::move(reply)});
}

void LoopbackServer::Serve(const std::string& path, std::vector<ServerReply> replies) {
    std::lock_guard lock(state->mutex);
    state->routes[path] = std::move(replies);
    state->served[path] = 0;
}

std::vector<std::string> LoopbackServer::Targets() const {
    std::lock_guard lock(state->mutex);
    return state->targets;
}

int LoopbackServer::Count(std::string_view path) const {
    std::lock_guard lock(state->mutex);
    int count = 0;
    for (const std::string& target : state->targets) {
        if (std::string_view(target).substr(0, target.find('?')) == path) {
            ++count;
        }
    }
    return count;
}
