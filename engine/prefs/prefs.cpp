#include "engine/prefs/prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <unordered_map>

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

// Files SQLite keeps beside the database. A leftover WAL or journal next to a fresh database
// would be replayed into it, so they move aside together with a damaged file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

struct Value {
    bool isInt = false;
    int number = 0;
    std::string text;
};

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};

using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

struct State {
    std::mutex mutex;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    Cache cache;
    fs::path file;
    fs::path movedAside;
    PrefsStatus status = PrefsStatus::NotOpen;
};

void Close(State& s);

State& S() {
    // Closed at exit too, so a program that forgets Shutdown still leaves a checkpointed file.
    static struct Owner : State {
        ~Owner() { Close(*this); }
    } state;
    return state;
}

void Close(State& s) {
    for (sqlite3_stmt** st : {&s.upsert, &s.remove, &s.removeAll}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (s.db) sqlite3_close(s.db);  // the last connection checkpoints the WAL into the file
    s.db = nullptr;
    s.cache.clear();
}

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// SQLite text arguments: an empty view may carry a null pointer, which SQLite would bind as NULL.
const char* TextPtr(std::string_view text) {
    return text.empty() ? "" : text.data();
}

enum class Opened { Yes, Damaged, Failed };

// One attempt at opening `s.file`. On Damaged or Failed, `why` says what went wrong and the
// connection is closed again.
class Opener {
public:
    Opener(State& s, bool flushEveryWrite) : s_(s), flush_(flushEveryWrite) {}

    Opened Run(std::string& why) {
        Opened result = Steps(why);
        if (result != Opened::Yes) Close(s_);
        return result;
    }

private:
    Opened Steps(std::string& why) {
        const std::string path = s_.file.string();
        int rc = sqlite3_open_v2(path.c_str(), &s_.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return Fail(why, "cannot open", rc);
        sqlite3_extended_result_codes(s_.db, 1);
        // Another copy of the game holding the write lock for a moment is waited for, not an error.
        sqlite3_busy_timeout(s_.db, 2000);
        if (sqlite3_db_readonly(s_.db, "main") == 1) {
            why = Cat("prefs: ", s_.file, " is read-only");
            return Opened::Failed;
        }

        // Until the file is known to be a sound store of ours nothing may change it: a damaged
        // one moves aside exactly as it was. Closing would otherwise checkpoint (and delete) a
        // WAL that may hold its last commits.
        sqlite3_db_config(s_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // The whole file is checked at every start: a profile is a few pages, so this costs well
        // under a millisecond, and a damaged one is caught before it is written to.
        std::string firstRow;
        rc = Query("PRAGMA integrity_check", firstRow);
        if (rc != SQLITE_OK) return Fail(why, "cannot check", rc);
        if (firstRow != "ok") {
            why = firstRow;
            return Opened::Damaged;
        }
        // A database of someone else's (other tables, or a prefs table of another shape) is
        // kept aside too rather than written into.
        std::string tables, ours;
        rc = Query("SELECT count(*) FROM sqlite_schema WHERE type = 'table'", tables);
        if (rc == SQLITE_OK)
            rc = Query("SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
                       ours);
        if (rc != SQLITE_OK) return Fail(why, "cannot read", rc);
        const bool hasTable = ours == "1";
        if (!hasTable && tables != "0") {
            why = "not a preference store (it has other tables and no prefs table)";
            return Opened::Damaged;
        }
        if (hasTable && (rc = PrepareStatements()) != SQLITE_OK) {
            if ((rc & 0xff) != SQLITE_ERROR) return Fail(why, "cannot prepare statements on", rc);
            why = Cat("not a preference store (", sqlite3_errmsg(s_.db), ")");
            return Opened::Damaged;
        }

        std::string mode;
        rc = Query("PRAGMA journal_mode = WAL", mode);
        if (rc != SQLITE_OK) return Fail(why, "cannot switch to WAL in", rc);
        if (mode != "wal") {
            why = Cat("prefs: ", s_.file, " stays in journal mode '", mode, "', not WAL");
            return Opened::Failed;
        }
        // In WAL mode every commit is appended to the WAL before the call returns, so a killed
        // process never loses a returned write at either level. FULL also flushes the WAL to the
        // disk on each commit, so a returned write survives a power loss too; NORMAL flushes only
        // at checkpoints (about ten times faster, but a power loss may roll back the last
        // commits). Preference writes are rare (a few per level), so FULL is the default.
        rc = sqlite3_exec(s_.db,
                          flush_ ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(why, "cannot set up", rc);
        if (!hasTable) {
            rc = sqlite3_exec(s_.db, kCreateTable, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(why, "cannot create the table in", rc);
            rc = PrepareStatements();
            if (rc != SQLITE_OK) return Fail(why, "cannot prepare statements on", rc);
        }
        sqlite3_db_config(s_.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        rc = Load();
        if (rc != SQLITE_OK) return Fail(why, "cannot read", rc);
        return Opened::Yes;
    }

    // Prepares the writes once, for the life of the connection.
    int PrepareStatements() {
        for (auto [sql, st] : {std::pair{kUpsert, &s_.upsert}, std::pair{kDelete, &s_.remove},
                               std::pair{kDeleteAll, &s_.removeAll}}) {
            int rc = sqlite3_prepare_v3(s_.db, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
            if (rc != SQLITE_OK) return rc;
        }
        return SQLITE_OK;
    }

    // Runs a statement and keeps the first column of its first row.
    int Query(const char* sql, std::string& firstRow) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(s_.db, sql, -1, &st, nullptr);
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
                                  : std::string("(null)");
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
                firstSkipped = std::move(key);
            }
        }
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
        sqlite3_finalize(st);
        if (rc == SQLITE_OK && skipped > 0)
            Log::Warning("prefs: skipped ", skipped, " row(s) of ", s_.file,
                         " whose value does not match its kind (first key '", firstSkipped,
                         "'); they stay in the file until those keys are written");
        return rc;
    }

    Opened Fail(std::string& why, const char* what, int rc) {
        const char* message = s_.db ? sqlite3_errmsg(s_.db) : sqlite3_errstr(rc);
        if (IsDamage(rc)) {
            why = message;
            return Opened::Damaged;
        }
        why = Cat("prefs: ", what, " ", s_.file, ": ", message);
        return Opened::Failed;
    }

    State& s_;
    bool flush_;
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

// Runs one prepared write; on failure logs one line and leaves the cache alone.
// `what` names the change for that line ("write 'coins'").
template <typename What>
bool Commit(State& s, sqlite3_stmt* st, What&& what) {
    int rc = sqlite3_step(st);
    std::string message = rc == SQLITE_DONE ? "" : sqlite3_errmsg(s.db);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    Log::Error("prefs: could not ", what(), " in ", s.file, ": ", message,
               " (the previous value is kept)");
    return false;
}

bool BindKey(State& s, sqlite3_stmt* st, std::string_view key) {
    if (sqlite3_bind_text(st, 1, TextPtr(key),
                          static_cast<int>(std::min<size_t>(key.size(), INT_MAX)),
                          SQLITE_STATIC) == SQLITE_OK)
        return true;
    Log::Error("prefs: key of ", key.size(), " bytes refused by ", s.file, ": ",
               sqlite3_errmsg(s.db));
    sqlite3_clear_bindings(st);
    return false;
}

}  // namespace

PrefsStatus Prefs::Setup(const PrefsConfig& config, std::string* error) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    Close(s);
    s.status = PrefsStatus::NotOpen;
    s.movedAside.clear();
    s.file = config.dataDir / config.fileName;
    if (error) error->clear();

    const fs::path& dir = config.dataDir;
    if (dir.empty()) return FailSetup(s, error, "prefs: no data folder was given");
    if (config.fileName.empty() || fs::path(config.fileName).has_parent_path())
        return FailSetup(s, error,
                         Cat("prefs: the file name '", config.fileName,
                             "' must be a plain name inside the data folder"));
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir))
        return FailSetup(s, error,
                         Cat("prefs: cannot create the data folder ", dir, ": ",
                             ec ? ec.message() : std::string("a file of that name is in the way")));
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        return FailSetup(
            s, error,
            Cat("prefs: the data folder ", dir, " is not writable: ", std::strerror(errno)));

    std::string why;
    Opened opened = Opener(s, config.flushEveryWrite).Run(why);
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
        opened = Opener(s, config.flushEveryWrite).Run(why);
        if (opened == Opened::Damaged)
            why = Cat("prefs: the fresh store ", s.file, " is damaged: ", why);
        if (opened != Opened::Yes) return FailSetup(s, error, why);
        s.status = PrefsStatus::Recovered;
        return s.status;
    }
    if (opened != Opened::Yes) return FailSetup(s, error, why);
    s.status = PrefsStatus::Ok;
    return s.status;
}

void Prefs::Shutdown() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    Close(s);
    s.status = PrefsStatus::NotOpen;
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
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return false;
    auto it = s.cache.find(key);
    // Writing the value already stored changes nothing on disk: skip the commit.
    if (it != s.cache.end() && it->second.isInt && it->second.number == value) return true;
    if (!BindKey(s, s.upsert, key)) return false;
    sqlite3_bind_text(s.upsert, 2, "int", 3, SQLITE_STATIC);
    sqlite3_bind_int(s.upsert, 3, value);
    if (!Commit(s, s.upsert, [&] { return Cat("write '", key, "'"); })) return false;
    Value v;
    v.isInt = true;
    v.number = value;
    if (it != s.cache.end())
        it->second = std::move(v);
    else
        s.cache.emplace(std::string(key), std::move(v));
    return true;
}

bool Prefs::SetString(std::string_view key, std::string_view value) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return false;
    auto it = s.cache.find(key);
    if (it != s.cache.end() && !it->second.isInt && it->second.text == value) return true;
    if (!BindKey(s, s.upsert, key)) return false;
    sqlite3_bind_text(s.upsert, 2, "string", 6, SQLITE_STATIC);
    if (value.size() > INT_MAX ||
        sqlite3_bind_text(s.upsert, 3, TextPtr(value), static_cast<int>(value.size()),
                          SQLITE_STATIC) != SQLITE_OK) {
        Log::Error("prefs: the value of '", key, "' (", value.size(), " bytes) is too long for ",
                   s.file, " (the previous value is kept)");
        sqlite3_clear_bindings(s.upsert);
        return false;
    }
    if (!Commit(s, s.upsert, [&] { return Cat("write '", key, "'"); })) return false;
    if (it != s.cache.end()) {
        it->second.isInt = false;
        it->second.text.assign(value);
    } else {
        Value v;
        v.text.assign(value);
        s.cache.emplace(std::string(key), std::move(v));
    }
    return true;
}

bool Prefs::DeleteKey(std::string_view key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return false;
    // Runs even for a key missing from the cache: a row skipped at load is deleted too.
    if (!BindKey(s, s.remove, key)) return false;
    if (!Commit(s, s.remove, [&] { return Cat("delete '", key, "'"); })) return false;
    auto it = s.cache.find(key);
    if (it != s.cache.end()) s.cache.erase(it);
    return true;
}

bool Prefs::DeleteAll() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.db) return false;
    if (!Commit(s, s.removeAll, [] { return "delete every key"; })) return false;
    s.cache.clear();
    return true;
}

}  // namespace engine
