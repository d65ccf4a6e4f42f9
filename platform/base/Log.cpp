#include "platform/base/Log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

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

// The length of the well-formed UTF-8 sequence at the start of text, or 0 when it is not one
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, cut short).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const bool overlong = (lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xF0 && byte(1) < 0x90);
    const bool outside = (lead == 0xED && byte(1) >= 0xA0) || (lead == 0xF4 && byte(1) >= 0x90);
    return overlong || outside ? 0 : length;
}

// A message made safe for a text log: messages quote bytes of damaged files, which must not reach a
// terminal as control codes nor make the file invalid UTF-8. Control bytes and bytes of broken
// sequences become \xNN; a line feed stays, with the next line indented so that it cannot pass for
// a line of its own.
std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceLength(text.substr(i));
        if (c == '\n') {
            out += "\n    ";
        } else if (length == 0 || (length == 1 && (c < 0x20 || c == 0x7F) && c != '\t')) {
            std::array<char, 5> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", c);
            out += hex.data();
        } else {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        ++i;
    }
    return out;
}

bool NeedsEscape(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80 || (c < 0x20 && c != '\t') || c == 0x7F) {
            return true;
        }
    }
    return false;
}

// The log file opened for appending, refusing a symbolic link in its place (the app's lines must
// not be appended to whatever it points at) and anything but a regular file (a FIFO would block the
// frame thread); its size in size.
std::FILE* OpenRegularForAppend(const std::string& path, std::uintmax_t& size) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "a");
    if (!file) {
        ::close(fd);
        return nullptr;
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return file;
}

// Opens the file, moving a full one aside first (the previous one goes).
void OpenFile(LogState& s) {
    std::uintmax_t size = 0;
    s.file.reset(OpenRegularForAppend(s.path, size));
    if (s.file && size >= s.maxBytes) {
        s.file.reset();
        std::error_code error;
        std::filesystem::rename(s.path, Log::PreviousFile(s.path), error);
        s.file.reset(OpenRegularForAppend(s.path, size));
    }
    s.bytes = static_cast<std::size_t>(size);
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::string escaped;
    std::string_view text = message;
    if (NeedsEscape(text)) {
        escaped = Escape(text);
        text = escaped;
    }
    std::string shortened;
    if (text.size() > kMaxMessageChars) {
        shortened = Shorten(text);
        text = shortened;
    }
    const std::string line = std::string("[") + Prefix(level) + "] " + std::string(text) + "\n";
    if (!s.quiet) {
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    if (s.file && s.bytes > 0 && s.bytes + line.size() >= s.maxBytes) {
        // Moved aside before the line that would fill it, so no file reaches its bound.
        s.file.reset();
        std::error_code error;
        std::filesystem::rename(s.path, PreviousFile(s.path), error);
        OpenFile(s);
    }
    if (s.file) {
        const std::size_t written = std::fwrite(line.data(), 1, line.size(), s.file.get());
        std::fflush(s.file.get());
        s.bytes += written;
    }
    if (!s.sinks.empty()) {
        LogLine logged{level, std::string(text)};
        for (auto& [id, sink] : s.sinks) {
            sink(logged);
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
