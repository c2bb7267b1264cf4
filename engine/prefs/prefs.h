#pragma once
// The preference store: ints and strings under string keys, kept in one SQLite database
// (`profile.db` in the data folder, table `prefs(key, kind, value)`, readable with the sqlite3
// tool). Every write is committed before the call returns and survives the process being killed;
// reads come from an in-memory cache. Call from one thread at a time (calls are serialised).
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/prefs/data_dir.h"

namespace engine {

struct PrefsConfig {
    /// Folder of the database; created when missing. Usually DefaultDataDir() or --data-dir.
    std::filesystem::path dataDir;
    /// Database file name inside dataDir. = "profile.db"
    std::string fileName = "profile.db";
    /// true: each commit is flushed to the disk before the call returns, so it also survives a
    /// power loss (about 0.2 ms a write). false: it survives a process kill but a power loss may
    /// roll back the last commits (about 0.02 ms a write). = true
    bool flushEveryWrite = true;
};

enum class PrefsStatus {
    Ok,          ///< opened an existing or new store
    Recovered,   ///< the old file was damaged, moved aside under a dated name; a fresh store opened
    Unwritable,  ///< the folder or file cannot be created or written
    NotOpen,     ///< Setup has not succeeded
};

class Prefs {
public:
    /// Opens (or creates) the store, closing any store already open. On failure `error` (if
    /// given) says what and where; the same line is logged.
    static PrefsStatus Setup(const PrefsConfig& config, std::string* error = nullptr);
    /// Closes the store; later calls return defaults / false until the next Setup.
    static void Shutdown();
    static bool IsOpen();
    /// Status of the last Setup (NotOpen before any, or after Shutdown).
    static PrefsStatus Status();
    /// Path of the database file (empty before Setup).
    static std::filesystem::path FilePath();
    /// Where a damaged store was moved by the last Setup, or empty.
    static std::filesystem::path MovedAsidePath();

    /// The value under `key`, or `defaultValue` when absent (or stored as a string).
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores and commits; false (with a log line, the old value kept) when the write fails.
    static bool SetInt(std::string_view key, int value);
    /// The value under `key`, or `defaultValue` when absent (or stored as an int).
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores and commits; false (with a log line, the old value kept) when the write fails.
    static bool SetString(std::string_view key, std::string_view value);
    /// Whether `key` holds a value of either kind.
    static bool HasKey(std::string_view key);
    /// Removes `key` (true when it is absent afterwards); false when the write fails.
    static bool DeleteKey(std::string_view key);
    /// Removes every key; false (everything kept) when the write fails.
    static bool DeleteAll();
};

}  // namespace engine
