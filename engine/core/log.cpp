/*
 * Sends a log line to stderr when that is on, to an optional file and to the registered sinks, all
 * kept in one function-local state. The header's templates format their arguments and end in
 * Write, which filters by level, caps the length, prints under the mutex and then calls the sinks
 * without it. SetFile, AddSink and RemoveSink take the same mutex, so the file and the sink map
 * cannot change while a line is being printed.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    FILE* file = nullptr;
    int64_t fileBytes = 0;     // written by this session
    int64_t fileMaxBytes = 0;  // 0: no cap
    std::map<int, Log::Sink> sinks;
    // Ids start at 1 and only grow, so a removed sink's id is not handed to a later one.
    int nextSink = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Off:
            break;
    }
    return "off";
}

}  // namespace

void Log::SetLevel(LogLevel level) {
    State().level = level;
}
LogLevel Log::Level() {
    return State().level;
}

bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    static const std::pair<std::string_view, LogLevel> names[] = {
        {"debug", LogLevel::Debug},  {"info", LogLevel::Info},   {"warning", LogLevel::Warning},
        {"warn", LogLevel::Warning}, {"error", LogLevel::Error}, {"off", LogLevel::Off}};
    for (const auto& [n, l] : names) {
        if (n == name) {
            out = l;
            return true;
        }
    }
    return false;
}

bool Log::SetFile(const std::string& path, const LogFileConfig& config) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    if (config.keepSessions > 0) {
        // path.N-1 → path.N, …, path → path.1: the oldest kept log is overwritten by the one
        // before it. Missing files are simply skipped.
        for (int i = config.keepSessions; i >= 1; --i) {
            const std::string from = i == 1 ? path : path + "." + std::to_string(i - 1);
            std::rename(from.c_str(), (path + "." + std::to_string(i)).c_str());
        }
    }
    // After the rotation above, "w" starts a fresh log; with no sessions kept, "a" preserves what
    // earlier runs wrote.
    s.file = std::fopen(path.c_str(), config.keepSessions > 0 ? "w" : "a");
    // Counts from zero even when appending: bytes already in the file do not use up the cap.
    s.fileBytes = 0;
    s.fileMaxBytes = config.maxBytes;
    return s.file != nullptr;
}

void Log::SetStderr(bool on) {
    State().toStderr = on;
}

bool Log::StderrOn() {
    return State().toStderr;
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextSink++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Emit tests the level before formatting; this repeats the test for direct callers and also
    // drops a line whose own level is Off.
    if (level < s.level || level == LogLevel::Off) return;
    // However a caller built it, a line stays a line: a value that slipped in whole (megabytes
    // of it) is cut here rather than filling the disk.
    std::string cut;
    if (message.size() > kMaxLineBytes) {
        // Steps back over UTF-8 continuation bytes so that the cut falls before a character's
        // first byte: if a three-byte character starts at byte 4095, byte 4096 is a continuation
        // and keep becomes 4095.
        size_t keep = kMaxLineBytes;
        while (keep > 0 && (static_cast<unsigned char>(message[keep]) & 0xC0) == 0x80) --keep;
        cut = Cat(message.substr(0, keep), "... (", message.size() - keep, " more bytes cut)");
        message = cut;
    }
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()),
                         message.data());
        if (s.file) {
            char stamp[32];
            std::time_t now = std::time(nullptr);
            std::tm tm{};
            gmtime_r(&now, &tm);
            std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
            const int n = std::fprintf(s.file, "%s [%s] %.*s\n", stamp, LevelName(level),
                                       int(message.size()), message.data());
            s.fileBytes += n > 0 ? n : 0;
            // The line that reaches the cap is written whole and the notice follows it; the null
            // file then makes later calls skip this block.
            if (s.fileMaxBytes > 0 && s.fileBytes >= s.fileMaxBytes) {
                std::fprintf(s.file,
                             "%s [warning] the log of this session reached %lld bytes; it stops "
                             "here\n",
                             stamp, static_cast<long long>(s.fileMaxBytes));
                std::fclose(s.file);
                s.file = nullptr;
            } else {
                std::fflush(s.file);
            }
        }
        // A sink removed by an earlier one during this line still receives it, because the loop
        // below walks the copy.
        sinks = s.sinks;
    }
    // Sinks run outside the lock so that one may log or remove itself.
    for (auto& [id, sink] : sinks) sink(level, message);
}

std::string Excerpt(std::string_view text, size_t maxBytes) {
    std::string out = "\"";
    // The opening quote is already in `out`, so the `<=` below leaves maxBytes for the text: ten
    // x's with maxBytes 8 stop at size 9 and give "xxxxxxxx"... (10 bytes).
    size_t i = 0;
    // The limit holds for what is shown: escapes count at their shown width.
    while (i < text.size() && out.size() <= maxBytes) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A whole UTF-8 sequence, or one escaped byte.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        // A stray continuation byte, or a lead byte whose sequence is cut short, counts as invalid
        // and is escaped alone below; scanning resumes at the very next byte.
        bool valid = len > 0 && i + len <= text.size();
        for (size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && len > 1) {
            // The +1 is the opening quote. Leaving here keeps i short of the end, which is what
            // adds the size note.
            if (out.size() + len > maxBytes + 1) break;
            out.append(text.substr(i, len));
            i += len;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    static const char* hex = "0123456789abcdef";
                    out += "\\x";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += char(c);
                }
        }
        ++i;
    }
    out += "\"";
    if (i < text.size()) out += Cat("... (", text.size(), " bytes)");
    return out;
}

}  // namespace engine
