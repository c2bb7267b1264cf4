#pragma once
// The preference store: ints and strings under string keys, kept in one SQLite database.
// Every write is committed before the call returns and survives the process being killed;
// reads come from an in-memory cache.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

struct PrefsConfig {
    /// Folder of the database; created when missing.
    std::filesystem::path dataDir;
    /// Database file name inside dataDir. = "profile.db"
    std::string fileName = "profile.db";
};

enum class PrefsStatus {
    Ok,          ///< opened an existing or new store
    Recovered,   ///< the old file was damaged, moved aside under a dated name; a fresh store opened
    Unwritable,  ///< the folder or file cannot be created or written
    NotOpen,     ///< Setup has not succeeded
};

class Prefs {
public:
    /// Opens (or creates) the store. On failure `error` (if given) says what and where.
    static PrefsStatus Setup(const PrefsConfig& config, std::string* error = nullptr);
    static void Shutdown();
    static bool IsOpen();
    /// Path of the database file.
    static std::filesystem::path FilePath();
    /// Where a damaged store was moved by the last Setup, or empty.
    static std::filesystem::path MovedAsidePath();

    /// The value under `key`, or `defaultValue` when absent (or stored as a string).
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores and commits; false (with a log line, the old value kept) when the write fails.
    static bool SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
};

}  // namespace engine
