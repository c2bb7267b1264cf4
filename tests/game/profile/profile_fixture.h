#pragma once
// A fresh preference store in a temporary folder, the fixture content tables, and a recorder of
// the reports the profile sends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"
#include "game/tables/content_tables.h"
#include "game/tables/game_clock.h"
#include "game/profile/profile_reports.h"
#include "game/profile/user_data.h"
#include "tests/game/tables/content_fixture.h"

namespace game::testing {

/// Every report as one text line, e.g. "LoginDays 3 level 4".
class RecordingReports : public ProfileReports {
public:
    void ReportLoginDays(int day, int level) override {
        lines.push_back("LoginDays " + std::to_string(day) + " level " + std::to_string(level));
    }
    void ReportEverydayLevelSum(int sum) override {
        lines.push_back("Everyday " + std::to_string(sum));
    }
    void ReportLookRewardADsSum(const std::string& n, const std::string& v) override {
        lines.push_back("LookRewardADsSum " + n + "=" + v);
    }
    void ReportLookADsSum(const std::string& n, const std::string& v) override {
        lines.push_back("LookADsSum " + n + "=" + v);
    }
    void ReportFirstEvent(const std::string& name) override { lines.push_back("First " + name); }
    std::vector<std::string> lines;
};

class ProfileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write();
        ContentTables::Install(ContentTables::ReadAll());
        prefsDir = content.dir / "data";
        OpenPrefs();
        UserData::SetReports(&reports);
    }
    void TearDown() override {
        UserData::SetReports(nullptr);
        engine::Prefs::Shutdown();
        ContentTables::Clear();
        GameClock::UseSystemClock();
    }
    /// Closes and reopens the store, as a new run of the game would.
    void OpenPrefs() {
        std::string error;
        ASSERT_EQ(engine::Prefs::Setup({prefsDir}, &error), engine::PrefsStatus::Ok) << error;
    }

    ContentFixture content;
    std::filesystem::path prefsDir;
    RecordingReports reports;
};

}  // namespace game::testing
