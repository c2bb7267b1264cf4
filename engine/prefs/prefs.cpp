#include "engine/prefs/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The table is plain so that the sqlite3 tool can read and edit it: one row per key, `kind`
// says how to read `value` (an INTEGER for 'int', TEXT for 'string'). `value` has no declared
// type, so it keeps whatever type was bound.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind TEXT NOT NULL CHECK (kind IN ('int', 'string')),"
    " value)";
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
// A write that is undone at once: proves the file takes writes without changing it.
constexpr const char* kProbe =
    "INSERT INTO prefs (key, kind, value) VALUES ('', 'int', 0)"
    " ON CONFLICT (key) DO UPDATE SET value = value";

// Files SQLite keeps beside the database. A leftover WAL or journal next to a fresh database
// would be replayed into it, so they move aside together with a damaged file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// The longest path SQLite's file layer opens (its own limit, well below the system's), counted
// with the "-journal" ending of its companion files.
constexpr size_t kSqlitePathLimit = 512;
constexpr size_t kLongestCompanion = 8;

// Log lines quote at most this much of a key.
constexpr size_t kQuoteKey = 60;

struct Value {
    bool isInt = false;
    int number = 0;
    std::string text;

    bool operator==(const Value& o) const {
        return isInt == o.isInt && (isInt ? number == o.number : text == o.text);
    }
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
// Changes not yet in the file: the new value, or nothing for a deleted key.
using Pending = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

// How to undo one change made inside a transaction.
struct Undo {
    std::string key;
    std::optional<Value> cached;                   // the cache entry before
    std::optional<std::optional<Value>> pending;   // the pending entry before, if there was one
    // DeleteAll: everything before it.
    struct Whole {
        Cache cache;
        Pending pending;
        bool clearAll = false;
    };
    std::unique_ptr<Whole> whole;
};

struct Level {
    size_t undo = 0;       // undo entries before the scope began
    size_t committed = 0;  // OnCommitted callbacks before the scope began
};

// Copies the write-ahead log into the database file on a thread of its own, with a connection
// of its own, so that the disk flushes of a checkpoint never stall a frame.
class Checkpointer {
public:
    void Start(const fs::path& file) {
        Stop();
        file_ = file;
        stop_ = false;
        wanted_ = false;
        read_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    // Asks for a checkpoint once the game has written nothing for a moment: copying while
    // commits keep coming would only make the two compete for the disk.
    void Request() {
        {
            std::lock_guard lock(mutex_);
            lastRequest_ = std::chrono::steady_clock::now();
            if (wanted_) return;
            wanted_ = true;
        }
        wake_.notify_one();
    }
    int Done() const { return done_.load(); }

private:
    void Run() {
        sqlite3* db = nullptr;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || wanted_; });
            while (!stop_) {
                auto quietUntil = lastRequest_ + kQuiet;
                if (std::chrono::steady_clock::now() >= quietUntil) break;
                wake_.wait_until(lock, quietUntil);
            }
            if (stop_) break;
            wanted_ = false;
            lock.unlock();
            if (!db && sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
                           SQLITE_OK) {
                sqlite3_close(db);
                db = nullptr;
            }
            // A connection learns that the file is in WAL mode only when it first reads it.
            if (db && !read_) read_ = sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr,
                                                   nullptr) == SQLITE_OK;
            // PASSIVE never waits for the game's connection; what it cannot copy now is copied
            // next time.
            int logged = -1, copied = -1;
            if (db && read_ &&
                sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged,
                                          &copied) == SQLITE_OK &&
                copied >= 0) {
                ++done_;
                if (copied == logged && logged > 0) BeginTheLogAgain(db);
            }
            lock.lock();
        }
        lock.unlock();
        if (db) {
            // Closing must not checkpoint again, nor delete the log the game is still using.
            sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            sqlite3_close(db);
        }
    }

    // Once everything is copied, the next commit starts the log from its beginning, and the first
    // commit of a new log flushes the log's header to the disk. That commit is made here, with
    // the game's connection free to write, rather than by the game's next write: an empty
    // change of the file's user version, skipped when the game holds the write lock.
public:
    static void BeginTheLogAgain(sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        int version = 0;
        if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
        const std::string same = "PRAGMA user_version = " + std::to_string(version);
        if (sqlite3_exec(db, same.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }

private:
    fs::path file_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    static constexpr std::chrono::milliseconds kQuiet{250};
    bool stop_ = false, wanted_ = false, read_ = false;
    std::chrono::steady_clock::time_point lastRequest_;
    std::atomic<int> done_{0};
};

struct State {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    bool ready = false;  // WAL on, the table made, the statements prepared
    bool flushEveryWrite = false;
    int checkpointPages = 0;
    Cache cache;
    Pending pending;
    bool clearAll = false;  // the file's rows go before `pending` is applied

    // Transactions.
    std::vector<Level> levels;
    std::vector<Undo> undo;
    std::vector<std::function<void()>> committed;
    unsigned generation = 0;  // bumped by Setup and Shutdown: older scopes then do nothing

    // Saving.
    bool saving = true;
    std::string saveError;
    Prefs::SaveListener listener;
    bool simulateFull = false;
    std::function<void(std::string_view)> stepHook;
    uint64_t commits = 0;  // commits the file took since Setup

    fs::path file;
    fs::path movedAside;
    std::string recoveredBecause;
    PrefsStatus status = PrefsStatus::NotOpen;
    Checkpointer checkpointer;
};

void Close(State& s);

State& S() {
    // Closed at exit too, so a program that forgets Shutdown still leaves a checkpointed file.
    static struct Owner : State {
        ~Owner() { Close(*this); }
    } state;
    return state;
}

void FinalizeStatements(State& s) {
    for (sqlite3_stmt** st : {&s.upsert, &s.remove, &s.removeAll, &s.begin, &s.commit}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
}

void Close(State& s) {
    s.checkpointer.Stop();
    FinalizeStatements(s);
    if (s.db) sqlite3_close(s.db);  // the last connection checkpoints the WAL into the file
    s.db = nullptr;
    s.ready = false;
    s.cache.clear();
    s.pending.clear();
    s.clearAll = false;
    s.levels.clear();
    s.undo.clear();
    s.committed.clear();
    s.saving = true;
    s.saveError.clear();
    s.commits = 0;
    ++s.generation;
}

// SQLite text arguments: an empty view may carry a null pointer, which SQLite would bind as NULL.
const char* TextPtr(std::string_view text) {
    return text.empty() ? "" : text.data();
}

/// A key as log lines show it: quoted, cut to a short prefix.
std::string QuoteKey(std::string_view key) {
    if (key.size() <= kQuoteKey) return Cat("'", key, "'");
    return Cat("'", key.substr(0, kQuoteKey), "...' (", key.size(), " bytes)");
}

enum class Failure {
    Damage,     // the file is not a sound store: keep it aside
    Room,       // the disk did not take a write: go on in memory, retry later
    Transient,  // someone else holds it, or no memory: try again at the next start
};

Failure Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return Failure::Room;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return Failure::Transient;
        default:  // NOTADB, CORRUPT, "unsupported file format", a read-only header, ...
            return Failure::Damage;
    }
}

enum class Opened { Yes, Damaged, Failed, NoRoom };

// Busy handler: retries every 50 microseconds for up to two seconds.
int WaitBriefly(void*, int tries) {
    constexpr int kStepUs = 50, kLimitUs = 2000000;
    if (tries * kStepUs >= kLimitUs) return 0;
    usleep(kStepUs);
    return 1;
}

// Runs a statement and keeps the first column of its first row.
int Query(sqlite3* db, const char* sql, std::string& firstRow) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            firstRow = text ? reinterpret_cast<const char*>(text) : "";
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

int Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

int OnWalCommit(void* arg, sqlite3*, const char*, int pages) {
    auto& s = *static_cast<State*>(arg);
    ++s.commits;
    if (s.checkpointPages > 0 && pages >= s.checkpointPages) s.checkpointer.Request();
    return SQLITE_OK;
}

// The steps that make an open store writable: WAL, the table, the statements. Run at Setup and,
// when the disk had no room then, again before each later commit until they succeed.
// `why` says what failed.
Opened MakeWritable(State& s, std::string& why) {
    std::string refused;  // SQLite's words for a write refused, kept past the rollback
    auto fail = [&](const char* what, int rc) {
        const std::string message = refused.empty() ? sqlite3_errmsg(s.db) : refused;
        why = Cat(what, ": ", message);
        switch (Classify(rc)) {
            case Failure::Room:
                return Opened::NoRoom;
            case Failure::Damage:
                why = message;
                return Opened::Damaged;
            case Failure::Transient:
                break;
        }
        why = Cat("prefs: ", what, " ", s.file, ": ", message);
        return Opened::Failed;
    };
    if (s.simulateFull) {
        why = "database or disk is full";
        return Opened::NoRoom;
    }
    std::string ours;
    int rc = Query(s.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                   ours);
    if (rc != SQLITE_OK) return fail("cannot read", rc);
    if (ours == "1") {
        // A file may read well and still refuse every write (a damaged header, say): try one
        // before trusting it with the player's progress, and undo it.
        rc = Exec(s.db, "BEGIN IMMEDIATE");
        if (rc == SQLITE_OK) rc = Exec(s.db, kProbe);
        if (rc != SQLITE_OK) refused = Cat("a test write was refused: ", sqlite3_errmsg(s.db));
        int rolledBack = Exec(s.db, "ROLLBACK");
        if (rc == SQLITE_OK) rc = rolledBack;
        if (rc != SQLITE_OK) return fail("cannot write", rc);
    } else {
        rc = Exec(s.db, kCreateTable);
        if (rc != SQLITE_OK) return fail("cannot create the table in", rc);
    }
    if (!s.upsert) {
        for (auto [sql, st] : {std::pair{kUpsert, &s.upsert}, std::pair{kDelete, &s.remove},
                               std::pair{kDeleteAll, &s.removeAll}, std::pair{"BEGIN", &s.begin},
                               std::pair{"COMMIT", &s.commit}}) {
            rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
            if (rc != SQLITE_OK) {
                FinalizeStatements(s);
                return fail("cannot prepare statements on", rc);
            }
        }
    }

    std::string mode;
    rc = Query(s.db, "PRAGMA journal_mode = WAL", mode);
    if (rc != SQLITE_OK) return fail("cannot switch to WAL in", rc);
    if (mode != "wal") {
        // The switch writes the file's header: with no room it quietly stays as it was.
        why = Cat("cannot switch ", s.file, " to WAL (it stays in journal mode '", mode, "')");
        return Opened::NoRoom;
    }
    // In WAL mode a commit is appended to the log before the call returns, so a killed process
    // never loses a returned write. NORMAL flushes the log to the disk only at checkpoints: a
    // power loss may take back the last commits but never damages the file. FULL flushes at
    // every commit (about ten times slower, with stalls of several milliseconds now and then).
    rc = Exec(s.db, s.flushEveryWrite ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return fail("cannot set up", rc);
    // No checkpoint inside a commit: they run in Checkpoint(), at close, and in the background.
    sqlite3_wal_hook(s.db, OnWalCommit, &s);
    sqlite3_db_config(s.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    s.ready = true;
    if (s.checkpointPages > 0) s.checkpointer.Start(s.file);
    return Opened::Yes;
}

// One attempt at opening `s.file`. On Damaged or Failed, `why` says what went wrong and the
// connection is closed again; on NoRoom the store is open in memory and not saving.
class Opener {
public:
    explicit Opener(State& s) : s_(s) {}

    Opened Run(std::string& why) {
        Opened result = Steps(why);
        if (result == Opened::NoRoom) {
            // Nothing of the file may change until it takes writes.
            sqlite3_db_config(s_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        } else if (result != Opened::Yes) {
            Close(s_);
        }
        return result;
    }

private:
    Opened Steps(std::string& why) {
        const std::string path = s_.file.string();
        int rc = sqlite3_open_v2(path.c_str(), &s_.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return Fail(why, "cannot open", rc);
        sqlite3_extended_result_codes(s_.db, 1);
        // Another copy of the game, or the store's own checkpointer, holding the write lock for a
        // moment is waited for, not an error: in short steps, since a frame is waiting too.
        sqlite3_busy_handler(s_.db, WaitBriefly, nullptr);
        if (sqlite3_db_readonly(s_.db, "main") == 1) {
            why = Cat("prefs: ", s_.file,
                      " is read-only; make it writable for this user, or move it away to start "
                      "a fresh profile");
            return Opened::Failed;
        }

        // Until the file is known to be a sound store of ours nothing may change it: a damaged
        // one moves aside exactly as it was. Closing would otherwise checkpoint (and delete) a
        // WAL that may hold its last commits.
        sqlite3_db_config(s_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // The whole file is checked at every start: a profile is a few pages, so this costs well
        // under a millisecond, and a damaged one is caught before it is written to.
        std::string firstRow;
        rc = Query(s_.db, "PRAGMA integrity_check", firstRow);
        if (rc != SQLITE_OK) return Fail(why, "cannot check", rc);
        if (firstRow != "ok") {
            why = firstRow;
            return Opened::Damaged;
        }
        // A database of someone else's (other tables, or a prefs table of another shape) is
        // kept aside too rather than written into.
        std::string tables, ours;
        rc = Query(s_.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table'", tables);
        if (rc == SQLITE_OK)
            rc = Query(s_.db,
                       "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                       ours);
        if (rc != SQLITE_OK) return Fail(why, "cannot read", rc);
        const bool hasTable = ours == "1";
        if (!hasTable && tables != "0") {
            why = "not a preference store (it has other tables and no prefs table)";
            return Opened::Damaged;
        }
        if (hasTable) {
            // The writes must fit the table: a prefs table of another shape refuses them.
            sqlite3_stmt* st = nullptr;
            rc = sqlite3_prepare_v2(s_.db, kUpsert, -1, &st, nullptr);
            sqlite3_finalize(st);
            if (rc != SQLITE_OK) {
                if ((rc & 0xff) != SQLITE_ERROR) return Fail(why, "cannot prepare statements on", rc);
                why = Cat("not a preference store (", sqlite3_errmsg(s_.db), ")");
                return Opened::Damaged;
            }
            rc = Load();
            if (rc != SQLITE_OK) return Fail(why, "cannot read", rc);
        }
        return MakeWritable(s_, why);
    }

    // Reads every row into the cache. A row whose value does not fit its kind (edited by hand,
    // say) is skipped with one warning and left in the file; writing its key replaces it.
    int Load() {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(s_.db, kSelectAll, -1, &st, nullptr);
        int skipped = 0;
        std::string firstSkipped;
        while (rc == SQLITE_OK || rc == SQLITE_ROW) {
            rc = sqlite3_step(st);
            if (rc != SQLITE_ROW) break;
            const unsigned char* keyText = sqlite3_column_text(st, 0);
            std::string key = keyText
                                  ? std::string(reinterpret_cast<const char*>(keyText),
                                                static_cast<size_t>(sqlite3_column_bytes(st, 0)))
                                  : std::string();
            const unsigned char* kindText = sqlite3_column_text(st, 1);
            std::string_view kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
            int type = sqlite3_column_type(st, 2);
            Value value;
            bool fits = false;  // a row without a key (possible in a table made by hand) never fits
            if (keyText && kind == "int" && type == SQLITE_INTEGER) {
                sqlite3_int64 n = sqlite3_column_int64(st, 2);
                fits = n >= INT_MIN && n <= INT_MAX;
                value.isInt = true;
                value.number = static_cast<int>(n);
            } else if (keyText && kind == "string" && type == SQLITE_TEXT) {
                fits = true;
                value.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)),
                                  static_cast<size_t>(sqlite3_column_bytes(st, 2)));
            }
            if (fits) {
                s_.cache.insert_or_assign(std::move(key), std::move(value));
            } else if (skipped++ == 0) {
                firstSkipped = keyText ? QuoteKey(key) : "(none)";
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(st);
        if (rc == SQLITE_OK && skipped > 0)
            Log::Warning("prefs: skipped ", skipped, " row(s) of ", s_.file,
                         " whose value does not match its kind (first key ", firstSkipped,
                         "); they stay in the file until those keys are written");
        return rc;
    }

    Opened Fail(std::string& why, const char* what, int rc) {
        const char* message = s_.db ? sqlite3_errmsg(s_.db) : sqlite3_errstr(rc);
        // Anything but a passing condition (another copy holding a lock, no memory, no access)
        // means the file cannot serve as a store, whatever SQLite calls it.
        if (Classify(rc) == Failure::Damage) {
            why = message;
            return Opened::Damaged;
        }
        why = Cat("prefs: ", what, " ", s_.file, ": ", message);
        return Opened::Failed;
    }

    State& s_;
};

std::string DateStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool AnyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) return true;
    for (const char* suffix : kCompanions)
        if (fs::exists(fs::symlink_status(fs::path(base.string() + suffix), ec))) return true;
    return false;
}

// Moves `file` and its companions to `file.damaged-YYYYMMDD-HHMMSS` (with "-2", "-3", ... when
// that name is taken: nothing already aside is ever overwritten). Empty path on failure.
fs::path MoveAside(const fs::path& file, std::string& why) {
    const std::string stem = file.string() + ".damaged-" + DateStamp();
    fs::path aside = stem;
    for (int n = 2; AnyExists(aside); ++n) aside = stem + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    for (const char* suffix : kCompanions) {
        fs::path from = file.string() + suffix;
        if (!fs::exists(fs::symlink_status(from, ec))) continue;
        fs::rename(from, fs::path(aside.string() + suffix), ec);
        if (ec) {
            // A companion left behind would be replayed into the fresh file: put the database
            // back and report, so the next start finds everything as it was.
            why = Cat("cannot move ", from, ": ", ec.message());
            std::error_code back;
            fs::rename(aside, file, back);
            return {};
        }
    }
    return aside;
}

PrefsStatus FailSetup(State& s, std::string* error, const std::string& message) {
    Log::Error(message);
    if (error) *error = message;
    s.status = PrefsStatus::Unwritable;
    return s.status;
}

// What the listener must hear once the lock is released.
struct Notice {
    bool due = false;
    bool saving = true;
    std::string why;
    Prefs::SaveListener listener;

    void Send() {
        if (due && listener) listener(saving, why);
    }
};

void SavingFailed(State& s, const std::string& why, Notice& notice) {
    if (!s.saving) return;  // told once, when saving stops
    s.saving = false;
    s.saveError = why;
    Log::Error("prefs: cannot save to ", s.file, ": ", why,
               "; the changes are kept in memory and saved as soon as the file takes them");
    notice = {true, false, why, s.listener};
}

void SavingResumed(State& s, Notice& notice) {
    if (s.saving) return;
    s.saving = true;
    s.saveError.clear();
    Log::Info("prefs: saving to ", s.file, " works again; the changes kept in memory are saved");
    notice = {true, true, "", s.listener};
}

bool Step(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

// Writes every pending change in one commit. Outside a transaction only.
bool Flush(State& s, Notice& notice) {
    if (s.pending.empty() && !s.clearAll) return true;
    if (!s.db) return false;
    std::string why;
    if (!s.ready) {
        Opened made = MakeWritable(s, why);
        if (made != Opened::Yes) {
            SavingFailed(s, why, notice);
            return false;
        }
    }
    if (s.simulateFull) {
        SavingFailed(s, "database or disk is full", notice);
        return false;
    }
    bool ok = Step(s.begin);
    if (ok && s.clearAll) ok = Step(s.removeAll);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it) {
        const std::string& key = it->first;
        const std::optional<Value>& v = it->second;
        sqlite3_stmt* st = v ? s.upsert : s.remove;
        ok = sqlite3_bind_text(st, 1, TextPtr(key), int(key.size()), SQLITE_STATIC) == SQLITE_OK;
        if (ok && v && v->isInt) {
            sqlite3_bind_text(st, 2, "int", 3, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, v->number);
        } else if (ok && v) {
            sqlite3_bind_text(st, 2, "string", 6, SQLITE_STATIC);
            ok = sqlite3_bind_text(st, 3, TextPtr(v->text), int(v->text.size()), SQLITE_STATIC) ==
                 SQLITE_OK;
        }
        if (ok) {
            ok = Step(st);
        } else {
            sqlite3_clear_bindings(st);
        }
    }
    if (ok && s.stepHook) s.stepHook("commit");
    if (ok) ok = Step(s.commit);
    if (ok && s.stepHook) s.stepHook("committed");
    if (!ok) {
        why = sqlite3_errmsg(s.db);
        if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK");
        SavingFailed(s, why, notice);
        return false;
    }
    s.pending.clear();
    s.clearAll = false;
    SavingResumed(s, notice);
    return true;
}

// Records a change of `key` (nothing: delete) in the cache and the pending changes.
void Change(State& s, std::string_view key, std::optional<Value> value) {
    auto cached = s.cache.find(key);
    auto pend = s.pending.find(key);
    if (!s.levels.empty()) {
        Undo u;
        u.key.assign(key);
        if (cached != s.cache.end()) u.cached = cached->second;
        if (pend != s.pending.end()) u.pending = pend->second;
        s.undo.push_back(std::move(u));
    }
    if (value) {
        if (cached != s.cache.end())
            cached->second = *value;
        else
            s.cache.emplace(std::string(key), *value);
    } else if (cached != s.cache.end()) {
        s.cache.erase(cached);
    }
    if (pend != s.pending.end())
        pend->second = std::move(value);
    else
        s.pending.emplace(std::string(key), std::move(value));
}

void UndoTo(State& s, size_t mark) {
    while (s.undo.size() > mark) {
        Undo& u = s.undo.back();
        if (u.whole) {
            s.cache = std::move(u.whole->cache);
            s.pending = std::move(u.whole->pending);
            s.clearAll = u.whole->clearAll;
        } else {
            if (u.cached)
                s.cache.insert_or_assign(u.key, std::move(*u.cached));
            else
                s.cache.erase(u.key);
            if (u.pending)
                s.pending.insert_or_assign(u.key, std::move(*u.pending));
            else
                s.pending.erase(u.key);
        }
        s.undo.pop_back();
    }
}

// Ends the current write: commits at once outside a transaction, else leaves it to the scope.
bool Finish(State& s, Notice& notice) {
    if (!s.levels.empty()) return true;
    return Flush(s, notice);
}

bool Write(std::string_view key, std::optional<Value> value) {
    State& s = S();
    Notice notice;
    bool ok;
    {
        std::lock_guard lock(s.mutex);
        if (!s.db) return false;
        if (s.stepHook) s.stepHook("write");
        if (value) {
            auto it = s.cache.find(key);
            // Writing the value already stored changes nothing: no commit. It is saved unless an
            // earlier commit of it failed (then it waits with the other changes kept).
            if (it != s.cache.end() && it->second == *value)
                return !s.levels.empty() || s.pending.find(key) == s.pending.end();
        }
        Change(s, key, std::move(value));
        ok = Finish(s, notice);
    }
    notice.Send();
    return ok;
}

// Ends the innermost scope of `generation`: commit (join the outer, or write everything at the
// outermost) or undo.
bool EndScope(unsigned generation, bool keep) {
    State& s = S();
    Notice notice;
    std::vector<std::function<void()>> done;
    bool ok = true;
    {
        std::lock_guard lock(s.mutex);
        if (generation != s.generation || s.levels.empty()) return false;
        Level level = s.levels.back();
        s.levels.pop_back();
        if (!keep) {
            UndoTo(s, level.undo);
            s.committed.resize(level.committed);
        }
        if (s.levels.empty()) {
            s.undo.clear();
            ok = keep ? Flush(s, notice) : true;
            done.swap(s.committed);
        }
    }
    notice.Send();
    for (auto& d : done) d();
    return ok;
}

}  // namespace

namespace {
PrefsStatus SetupLocked(State& s, const PrefsConfig& config, std::string* error, Notice& notice);
}  // namespace

PrefsStatus Prefs::Setup(const PrefsConfig& config, std::string* error) {
    State& s = S();
    Notice notice;
    PrefsStatus status;
    {
        std::lock_guard lock(s.mutex);
        status = SetupLocked(s, config, error, notice);
    }
    notice.Send();
    return status;
}

namespace {
PrefsStatus SetupLocked(State& s, const PrefsConfig& config, std::string* error, Notice& notice) {
    Close(s);
    s.status = PrefsStatus::NotOpen;
    s.movedAside.clear();
    s.recoveredBecause.clear();
    s.file = config.dataDir / config.fileName;
    s.flushEveryWrite = config.flushEveryWrite;
    s.checkpointPages = config.backgroundCheckpointPages;
    if (error) error->clear();

    const fs::path& dir = config.dataDir;
    if (dir.empty()) return FailSetup(s, error, "prefs: no data folder was given");
    if (config.fileName.empty() || fs::path(config.fileName).has_parent_path())
        return FailSetup(s, error,
                         Cat("prefs: the file name '", config.fileName,
                             "' must be a plain name inside the data folder"));
    std::error_code ec;
    const size_t pathLength = fs::absolute(s.file, ec).string().size();
    if (pathLength + kLongestCompanion > kSqlitePathLimit)
        return FailSetup(s, error,
                         Cat("prefs: the profile's path ", s.file, " is ", pathLength,
                             " bytes long; the database cannot open files whose path is longer "
                             "than ",
                             kSqlitePathLimit - kLongestCompanion,
                             " bytes: choose a data folder with a shorter path"));
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        return FailSetup(s, error,
                         Cat("prefs: cannot create the data folder ", dir, ": ",
                             ec ? ec.message() : std::string("a file of that name is in the way")));
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return FailSetup(
            s, error,
            Cat("prefs: the data folder ", dir, " is not writable: ", std::strerror(errno)));
    if (fs::is_directory(fs::symlink_status(s.file, ec)))
        return FailSetup(s, error,
                         Cat("prefs: ", s.file,
                             " is a folder, where the profile file should be; move that folder "
                             "away (or choose another data folder) and start again"));

    std::string why;
    Opened opened = Opener(s).Run(why);
    if (opened == Opened::Damaged) {
        std::string moveError;
        fs::path aside = MoveAside(s.file, moveError);
        if (aside.empty())
            return FailSetup(s, error,
                             Cat("prefs: ", s.file, " is damaged (", why,
                                 ") and could not be moved aside: ", moveError));
        Log::Warning("prefs: ", s.file, " was damaged (", why, "); moved it to ", aside,
                     " and started a fresh store");
        s.movedAside = aside;
        s.recoveredBecause = why;
        opened = Opener(s).Run(why);
        if (opened == Opened::Damaged)
            why = Cat("prefs: the fresh store ", s.file, " is damaged: ", why);
        if (opened == Opened::Damaged || opened == Opened::Failed)
            return FailSetup(s, error, why);
        s.status = PrefsStatus::Recovered;
    } else if (opened == Opened::Failed) {
        return FailSetup(s, error, why);
    } else {
        s.status = PrefsStatus::Ok;
    }
    if (opened == Opened::NoRoom) SavingFailed(s, why, notice);
    return s.status;
}
}  // namespace

void Prefs::Shutdown() {
    State& s = S();
    Notice notice;
    {
        std::lock_guard lock(s.mutex);
        // A scope still open is abandoned: only committed changes are saved.
        if (!s.levels.empty()) {
            UndoTo(s, 0);
            s.levels.clear();
            s.committed.clear();
        }
        Flush(s, notice);
        Close(s);
        s.status = PrefsStatus::NotOpen;
    }
}

bool Prefs::IsOpen() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

PrefsStatus Prefs::Status() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.status;
}

std::filesystem::path Prefs::FilePath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.file;
}

std::filesystem::path Prefs::MovedAsidePath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.movedAside;
}

std::string Prefs::RecoveredBecause() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.recoveredBecause;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    return it != s.cache.end() && it->second.isInt ? it->second.number : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    return it != s.cache.end() && !it->second.isInt ? it->second.text : std::string(defaultValue);
}

bool Prefs::HasKey(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.cache.find(key) != s.cache.end();
}

bool Prefs::SetInt(std::string_view key, int value) {
    Value v;
    v.isInt = true;
    v.number = value;
    return Write(key, std::move(v));
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    // SQLite binds at most 2 GB; such a value could never be saved.
    if (key.size() > INT_MAX || value.size() > INT_MAX) {
        Log::Error("prefs: the value of ", QuoteKey(key), " (", value.size(),
                   " bytes) is too long to store; the previous value is kept");
        return false;
    }
    Value v;
    v.text.assign(value);
    return Write(key, std::move(v));
}

bool Prefs::DeleteKey(std::string_view key) {
    // Runs even for a key missing from the cache: a row skipped at load is deleted too.
    return Write(key, std::nullopt);
}

bool Prefs::DeleteAll() {
    State& s = S();
    Notice notice;
    bool ok;
    {
        std::lock_guard lock(s.mutex);
        if (!s.db) return false;
        if (s.stepHook) s.stepHook("write");
        if (!s.levels.empty()) {
            Undo u;
            u.whole = std::make_unique<Undo::Whole>(Undo::Whole{s.cache, s.pending, s.clearAll});
            s.undo.push_back(std::move(u));
        }
        s.cache.clear();
        s.pending.clear();
        s.clearAll = true;
        ok = Finish(s, notice);
    }
    notice.Send();
    return ok;
}

void Prefs::OnCommitted(std::function<void()> done) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        if (!s.levels.empty()) {
            s.committed.push_back(std::move(done));
            return;
        }
    }
    done();
}

bool Prefs::InTransaction() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return !s.levels.empty();
}

bool Prefs::Checkpoint() {
    State& s = S();
    Notice notice;
    bool ok;
    {
        std::lock_guard lock(s.mutex);
        if (!s.db) return false;
        ok = s.levels.empty() ? Flush(s, notice) : false;
        if (ok && s.ready) {
            int logged = -1, copied = -1;
            int rc = sqlite3_wal_checkpoint_v2(s.db, "main", SQLITE_CHECKPOINT_PASSIVE, &logged,
                                               &copied);
            ok = rc == SQLITE_OK;
            if (!ok) Log::Warning("prefs: checkpoint of ", s.file, ": ", sqlite3_errmsg(s.db));
            // Here a stall is harmless: begin the log again now rather than in the next write.
            if (ok && logged > 0 && copied == logged) Checkpointer::BeginTheLogAgain(s.db);
        }
    }
    notice.Send();
    return ok;
}

uint64_t Prefs::CommitCount() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.commits;
}

bool Prefs::IsSaving() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.saving;
}

std::string Prefs::SaveError() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return s.saveError;
}

void Prefs::SetSaveListener(SaveListener listener) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void Prefs::SetStepHookForTesting(std::function<void(std::string_view)> hook) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.stepHook = std::move(hook);
}

void Prefs::SimulateFullDiskForTesting(bool on) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.simulateFull = on;
}

PrefsTransaction::PrefsTransaction() : exceptions_(std::uncaught_exceptions()) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    generation_ = s.generation;
    s.levels.push_back({s.undo.size(), s.committed.size()});
}

PrefsTransaction::~PrefsTransaction() {
    if (!open_) return;
    // Left by an exception: abandoned.
    if (std::uncaught_exceptions() > exceptions_)
        Rollback();
    else
        Commit();
}

bool PrefsTransaction::Commit() {
    if (!open_) return false;
    open_ = false;
    return EndScope(generation_, true);
}

void PrefsTransaction::Rollback() {
    if (!open_) return;
    open_ = false;
    EndScope(generation_, false);
}

}  // namespace engine
