#pragma once
// Diagnostic log: information, warning and error lines to standard error and, once a file is
// attached, to a log file in the data directory. Tests capture the lines to assert on them.
// The file is bounded: once it holds maxBytes it moves aside to path + ".1" (replacing the one
// before) and a fresh file starts, so a log and its predecessor are all that is ever kept. A message
// longer than kMaxMessageChars is cut there (a damaged file's 100,000-digit number stays readable).

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
  public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;
    static constexpr std::size_t kMaxMessageChars = 2000;

    // Appends every later line to this file (the data directory's log); empty path detaches. A file
    // already at maxBytes is moved aside first.
    static void AttachFile(const std::string& path, std::size_t maxBytes = kMaxFileBytes);
    // The path the file moves to when it is full.
    static std::string PreviousFile(const std::string& path) { return path + ".1"; }
    // Silences standard error (tests that expect many warnings keep their output readable).
    static void SetQuiet(bool quiet);

    // A sink that receives every line; returns an id for RemoveSink.
    static int AddSink(std::function<void(const LogLine&)> sink);
    static void RemoveSink(int id);
};

// LogCapture: records every line written while it lives (for tests).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { lines.clear(); }

  private:
    std::vector<LogLine> lines;
    int sinkId;
};
