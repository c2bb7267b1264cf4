/*
 * Turns game events into single lines of JSON and appends them to one local file shared by two
 * services. LogEvent and SendEvent build the parameters, and WriteLine stamps, serialises and
 * writes them under the sink's mutex. The file is opened by the first event that needs it, not by
 * Setup, and a failed write closes it so that the next event tries afresh. Failures reach the
 * caller only through the last outcome and the drop count. Attribution events also need Init, then
 * Start.
 */
#include "engine/analytics/analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {
namespace {

// The mutex guards all the other fields; fd is -1 while no file is open.
struct Sink {
    std::mutex mutex;
    std::filesystem::path path;
    int fd = -1;
    AnalyticsWrite last = AnalyticsWrite::NotSetUp;
    uint64_t dropped = 0;
    // One warning per run of failures: set when a drop has been reported, cleared by a write that
    // works, so a full disk does not flood the log with one line per event.
    bool warned = false;
};

// A default-constructed value means "no session", so Init and Shutdown reset by assigning one.
struct AttributionState {
    std::string developerKey;  // never leaves this struct
    std::string appId;
    bool initialised = false;
    bool started = false;
    bool warnedNotStarted = false;
};

// Built on first use, so an event sent before Setup finds a valid sink with an empty path and is
// counted as dropped.
Sink& TheSink() {
    static Sink sink;
    return sink;
}

AttributionState& Attribution() {
    static AttributionState state;
    return state;
}

std::string NowIso8601() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char stamp[40];
    size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    // strftime has no milliseconds, so they are appended over its terminator: 19 characters of
    // date and time, then for example ".789Z".
    std::snprintf(stamp + n, sizeof stamp - n, ".%03dZ", int(ms));
    return stamp;
}

// The caller must hold s.mutex. The outcome and count are updated before the early return, so
// silent drops are still counted.
void Drop(Sink& s, AnalyticsWrite why, const std::string& detail) {
    s.last = why;
    ++s.dropped;
    if (s.warned) return;
    s.warned = true;
    Log::Warning("analytics: events are being dropped (", detail,
                 "); the game goes on and this is reported once until writing works again");
}

void CloseFile(Sink& s) {
    if (s.fd >= 0) ::close(s.fd);
    s.fd = -1;
}

bool OpenFile(Sink& s) {
    if (s.fd >= 0) return true;
    std::error_code ec;
    // The error_code overload reports failure without throwing; a folder that already exists is no
    // error.
    std::filesystem::create_directories(s.path.parent_path(), ec);
    if (ec) {
        Drop(s, AnalyticsWrite::Unwritable,
             Cat("cannot create folder ", s.path.parent_path().string(), ": ", ec.message()));
        return false;
    }
    // O_APPEND keeps earlier events and puts each write at the current end of the file, also after
    // a partial line has been cut off.
    s.fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (s.fd < 0) {
        Drop(s, AnalyticsWrite::Unwritable,
             Cat("cannot open ", s.path.string(), ": ", std::strerror(errno)));
        return false;
    }
    return true;
}

// Appends one line. A short write (disk full) is cut back off, so the file never holds half a
// line that would break the next reader.
void WriteLine(std::string_view service, std::string_view event, const nlohmann::json& params) {
    nlohmann::json line = {
        {"time", NowIso8601()}, {"service", service}, {"event", event}, {"params", params}};
    // Invalid UTF-8 in a name or value is replaced rather than thrown on: a bad string must not
    // stop the game.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Compact output escapes line breaks inside strings, so this is the only newline and one event
    // stays one line.
    text.push_back('\n');

    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    if (s.path.empty()) {
        Drop(s, AnalyticsWrite::NotSetUp, "analytics has no data folder");
        return;
    }
    if (!OpenFile(s)) return;
    struct stat st {};
    // The size to return to if the write fails partway; -1 means unknown and rules out cutting
    // back.
    off_t before = ::fstat(s.fd, &st) == 0 ? st.st_size : -1;
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(s.fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so it is reported as a full disk.
            int err = n < 0 ? errno : ENOSPC;
            // With 500 bytes in the file and 70 of a 120-byte line written before the failure, the
            // file is cut back to 500.
            if (done > 0 && before >= 0 && S_ISREG(st.st_mode)) {
                if (::ftruncate(s.fd, before) != 0) {
                    // Nothing more can be done; the reader skips a line it cannot parse.
                }
            }
            CloseFile(s);  // reopen next time: the disk may have room again
            Drop(s, AnalyticsWrite::WriteFailed,
                 Cat("cannot write ", s.path.string(), ": ", std::strerror(err)));
            return;
        }
        done += size_t(n);
    }
    s.last = AnalyticsWrite::Written;
    s.warned = false;
}

nlohmann::json ToJson(const std::map<std::string, std::string>& values) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [k, v] : values) out[k] = v;
    return out;
}

}  // namespace

void Analytics::Setup(const AnalyticsConfig& config) {
    Sink& s = TheSink();
    {
        std::lock_guard lock(s.mutex);
        // OpenFile keeps any descriptor that is already open, so without this close, events would
        // still go to the previous file.
        CloseFile(s);
        s.path =
            config.dataDir.empty() ? std::filesystem::path{} : config.dataDir / config.fileName;
        s.last = AnalyticsWrite::NotSetUp;
        s.dropped = 0;
        s.warned = false;
    }
    // FilePath locks the same non-recursive mutex, so it may be called only after the block above
    // has released it.
    if (!config.dataDir.empty()) Log::Info("analytics: events go to ", FilePath().string());
}

void Analytics::Shutdown() {
    Sink& s = TheSink();
    {
        std::lock_guard lock(s.mutex);
        CloseFile(s);
        s.path.clear();
        s.warned = false;
    }
    Attribution() = AttributionState{};
}

std::filesystem::path Analytics::FilePath() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    return s.path;
}

AnalyticsWrite Analytics::LastWrite() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    return s.last;
}

uint64_t Analytics::DroppedCount() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mutex);
    return s.dropped;
}

void EventLogService::LogEvent(std::string_view eventName, std::string_view parameterName,
                               std::string_view value) {
    nlohmann::json params = nlohmann::json::object();
    params[std::string(parameterName)] = std::string(value);
    WriteLine("event_log", eventName, params);
}

bool AttributionService::Init(std::string_view developerKey, std::string_view appId) {
    AttributionState& a = Attribution();
    // Resetting first means that even a failed Init ends a running session, and a successful one
    // needs a new Start.
    a = AttributionState{};
    if (developerKey.empty() || appId.empty()) {
        Log::Warning("analytics: attribution not initialised: ",
                     developerKey.empty() ? "the developer key setting is empty"
                                          : "the app id setting is empty");
        return false;
    }
    a.developerKey = std::string(developerKey);
    a.appId = std::string(appId);
    a.initialised = true;
    // The key is a secret: say that one is set, never what it is.
    Log::Info("analytics: attribution initialised for app ", a.appId, " (developer key set, ",
              a.developerKey.size(), " characters)");
    return true;
}

void AttributionService::Start() {
    AttributionState& a = Attribution();
    if (!a.initialised) {
        Log::Warning("analytics: attribution Start before a successful Init is ignored");
        return;
    }
    if (a.started) return;
    // Set before the write, so the session counts as started even if its "start" line is dropped.
    a.started = true;
    WriteLine("attribution", "start", {{"app_id", a.appId}});
}

bool AttributionService::IsStarted() {
    return Attribution().started;
}

void AttributionService::SendEvent(std::string_view eventName,
                                   const std::map<std::string, std::string>& values) {
    AttributionState& a = Attribution();
    if (!a.started) {
        Sink& s = TheSink();
        std::lock_guard lock(s.mutex);
        s.last = AnalyticsWrite::NotStarted;
        ++s.dropped;
        // This warning has its own flag, separate from the sink's, so neither kind of drop
        // silences the other; Init and Shutdown clear it.
        if (!a.warnedNotStarted) {
            a.warnedNotStarted = true;
            Log::Warning(
                "analytics: attribution events are dropped until Init and Start have run"
                " (reported once)");
        }
        return;
    }
    WriteLine("attribution", eventName, ToJson(values));
}

}  // namespace engine
