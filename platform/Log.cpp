#include "platform/Log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <system_error>

namespace {

struct LogState {
    bool quiet = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
    std::string path;
    std::size_t maxBytes = Log::kMaxFileBytes;
    std::size_t bytes = 0;
    std::map<int, std::function<void(const LogLine&)>> sinks;
    int nextSink = 1;
};

// The log is one of the app's single instances: every component writes to it from the frame thread.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

// The message up to the bound, cut at a character boundary, with the number of bytes left out.
std::string Shorten(std::string_view text) {
    std::size_t keep = Log::kMaxMessageChars;
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) {
        --keep; // not inside a UTF-8 sequence
    }
    return std::string(text.substr(0, keep)) + "... (" + std::to_string(text.size() - keep) +
           " more characters)";
}

// Moves a full file aside (the previous one goes) and opens a fresh one.
void OpenFile(LogState& s) {
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(s.path, error);
    if (!error && size >= s.maxBytes) {
        std::filesystem::rename(s.path, Log::PreviousFile(s.path), error);
        size = error ? size : 0;
    }
    s.file.reset(std::fopen(s.path.c_str(), "a"));
    s.bytes = error ? 0 : static_cast<std::size_t>(size);
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string shortened;
    std::string_view text = message;
    if (message.size() > kMaxMessageChars) {
        shortened = Shorten(message);
        text = shortened;
    }
    if (!s.quiet) {
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        int written = std::fprintf(s.file.get(), "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()),
                                   text.data());
        std::fflush(s.file.get());
        s.bytes += written > 0 ? static_cast<std::size_t>(written) : 0;
        if (s.bytes >= s.maxBytes) {
            s.file.reset();
            OpenFile(s);
        }
    }
    if (!s.sinks.empty()) {
        LogLine line{level, std::string(text)};
        for (auto& [id, sink] : s.sinks) {
            sink(line);
        }
    }
}

void Log::AttachFile(const std::string& path, std::size_t maxBytes) {
    LogState& s = State();
    s.file.reset();
    s.path = path;
    s.maxBytes = maxBytes;
    if (!path.empty()) {
        OpenFile(s);
    }
    if (!path.empty() && !s.file) {
        Write(LogLevel::Warning, "cannot open the log file " + path);
    }
}

void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

int Log::AddSink(std::function<void(const LogLine&)> sink) {
    LogState& s = State();
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    State().sinks.erase(id);
}

LogCapture::LogCapture() : sinkId(Log::AddSink([this](const LogLine& line) { lines.push_back(line); })) {}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogLine& line : lines) {
        if (line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const LogLine& line : lines) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}
