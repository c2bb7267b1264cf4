#pragma once
// The two analytics services the game reports to: the event-logging service (an event with one
// named string parameter) and the attribution service (initialised with a developer key and an
// app id, started, then sent events with a map of strings).
//
// On this platform both are local sinks: every event becomes one JSON line appended to
// `events.jsonl` in the data folder:
//   {"time":"2024-05-01T12:34:56.789Z","service":"event_log","event":"GameLevel",
//    "params":{"Win":"level_3"}}
// "service" is "event_log" or "attribution". A send is fire-and-forget: when the folder is missing,
// full or unwritable the event is dropped, one warning says so (once until writing works again,
// not once per event), and the game goes on. The attribution developer key is a secret: it is
// never written to the event file nor to the log.
//
//   Analytics::Setup({.dataDir = dataFolder});
//   AttributionService::Init(config.appKey, config.appID_Android);
//   AttributionService::Start();
//   EventLogService::LogEvent("GameLevel", "Win", "level_3");
//   AttributionService::SendEvent("GameLevel", {{"Win", "level_3"}});
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace engine {

struct AnalyticsConfig {
    /// Folder of the event file; created when missing. Empty: events are dropped (logged once).
    std::filesystem::path dataDir;
    /// Event file name inside dataDir. = "events.jsonl"
    std::string fileName = "events.jsonl";
};

/// Why the last event was not written; tests and diagnostics tell the cases apart by it.
enum class AnalyticsWrite {
    Written,      ///< the line is on disk
    NotSetUp,     ///< Analytics::Setup has not run (or had no folder)
    Unwritable,   ///< the folder or file cannot be created or opened for writing
    WriteFailed,  ///< the write itself failed (disk full); nothing partial is left behind
    NotStarted,   ///< attribution: Init/Start have not both run
};

/// The shared sink of both services.
class Analytics {
public:
    /// Points both services at the event file. Never fails: an unusable folder only means that
    /// events are dropped (with one warning) until a later Setup gives a usable one.
    static void Setup(const AnalyticsConfig& config);
    /// Closes the file; later events are dropped. Also forgets the attribution session.
    static void Shutdown();
    /// dataDir / fileName, or empty before Setup.
    static std::filesystem::path FilePath();
    /// The outcome of the most recent event of either service.
    static AnalyticsWrite LastWrite();
    /// Events dropped since Setup.
    static uint64_t DroppedCount();
};

/// The event-logging service. Needs no call before its first event.
class EventLogService {
public:
    /// Logs `eventName` with one parameter `parameterName` = `value`, all plain strings.
    static void LogEvent(std::string_view eventName, std::string_view parameterName,
                         std::string_view value);
};

/// The attribution service.
class AttributionService {
public:
    /// Initialises the service with the developer key (a secret from the game's configuration,
    /// kept in memory only) and the app identifier. Returns false, with a warning that names no
    /// secret, when the key or the id is empty; events are then dropped.
    static bool Init(std::string_view developerKey, std::string_view appId);
    /// Starts the session; writes one "start" event carrying the app id. Ignored before Init.
    static void Start();
    /// True after a successful Init and Start.
    static bool IsStarted();
    /// Sends `eventName` with the map of values. Dropped (logged once) before Init and Start.
    static void SendEvent(std::string_view eventName,
                          const std::map<std::string, std::string>& values);
};

}  // namespace engine
