// The profile store's values: a profile.db made from the input, either as rows of any kind and
// type under the profile's own keys, or as the raw bytes of the file. The store must open it
// (as it is, or kept aside and fresh), the profile must read and change it without crashing,
// every log line stays a line, and the store writes afterwards.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/prefs/prefs.h"
#include "engine/res/res.h"
#include "fuzz/fuzz_checks.h"
#include "game/profile/user_data.h"
#include "game/tables/content_error.h"
#include "game/tables/language_text.h"

namespace fs = std::filesystem;
using game::UserData;

namespace {

const char* kKeys[] = {
    "Gold", "WeaponDebris", "ScopeDebris", "PendantDebris", "UnlockWeapon_0", "UnlockWeapon_3",
    "UnlockScope_1", "UnlockPendant_-1", "RecentWeapon", "RecentScope", "RecentPendant",
    "recentlevel", "recentmode", "GiftProgress", "LottoGiftNum", "FreeLottoGiftNum",
    "IsLottoGift_0", "GiftItemAwardType_4", "GiftItemAwardNum_8", "GiftItemAwardOdds_2",
    "EquipLottoSum_2", "lang_2", "sound", "Shake", "today", "firstGame", "LoginDays",
    "EverydayLevelSum", "FirstLoginGame", "isRemoveADS", "LookRewardADsSum", "LookADsSum",
    "FirstEvent_First_Win"};

struct Input {
    const uint8_t* p;
    size_t left;
    int Byte() { return left ? (--left, *p++) : 0; }
    std::string Bytes(size_t n) {
        n = std::min(n, left);
        std::string s(reinterpret_cast<const char*>(p), n);
        p += n;
        left -= n;
        return s;
    }
};

struct World {
    fs::path root, data, assets;
    World() {
        // In memory where there is such a folder: the store flushes to the disk, and a fuzzer
        // waiting on the disk runs a few inputs a second instead of hundreds.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / ("ss-fuzz-profile-" + std::to_string(getpid()));
        data = root / "data";
        assets = root / "assets";
        fs::create_directories(assets / "Language");
        std::ofstream(assets / "Language" / "English.txt") << "txt_title=Sketch Shot\n";
        engine::Resources::Setup({assets});
        engine::Log::SetStderr(false);
        engine::Log::AddSink([](engine::LogLevel, std::string_view line) {
            if (line.size() > engine::Log::kMaxLineBytes + 64) fuzz::Broken("a huge log line", line);
        });
    }
};

// Rows: [key index or raw key][kind][value type][value], repeated.
void WriteRows(const fs::path& file, Input& in) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL CHECK "
                 "(kind IN ('int', 'string')), value)",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)", -1, &st, nullptr);
    while (in.left > 0) {
        int k = in.Byte();
        std::string key = k < 200 ? kKeys[k % (sizeof kKeys / sizeof *kKeys)] : in.Bytes(in.Byte());
        const char* kind = in.Byte() & 1 ? "string" : "int";
        sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, kind, -1, SQLITE_STATIC);
        int type = in.Byte();
        size_t length = size_t(in.Byte()) | size_t(in.Byte()) << 8;
        std::string value = in.Bytes(length);
        if (type == 254) value.assign(10u << 20, 'L');  // a 10 MB value, now and then
        switch (type == 254 ? 1 : type % 4) {
            case 0: {
                long long n = 0;
                for (char c : value.substr(0, 8)) n = n << 8 | uint8_t(c);
                sqlite3_bind_int64(st, 3, n);
                break;
            }
            case 1:
                sqlite3_bind_text(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
                break;
            case 2:
                sqlite3_bind_blob(st, 3, value.data(), int(value.size()), SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(st, 3);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
}

void UseTheProfile() {
    UserData::AddGold(UserData::GetGold());
    UserData::SubGold(UserData::GetWeaponDebris());
    UserData::AddWeaponDebris(-UserData::GetScopeDebris());
    UserData::GetUnlockWeapon(UserData::GetRecentWeapon());
    UserData::GetUnlockPendant(UserData::GetRecentPendant());
    for (int slot = 0; slot < 9; ++slot)
        UserData::SetGiftItemAward(slot, UserData::GetGiftItemAwardType(slot),
                                   UserData::GetGiftItemAwardNum(slot) + 1,
                                   UserData::GetGiftItemAwardOdds(slot));
    if (UserData::IsPassDay()) {
        game::ProfileCommit rollover;
        UserData::SetFirstGame();
        UserData::AddLoginDays();
        UserData::RefreshEverydayLevelSum();
        UserData::SetToday();
    }
    UserData::SetRecentLevel(UserData::GetRecentLevel() + 1);
    UserData::SetFirstEvent("First_Win");
    UserData::IsOpenSound();
    // The stored language names the file to load: a broken one is refused, briefly.
    try {
        game::ReadLanguageFile("Language/" + UserData::GetLang());
    } catch (const game::ContentError& e) {
        fuzz::CheckMessage(e.Line());
        engine::Log::Error(e.Line(), "; the language ", engine::Excerpt(UserData::GetLang()),
                           " is not used");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    fs::remove_all(world.data);
    fs::create_directories(world.data);
    const fs::path file = world.data / "profile.db";
    Input in{data, size};
    int mode = in.Byte();
    if (mode & 1) {
        // The raw file, and part of the input as its log when asked.
        size_t walAt = (mode & 2) ? in.left / 2 : in.left;
        std::ofstream(file, std::ios::binary) << in.Bytes(walAt);
        if (mode & 2) std::ofstream(world.data / "profile.db-wal", std::ios::binary) << in.Bytes(in.left);
    } else {
        WriteRows(file, in);
    }

    engine::PrefsConfig config;
    config.dataDir = world.data;
    config.backgroundCheckpointPages = 0;
    std::string error;
    engine::PrefsStatus status = engine::Prefs::Setup(config, &error);
    // Whatever the file holds, the game starts: on it, or on a fresh store beside it.
    if (status != engine::PrefsStatus::Ok && status != engine::PrefsStatus::Recovered)
        fuzz::Broken("the store did not open", error);
    UseTheProfile();
    if (!engine::Prefs::IsSaving()) fuzz::Broken("the store does not save", engine::Prefs::SaveError());
    engine::Prefs::Shutdown();
    if (engine::Prefs::Setup(config, &error) != engine::PrefsStatus::Ok)
        fuzz::Broken("the store it left does not open cleanly", error);
    engine::Prefs::Shutdown();
    return 0;
}
