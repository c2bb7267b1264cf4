#pragma once
// The preference store: ints and strings under string keys, kept in one SQLite database
// (`profile.db` in the data folder, table `prefs(key, kind, value)`, readable with the sqlite3
// tool). Reads come from an in-memory copy, which is the truth for the running game. Every write
// is committed before the call returns and survives the process being killed at any instant.
//
// Several keys that belong together change in one commit with a transaction scope:
//
//   {
//       engine::PrefsTransaction change;   // nested scopes join the outermost one
//       Prefs::SetInt("Gold", gold - price);
//       Prefs::SetInt("UnlockWeapon_3", 1);
//   }                                      // one commit here: both keys or neither
//
// When the file cannot take a commit (a full disk, say), the changes stay in memory, the game
// plays on, the listener hears it once, and every later write (or Checkpoint) retries them in
// one commit; when one succeeds saving has resumed.
//
// Call from one thread at a time (calls are serialised). A background thread of the store's own
// may copy the write-ahead log into the database file; it shares nothing with the callers.
#include <cstdint>
#include <filesystem>
#include <functional>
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
    /// power loss (about 0.3 ms a write, now and then several). false: a commit survives a
    /// process kill at once and a power loss from the next checkpoint on; a power loss may take
    /// back the last commits but never damages the file (about 0.02 ms a write). = false
    bool flushEveryWrite = false;
    /// The write-ahead log is copied into the database file (and both flushed to the disk) by
    /// Checkpoint(), at Shutdown, and on a background thread once it holds this many pages
    /// (0: never in the background). = 256
    int backgroundCheckpointPages = 256;
};

enum class PrefsStatus {
    Ok,          ///< opened an existing or new store
    Recovered,   ///< the old file was damaged, moved aside under a dated name; a fresh store opened
    Unwritable,  ///< the folder or file cannot be created or used
    NotOpen,     ///< Setup has not succeeded
};

class Prefs {
public:
    /// Opens (or creates) the store, closing any store already open. A file that cannot be
    /// opened, checked or written is moved aside and a fresh store starts (Recovered). When the
    /// disk has no room for the store yet, it opens all the same, not saving (IsSaving() false).
    /// On failure `error` (if given) says what, where and what to do; the same line is logged.
    static PrefsStatus Setup(const PrefsConfig& config, std::string* error = nullptr);
    /// Saves what is held in memory if it can, copies the log into the file and closes the
    /// store; later calls return defaults / false until the next Setup.
    static void Shutdown();
    static bool IsOpen();
    /// Status of the last Setup (NotOpen before any, or after Shutdown).
    static PrefsStatus Status();
    /// Path of the database file (empty before Setup).
    static std::filesystem::path FilePath();
    /// Where a damaged store was moved by the last Setup, or empty.
    static std::filesystem::path MovedAsidePath();
    /// Why the last Setup moved the old file aside ("database disk image is malformed"), or empty.
    static std::string RecoveredBecause();

    /// The value under `key`, or `defaultValue` when absent (or stored as a string).
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores `value`. True when it is committed (inside a transaction: when it is recorded; the
    /// outermost scope commits). False when the store is not open (nothing changes) or the file
    /// did not take it: the value is kept in memory and saved with the next commit that works.
    static bool SetInt(std::string_view key, int value);
    /// The value under `key`, or `defaultValue` when absent (or stored as an int).
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    /// Stores `value`; returns as SetInt.
    static bool SetString(std::string_view key, std::string_view value);
    /// Whether `key` holds a value of either kind.
    static bool HasKey(std::string_view key);
    /// Removes `key`; returns as SetInt.
    static bool DeleteKey(std::string_view key);
    /// Removes every key; returns as SetInt.
    static bool DeleteAll();

    /// Runs `done` once the changes made so far are committed: at once outside a transaction,
    /// else when the outermost scope ends (also when the file did not take the commit, since the
    /// change stands in memory); never when the scope that registered it is rolled back. Reports
    /// about a change go here, so a kill before the commit never sends them twice.
    static void OnCommitted(std::function<void()> done);
    /// Whether a transaction scope is open.
    static bool InTransaction();

    /// Retries changes not yet saved, then copies the write-ahead log into the database file
    /// and flushes both to the disk (a few milliseconds). Call where a frame cannot hitch: on
    /// pause, on quit, between levels. False when something could not be saved or copied.
    static bool Checkpoint();

    /// Commits the file has taken since Setup (tests count them to see a change land as one).
    static uint64_t CommitCount();
    /// False while changes are held in memory because the file does not take them.
    static bool IsSaving();
    /// Why the last commit failed ("database or disk is full"), or empty while saving.
    static std::string SaveError();
    /// Called (on the writing thread, outside the store's lock) when saving stops
    /// (saving = false, with why) and when it resumes. One listener; null removes it.
    using SaveListener = std::function<void(bool saving, const std::string& why)>;
    static void SetSaveListener(SaveListener listener);

    /// For tests: makes every commit fail as a full disk would while `on` (no file is touched).
    static void SimulateFullDiskForTesting(bool on);
    /// For tests (the kill test): called at each write call ("write"), just before each commit
    /// ("commit") and just after it ("committed"), with the store's lock held: it must not call
    /// the store. Null removes it.
    static void SetStepHookForTesting(std::function<void(std::string_view step)> hook);
};

/// A transaction scope: the writes made while it lives reach the file in one commit when the
/// outermost scope ends (or at its Commit()). Ending by an exception, or Rollback(), undoes the
/// scope's changes in memory and nothing of them is written.
class PrefsTransaction {
public:
    PrefsTransaction();
    ~PrefsTransaction();
    PrefsTransaction(const PrefsTransaction&) = delete;
    PrefsTransaction& operator=(const PrefsTransaction&) = delete;

    /// Ends the scope now. The outermost one commits: true when the file took the changes.
    /// An inner one joins the outer: true, and its changes commit with the outer's.
    bool Commit();
    /// Ends the scope now, undoing its changes (an inner scope undoes only its own).
    void Rollback();

private:
    bool open_ = true;
    int exceptions_;
    unsigned generation_;
};

}  // namespace engine
