#pragma once
// Log: levelled lines to stderr and to a log file; tests capture lines through a sink.
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

/// How a log file is kept.
struct LogFileConfig {
    /// Earlier sessions' logs kept beside it: a file already there moves to path.1, path.1
    /// to path.2, and so on; the oldest goes. 0 appends to the file instead. = 0
    int keepSessions = 0;
    /// Bytes one session writes to the file at most; one line then says the log stops, and
    /// later lines go to stderr and the sinks only. 0: no cap. = 0
    int64_t maxBytes = 0;
};

class Log {
public:
    /// Longer lines are cut to this many bytes (with a note of how much was cut).
    static constexpr size_t kMaxLineBytes = 4096;

    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Lines below this level are dropped. = Info
    static void SetLevel(LogLevel level);
    static LogLevel Level();
    /// Parses "debug", "info", "warning" (or "warn"), "error", "off"; false for anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);

    /// Writes every line to this file too; empty path closes it. Returns false, and keeps
    /// logging to stderr only, when the file cannot be opened.
    static bool SetFile(const std::string& path, const LogFileConfig& config = {});
    /// Silences stderr (tests keep their output readable); the file and sinks still get lines.
    static void SetStderr(bool on);
    static bool StderrOn();
    /// Adds a sink that sees every line that passes the level; returns its id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Debug(const Args&... args) {
        Emit(LogLevel::Debug, args...);
    }
    template <typename... Args>
    static void Info(const Args&... args) {
        Emit(LogLevel::Info, args...);
    }
    template <typename... Args>
    static void Warning(const Args&... args) {
        Emit(LogLevel::Warning, args...);
    }
    template <typename... Args>
    static void Error(const Args&... args) {
        Emit(LogLevel::Error, args...);
    }

private:
    template <typename... Args>
    static void Emit(LogLevel level, const Args&... args) {
        if (level < Level()) return;
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

/// A value as messages quote it: in double quotes, control characters and invalid UTF-8 bytes
/// escaped (so the message stays one line), cut after `maxBytes` with the full size noted:
/// `"abc"`, `"a\tb"`, `"xxxxxxxx"... (10485760 bytes)`.
std::string Excerpt(std::string_view text, size_t maxBytes = 40);

/// Concatenates its arguments as streamed text.
template <typename... Args>
std::string Cat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

}  // namespace engine
