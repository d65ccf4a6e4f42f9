#include "platform/Log.h"

#include <cstdio>
#include <map>
#include <memory>

namespace {

struct LogState {
    bool quiet = false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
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

} // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (!s.quiet) {
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        std::fprintf(s.file.get(), "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
        std::fflush(s.file.get());
    }
    if (!s.sinks.empty()) {
        LogLine line{level, std::string(text)};
        for (auto& [id, sink] : s.sinks) {
            sink(line);
        }
    }
}

void Log::AttachFile(const std::string& path) {
    LogState& s = State();
    s.file.reset(path.empty() ? nullptr : std::fopen(path.c_str(), "a"));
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
