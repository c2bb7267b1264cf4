#include "engine/prefs/prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefsConfig;
using engine::PrefsStatus;

namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own and returns the rows as
// "a|b\n" lines, or "error: ..." (what someone with the sqlite3 tool would see).
std::string Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        out = std::string("error: ") + sqlite3_errmsg(db);
    } else {
        char* message = nullptr;
        auto collect = [](void* target, int n, char** values, char**) {
            auto& text = *static_cast<std::string*>(target);
            for (int i = 0; i < n; ++i)
                text += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            text += "\n";
            return 0;
        };
        if (sqlite3_exec(db, sql.c_str(), collect, &out, &message) != SQLITE_OK)
            out = std::string("error: ") + message;
        sqlite3_free(message);
    }
    sqlite3_close(db);
    return out;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ss-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        dir_ = root_ / "data";
        file_ = dir_ / "profile.db";
        Log::SetStderr(getenv("SS_PREFS_VERBOSE") != nullptr);
        sink_ = Log::AddSink([this](LogLevel level, std::string_view line) {
            if (level >= LogLevel::Warning) lines_.emplace_back(line);
        });
    }
    void TearDown() override {
        Prefs::Shutdown();
        Log::RemoveSink(sink_);
        Log::SetStderr(true);
        fs::remove_all(root_);
    }

    PrefsStatus Open(std::string* error = nullptr) {
        PrefsConfig config;
        config.dataDir = dir_;
        return Prefs::Setup(config, error);
    }
    void Reopen() {
        Prefs::Shutdown();
        std::string error;
        ASSERT_EQ(Open(&error), PrefsStatus::Ok) << error;
    }

    fs::path root_, dir_, file_;
    std::vector<std::string> lines_;  // warnings and errors logged
    int sink_ = 0;
};

TEST_F(PrefsTest, ValuesRoundTripThroughTheCacheAndTheFile) {
    struct Case {
        std::string key;
        bool isInt;
        int number;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"coins", true, 0, ""},
        {"lowest", true, INT_MIN, ""},
        {"highest", true, INT_MAX, ""},
        {"", true, 7, ""},  // the empty key is a key like any other
        {"name", false, 0, "Ada"},
        {"empty", false, 0, ""},  // an empty string is a value, not an absent key
        {"greeting", false, 0, "Привет, 你好"},
        {"with nul", false, 0, std::string("a\0b", 3)},
        {"long", false, 0, std::string(100000, 'x')},
        // Keys are data, never SQL.
        {"x'); DROP TABLE prefs; --", false, 0, "still here"},
    };
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    for (const Case& c : cases)
        ASSERT_TRUE(c.isInt ? Prefs::SetInt(c.key, c.number) : Prefs::SetString(c.key, c.text))
            << c.key;

    for (int pass = 0; pass < 2; ++pass) {  // from the cache, then from the file
        for (const Case& c : cases) {
            SCOPED_TRACE((pass ? "reopened: " : "cached: ") + c.key);
            EXPECT_TRUE(Prefs::HasKey(c.key));
            if (c.isInt)
                EXPECT_EQ(Prefs::GetInt(c.key, -42), c.number);
            else
                EXPECT_EQ(Prefs::GetString(c.key, "default"), c.text);
        }
        Reopen();
    }

    // The table reads plainly with any SQLite client: ints as integers, strings as text.
    EXPECT_EQ(Sql(file_,
                  "SELECT kind, typeof(value), value FROM prefs WHERE key IN ('coins', 'name') "
                  "ORDER BY key"),
              "int|integer|0\nstring|text|Ada\n");
    EXPECT_EQ(Sql(file_, "PRAGMA journal_mode"), "wal\n");
    EXPECT_EQ(Sql(file_, "SELECT count(*) FROM prefs"), std::to_string(cases.size()) + "\n");
    EXPECT_TRUE(lines_.empty()) << lines_.front();
}

TEST_F(PrefsTest, AbsentKeysAndOtherKindsReadTheDefault) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_TRUE(Prefs::SetInt("level", 3));
    ASSERT_TRUE(Prefs::SetString("city", "Paris"));

    EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
    EXPECT_EQ(Prefs::GetString("missing", "none"), "none");
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_EQ(Prefs::GetString("level", "none"), "none");
    EXPECT_EQ(Prefs::GetInt("city", 9), 9);

    // Writing the other kind replaces the value and its kind, in memory and on disk.
    ASSERT_TRUE(Prefs::SetString("level", "three"));
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level", -1), -1);
    EXPECT_EQ(Prefs::GetString("level"), "three");
}

TEST_F(PrefsTest, DeletesAreCommitted) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    for (const char* key : {"a", "b", "c"}) ASSERT_TRUE(Prefs::SetInt(key, 1));

    EXPECT_TRUE(Prefs::DeleteKey("a"));
    EXPECT_TRUE(Prefs::DeleteKey("never set"));  // absent afterwards: done
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 1);

    EXPECT_TRUE(Prefs::DeleteAll());
    EXPECT_FALSE(Prefs::HasKey("b"));
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_EQ(Sql(file_, "SELECT count(*) FROM prefs"), "0\n");
    EXPECT_TRUE(Prefs::SetInt("b", 2));  // still writable after a delete of everything
}

TEST_F(PrefsTest, CallsWhenNotOpenReturnDefaultsAndFalse) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_TRUE(Prefs::SetInt("coins", 5));
    Prefs::Shutdown();

    EXPECT_FALSE(Prefs::IsOpen());
    EXPECT_EQ(Prefs::Status(), PrefsStatus::NotOpen);
    EXPECT_EQ(Prefs::GetInt("coins", -1), -1);
    EXPECT_EQ(Prefs::GetString("coins", "d"), "d");
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_FALSE(Prefs::SetInt("coins", 6));
    EXPECT_FALSE(Prefs::SetString("name", "x"));
    EXPECT_FALSE(Prefs::DeleteKey("coins"));
    EXPECT_FALSE(Prefs::DeleteAll());

    Reopen();  // nothing was written while closed
    EXPECT_EQ(Prefs::GetInt("coins"), 5);
}

// A real store of several pages (3 KB strings), closed so that everything is in the main file.
std::string MakeFullStore(const fs::path& dir) {
    PrefsConfig config;
    config.dataDir = dir;
    EXPECT_EQ(Prefs::Setup(config), PrefsStatus::Ok);
    for (int i = 0; i < 40; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(3000, 'a' + i % 26));
    Prefs::Shutdown();
    return ReadFile(dir / "profile.db");
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreOpens) {
    fs::create_directories(dir_);
    const std::string full = MakeFullStore(dir_);
    ASSERT_GT(full.size(), 16384u);
    std::mt19937 rng(7);
    std::string garbage(8192, '\0');
    for (char& ch : garbage) ch = static_cast<char>(rng());

    auto withByte = [&](size_t at, char value) {
        std::string bytes = full;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::string wal;  // a -wal file beside it, when not empty
    } cases[] = {
        // Header bytes that SQLite only complains about when it reads or writes.
        {"schema format number", withByte(47, 9), ""},
        {"write version byte (opens, refuses every write)", withByte(18, 3), ""},
        {"read version byte", withByte(19, 3), ""},
        {"garbage bytes", garbage, "old wal"},
        {"database cut in half", full.substr(0, full.size() / 2), ""},
        {"database cut inside its header", full.substr(0, 60), ""},
        {"database cut after its first page", full.substr(0, 4096), ""},
    };
    // Cases run within a second or two: equal dated names must get distinct suffixes.
    std::vector<std::pair<fs::path, std::string>> asides;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file_, c.bytes);
        if (!c.wal.empty()) WriteFile(file_.string() + "-wal", c.wal);
        lines_.clear();

        ASSERT_EQ(Open(), PrefsStatus::Recovered);
        fs::path aside = Prefs::MovedAsidePath();
        EXPECT_TRUE(std::regex_match(aside.filename().string(),
                                     std::regex(R"(profile\.db\.damaged-\d{8}-\d{6}(-\d+)?)")))
            << aside;
        EXPECT_EQ(aside.parent_path(), dir_);
        EXPECT_EQ(ReadFile(aside), c.bytes);
        if (!c.wal.empty()) {
            EXPECT_EQ(ReadFile(aside.string() + "-wal"), c.wal);
        }
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_NE(lines_[0].find(file_.string()), std::string::npos) << lines_[0];
        EXPECT_NE(lines_[0].find(aside.string()), std::string::npos) << lines_[0];

        EXPECT_FALSE(Prefs::HasKey("key0"));
        EXPECT_TRUE(Prefs::SetInt("fresh", 1));
        Reopen();
        EXPECT_EQ(Prefs::GetInt("fresh"), 1);
        Prefs::Shutdown();
        asides.emplace_back(aside, c.bytes);
    }
    for (const auto& [path, bytes] : asides)
        EXPECT_EQ(ReadFile(path), bytes) << path << " was overwritten";
}

TEST_F(PrefsTest, DatabaseOfAnotherProgramIsKeptAsideUnchanged) {
    const char* cases[] = {
        "CREATE TABLE prefs (name TEXT, score INTEGER); INSERT INTO prefs VALUES ('x', 1)",
        "CREATE TABLE scores (name TEXT, score INTEGER); INSERT INTO scores VALUES ('x', 1)",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        Prefs::Shutdown();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ASSERT_EQ(Sql(file_, sql), "");
        const std::string before = ReadFile(file_);

        ASSERT_EQ(Open(), PrefsStatus::Recovered);
        EXPECT_EQ(ReadFile(Prefs::MovedAsidePath()), before);
        EXPECT_TRUE(Prefs::SetInt("coins", 1));
    }
}

TEST_F(PrefsTest, RowsEditedIntoTheWrongShapeAreSkippedAndKept) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_TRUE(Prefs::SetInt("good", 3));
    Prefs::Shutdown();
    ASSERT_EQ(
        Sql(file_,
            "INSERT INTO prefs VALUES ('words', 'int', 'ten'), ('huge', 'int', 1099511627776)"),
        "");

    ASSERT_EQ(Open(), PrefsStatus::Ok);
    EXPECT_EQ(Prefs::GetInt("good"), 3);
    EXPECT_FALSE(Prefs::HasKey("words"));
    EXPECT_EQ(Prefs::GetInt("huge", -1), -1);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("skipped 2 row(s)"), std::string::npos) << lines_[0];
    EXPECT_EQ(Sql(file_, "SELECT count(*) FROM prefs"), "3\n");
    EXPECT_TRUE(Prefs::SetInt("words", 10));  // writing the key replaces the row
    Reopen();
    EXPECT_EQ(Prefs::GetInt("words"), 10);
}

TEST_F(PrefsTest, UnwritableFolderIsAClearError) {
    // Tests may run as root, which ignores permission bits: a regular file in the way stops
    // even root.
    fs::create_directories(root_);
    WriteFile(root_ / "afile", "not a folder");
    fs::create_directories(root_ / "dbfolder" / "profile.db");
    // A folder path that SQLite cannot open a file in (its limit is 512 bytes with "-journal").
    fs::path deep = root_;
    while (deep.string().size() < 520) deep /= std::string(100, 'd');
    struct Case {
        fs::path dataDir;
        std::string named;  // what the message must name: the cause and what to do
    } cases[] = {
        {root_ / "afile" / "sub", (root_ / "afile" / "sub").string()},
        {root_ / "afile", (root_ / "afile").string()},
        {root_ / "dbfolder",
         (root_ / "dbfolder" / "profile.db").string() + "\" is a folder, where the profile file "
                                                        "should be; move that folder away"},
        {deep, "bytes long; the database cannot open files whose path is longer than 504 bytes: "
               "choose a data folder with a shorter path"},
        {"", "no data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir);
        lines_.clear();
        PrefsConfig config;
        config.dataDir = c.dataDir;
        std::string error;
        EXPECT_EQ(Prefs::Setup(config, &error), PrefsStatus::Unwritable);
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
        ASSERT_EQ(lines_.size(), 1u);
        EXPECT_EQ(lines_[0], error);
        EXPECT_FALSE(Prefs::IsOpen());
        EXPECT_EQ(Prefs::GetInt("coins", 4), 4);
        EXPECT_FALSE(Prefs::SetInt("coins", 5));
    }
    EXPECT_EQ(ReadFile(root_ / "afile"), "not a folder");
}

// Caps the size of any file this process writes to, as a full disk would. Writes past the cap
// fail (EFBIG) instead of raising SIGXFSZ.
class FileSizeCap {
public:
    explicit FileSizeCap(rlim_t bytes) {
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit cap = old_;
        cap.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &cap);
    }
    ~FileSizeCap() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

TEST_F(PrefsTest, FailedCommitKeepsTheChangeInMemoryTellsOnceAndSavesWhenThereIsRoom) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_TRUE(Prefs::SetInt("coins", 5));
    ASSERT_TRUE(Prefs::SetString("name", "old"));
    ASSERT_TRUE(Prefs::SetInt("gone", 1));
    std::vector<std::pair<bool, std::string>> heard;
    Prefs::SetSaveListener([&](bool saving, const std::string& why) { heard.emplace_back(saving, why); });
    Reopen();  // the WAL starts empty: any write must grow a file
    {
        FileSizeCap full(fs::file_size(file_.string() + "-wal"));
        struct Case {
            const char* what;
            bool (*write)();
        } cases[] = {
            {"SetInt", [] { return Prefs::SetInt("coins", 6); }},
            {"SetString", [] { return Prefs::SetString("name", std::string(3000, 'n')); }},
            {"new key", [] { return Prefs::SetInt("gems", 1); }},
            {"DeleteKey", [] { return Prefs::DeleteKey("gone"); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_FALSE(c.write());
            EXPECT_FALSE(Prefs::IsSaving());
        }
        // The game plays on with what it did; the file still holds the old values only.
        EXPECT_EQ(Prefs::GetInt("coins"), 6);
        EXPECT_EQ(Prefs::GetString("name"), std::string(3000, 'n'));
        EXPECT_EQ(Prefs::GetInt("gems"), 1);
        EXPECT_FALSE(Prefs::HasKey("gone"));
        EXPECT_EQ(Sql(file_, "SELECT key, value FROM prefs ORDER BY key"), "coins|5\ngone|1\nname|old\n");
        ASSERT_EQ(lines_.size(), 1u);  // one line for the whole outage, not one per write
        EXPECT_NE(lines_[0].find(file_.string()), std::string::npos) << lines_[0];
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_FALSE(heard[0].first);
        EXPECT_FALSE(heard[0].second.empty());
        EXPECT_FALSE(Prefs::Checkpoint());
    }
    // Once there is room again the next write saves everything kept, in the same commit.
    EXPECT_TRUE(Prefs::SetInt("coins", 7));
    EXPECT_TRUE(Prefs::IsSaving());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].first);
    Prefs::SetSaveListener(nullptr);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_EQ(Prefs::GetString("name"), std::string(3000, 'n'));
    EXPECT_EQ(Prefs::GetInt("gems"), 1);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(Sql(file_, "PRAGMA integrity_check"), "ok\n");
}

TEST_F(PrefsTest, FullDiskAtTheFirstStartOpensNotSavingAndSavesEverythingWhenThereIsRoom) {
    std::vector<bool> heard;
    Prefs::SetSaveListener([&](bool saving, const std::string&) { heard.push_back(saving); });
    {
        FileSizeCap full(0);  // the file may be created; not one byte of it written
        std::string error;
        ASSERT_EQ(Open(&error), PrefsStatus::Ok) << error;
        EXPECT_FALSE(Prefs::IsSaving());
        EXPECT_FALSE(Prefs::SaveError().empty());
        {
            engine::PrefsTransaction firstStart;
            for (int slot = 0; slot < 36; ++slot) Prefs::SetInt("slot_" + std::to_string(slot), slot);
            Prefs::SetString("lang_2", "French");
            EXPECT_FALSE(firstStart.Commit());
        }
        EXPECT_FALSE(Prefs::SetInt("FirstLoginGame", 2));
        EXPECT_EQ(Prefs::GetString("lang_2"), "French");  // play goes on
        EXPECT_EQ(lines_.size(), 1u);                     // told once, not once per write
    }
    EXPECT_TRUE(Prefs::Checkpoint());  // room again: everything kept is saved
    EXPECT_TRUE(Prefs::IsSaving());
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
    Prefs::SetSaveListener(nullptr);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("slot_35"), 35);
    EXPECT_EQ(Prefs::GetString("lang_2"), "French");
    EXPECT_EQ(Prefs::GetInt("FirstLoginGame"), 2);
    EXPECT_EQ(Sql(file_, "PRAGMA journal_mode"), "wal\n");
}

TEST_F(PrefsTest, TheLogReachesTheFileAtACheckpointOrInTheBackgroundOnceQuiet) {
    struct Case {
        const char* how;
        int backgroundPages;
        void (*then)();
    } cases[] = {
        {"Checkpoint()", 0, [] { EXPECT_TRUE(Prefs::Checkpoint()); }},
        {"in the background", 4, [] { usleep(800 * 1000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(dir_);
        PrefsConfig config;
        config.dataDir = dir_;
        config.backgroundCheckpointPages = c.backgroundPages;
        ASSERT_EQ(Prefs::Setup(config), PrefsStatus::Ok);
        const size_t before = fs::file_size(file_);
        for (int i = 0; i < 20; ++i)
            ASSERT_TRUE(Prefs::SetString("key" + std::to_string(i), std::string(3000, 'x')));
        // Commits go to the log only: the database file itself is untouched...
        EXPECT_EQ(fs::file_size(file_), before);
        c.then();
        // ...until the log is copied into it.
        EXPECT_GT(fs::file_size(file_), before + 20 * 3000);
        Prefs::Shutdown();
    }
}

TEST_F(PrefsTest, LogLinesQuoteAShortPrefixOfAHugeKey) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    Prefs::Shutdown();
    const std::string huge(10 << 20, 'k');
    ASSERT_EQ(Sql(file_, "INSERT INTO prefs VALUES ('" + huge + "', 'int', 'not a number')"), "");
    lines_.clear();
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_LT(lines_[0].size(), 400u);
    EXPECT_NE(lines_[0].find("kkkk...' (10485760 bytes)"), std::string::npos) << lines_[0];
}

// --- Transactions ----------------------------------------------------------------------------

TEST_F(PrefsTest, ATransactionReachesTheFileInOneCommitWhenTheOutermostScopeEnds) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_TRUE(Prefs::SetInt("gold", 100));
    std::vector<std::string> reports;
    {
        engine::PrefsTransaction buy;
        EXPECT_TRUE(Prefs::InTransaction());
        EXPECT_TRUE(Prefs::SetInt("gold", 40));
        Prefs::OnCommitted([&] { reports.push_back("bought"); });
        {
            engine::PrefsTransaction inner;  // joins the outer one
            EXPECT_TRUE(Prefs::SetInt("weapon_3", 1));
            EXPECT_TRUE(inner.Commit());
        }
        // Reads see the changes at once; the file sees none of them yet.
        EXPECT_EQ(Prefs::GetInt("gold"), 40);
        EXPECT_EQ(Sql(file_, "SELECT key, value FROM prefs ORDER BY key"), "gold|100\n");
        EXPECT_TRUE(reports.empty());
    }
    EXPECT_FALSE(Prefs::InTransaction());
    EXPECT_EQ(Sql(file_, "SELECT key, value FROM prefs ORDER BY key"), "gold|40\nweapon_3|1\n");
    EXPECT_EQ(reports, std::vector<std::string>{"bought"});
    Prefs::OnCommitted([&] { reports.push_back("at once"); });  // no scope open: runs now
    EXPECT_EQ(reports.size(), 2u);
    {
        engine::PrefsTransaction refill;
        for (int slot = 0; slot < 36; ++slot) Prefs::SetInt("slot_" + std::to_string(slot), slot);
        EXPECT_TRUE(refill.Commit());
    }
    EXPECT_EQ(Sql(file_, "SELECT count(*) FROM prefs"), "38\n");
}

TEST_F(PrefsTest, AnAbandonedScopeUndoesItsChangesAndWritesNothing) {
    ASSERT_EQ(Open(), PrefsStatus::Ok);
    ASSERT_TRUE(Prefs::SetInt("gold", 100));
    ASSERT_TRUE(Prefs::SetString("name", "Ada"));
    const std::string before = Sql(file_, "SELECT key, kind, value FROM prefs ORDER BY key");
    auto expectBefore = [&] {
        EXPECT_EQ(Prefs::GetInt("gold"), 100);
        EXPECT_EQ(Prefs::GetString("name"), "Ada");
        EXPECT_FALSE(Prefs::HasKey("new"));
        EXPECT_EQ(Sql(file_, "SELECT key, kind, value FROM prefs ORDER BY key"), before);
    };
    struct Case {
        const char* name;
        void (*change)();
    } cases[] = {
        {"set, new key, other kind", [] {
             Prefs::SetInt("gold", 1);
             Prefs::SetInt("new", 2);
             Prefs::SetInt("name", 3);
         }},
        {"delete", [] { Prefs::DeleteKey("gold"); }},
        {"delete everything, then write", [] {
             Prefs::DeleteAll();
             Prefs::SetInt("new", 1);
         }},
        {"the same key many times", [] {
             for (int i = 0; i < 10; ++i) Prefs::SetInt("gold", i);
         }},
    };
    bool reported = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            engine::PrefsTransaction t;
            c.change();
            Prefs::OnCommitted([&] { reported = true; });
            t.Rollback();
        }
        expectBefore();
        try {
            engine::PrefsTransaction t;
            c.change();
            throw std::runtime_error("left by an exception");
        } catch (const std::runtime_error&) {
        }
        expectBefore();
    }
    EXPECT_FALSE(reported);
    // An inner rollback undoes only the inner scope's changes.
    {
        engine::PrefsTransaction outer;
        Prefs::SetInt("gold", 90);
        {
            engine::PrefsTransaction inner;
            Prefs::SetInt("gold", 10);
            Prefs::SetInt("new", 1);
            Prefs::OnCommitted([&] { reported = true; });
            inner.Rollback();
        }
        EXPECT_EQ(Prefs::GetInt("gold"), 90);
        EXPECT_FALSE(Prefs::HasKey("new"));
    }
    EXPECT_FALSE(reported);
    EXPECT_EQ(Sql(file_, "SELECT value FROM prefs WHERE key = 'gold'"), "90\n");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("gold"), 90);
    EXPECT_EQ(Prefs::GetString("name"), "Ada");
}

// --- Kill test -------------------------------------------------------------------------------
// A child writes "counter" = 1, 2, 3, ... and "text" = a 3 KB string made from the same number,
// alternately, and reports the number of each write that returned. Write w sets the counter to
// (w + 1) / 2 (odd w) or the text to w / 2 (even w), so a store reads back as a write count.

std::string Payload(int n) {
    std::string text = std::to_string(n) + ":";
    while (text.size() < 3000) text += static_cast<char>('a' + (n + text.size()) % 26);
    return text;
}

// The number of writes the store holds, or -1 when counter and text do not fit together.
int WritesInStore() {
    int counter = Prefs::GetInt("counter", 0);
    std::string text = Prefs::GetString("text", "0:");
    int textNumber = std::atoi(text.c_str());
    if (textNumber > 0 && text != Payload(textNumber)) return -1;
    if (textNumber == counter) return 2 * counter;
    if (textNumber == counter - 1) return 2 * counter - 1;
    return -1;
}

[[noreturn]] void RunWriter(const fs::path& dir, int reportFd) {
    PrefsConfig config;
    config.dataDir = dir;
    if (Prefs::Setup(config) != PrefsStatus::Ok) _exit(2);
    int w = WritesInStore();
    if (w < 0) _exit(3);
    for (;;) {
        ++w;
        bool ok = w % 2 ? Prefs::SetInt("counter", (w + 1) / 2)
                        : Prefs::SetString("text", Payload(w / 2));
        if (!ok) _exit(4);
        if (write(reportFd, &w, sizeof w) != sizeof w) _exit(5);
    }
}

// Reads reports until `count` more have arrived (or the pipe closes); returns the last one.
int ReadReports(int fd, int count, int last, bool untilEnd) {
    for (int got = 0; untilEnd || got < count;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) break;
        int w = 0;
        if (read(fd, &w, sizeof w) != sizeof w) break;
        last = w;
        ++got;
    }
    return last;
}

TEST_F(PrefsTest, KilledWriterKeepsEveryReturnedWrite) {
    std::mt19937 rng(20261223);  // fixed seed: the same kill moments on every run
    int stored = 0;              // writes the store held after the last round
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir_, fds[1]);
        }
        close(fds[1]);
        // Some rounds kill during start-up (the first one while the file is being created),
        // the others after a random number of writes and a random fraction of the next one.
        int reportsBeforeKill = round % 5 == 0 ? 0 : std::uniform_int_distribution(1, 24)(rng);
        int delayUs = std::uniform_int_distribution(0, 1500)(rng);
        int reported = ReadReports(fds[0], reportsBeforeKill, stored, false);
        usleep(delayUs);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        reported = ReadReports(fds[0], 0, reported, true);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "writer stopped by itself, code " << WEXITSTATUS(status);

        if (fs::exists(file_)) {
            ASSERT_EQ(Sql(file_, "PRAGMA integrity_check"), "ok\n");
        }
        ASSERT_EQ(Open(), PrefsStatus::Ok);
        int held = WritesInStore();
        // Every returned write is there; the one in flight may have committed just before the kill.
        EXPECT_TRUE(held == reported || held == reported + 1)
            << "held " << held << ", reported " << reported;
        ASSERT_GE(held, stored);
        stored = held;
        Prefs::Shutdown();
    }
    EXPECT_GT(stored, 100);  // the rounds did real work
}

}  // namespace
