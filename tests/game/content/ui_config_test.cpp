/*
 * Checks what a start-up leaves behind in the profile, in UI_Config's shared values and on the
 * panels, for good and for broken content. Launch() reads the content and prepares the profile,
 * while the day rollover waits for the first frame or for the app's return from a pause. Launching
 * again on the same profile plays the next start of the app. Broken content has to stop the
 * start-up before it touches the profile, which the parameterised test checks for each kind of
 * error. The clock, the screen and the system language are set by the tests, so the expected
 * numbers are exact.
 */
#include "game/content/ui_config.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ui/ui_manager.h"
#include "tests/fixtures/log_capture.h"
#include "tests/fixtures/startup_fixture.h"

namespace game {
namespace {

using engine::Prefs;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartUpTest : public testing::StartUpFixture {};

TEST_F(StartUpTest, FirstStartChoosesTheLanguageFillsTheGiftSlotsAndCountsTheDay) {
    SetDevice("Chinese");  // the lang_2 of the ChineseSimplified row
    EXPECT_FLOAT_EQ(UI_Config::screenVar, 0.5f) << "before start-up";
    StartUpResult r = Launch();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(Config().IsLoadedDone());
    // 1080 / 1920 is 0.5625, which leaves 0.1625.
    EXPECT_NEAR(UI_Config::screenVar, 1080.0f / 1920.0f - 0.4f, 1e-6);
    EXPECT_FALSE(engine::Device::screenSleepEnabled());
    EXPECT_EQ(UserData::GetLang(), "ChineseSimplified");
    EXPECT_EQ(Config().GetTxt("txt_play"), "开始");
    EXPECT_EQ(UserData::GetFirstLoginGame(), 2);
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_TRUE(Prefs::HasKey("GiftItemAwardType_" + std::to_string(slot)));
    ASSERT_EQ(Config().clueDic.size(), 4u);
    EXPECT_EQ(Config().clueDic[0].front()->id, 1);

    // The first frame runs the day rollover: the first launch is a new day.
    EXPECT_FALSE(Prefs::HasKey("today"));
    Frames(1);
    EXPECT_EQ(UserData::GetFirstGame(), 1);
    EXPECT_EQ(UserData::GetLoginDays(), 1);
    EXPECT_EQ(Prefs::GetString("today"), "2024-03-07");
    EXPECT_THAT(reports.lines, IsEmpty());  // no day count on the first day
}

// A stored 0 means a new player, who gets both the language choice and the gifts; 1 gets only the
// language choice, and 2 gets neither. Each of them ends at 2, so the next start repeats nothing.
TEST_F(StartUpTest, StoredFirstLoginGameDecidesLanguageChoiceAndGiftRefill) {
    struct Case {
        int stored;
        bool choosesLanguage, refillsGifts;
    } cases[] = {{0, true, true}, {1, true, false}, {2, false, false}};
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        // For 0 the key is left out, as in a profile that has never been used.
        if (c.stored != 0) UserData::SetFirstLoginGame(c.stored);
        // Stored beforehand so that the two outcomes differ: "Chinese" proves that a choice was
        // made, "English" that it was not.
        UserData::SetLang("English");
        SetDevice("ChineseTraditional");  // selects the row whose lang is "Chinese"
        ASSERT_TRUE(Launch().ok);
        EXPECT_EQ(UserData::GetLang(), c.choosesLanguage ? "Chinese" : "English") << c.stored;
        EXPECT_EQ(Prefs::HasKey("GiftItemAwardType_0"), c.refillsGifts) << c.stored;
        EXPECT_EQ(UserData::GetFirstLoginGame(), 2) << c.stored;
    }
}

TEST_F(StartUpTest, DeleteAllMakesEveryStartAFirstStart) {
    ASSERT_TRUE(Launch().ok);
    // Gold and the won mark are changed from their starting values so that the erase can be seen.
    UserData::SetGold(5);
    UserData::SetIsLottoGift(3, 1);
    SetDevice("ChineseSimplified");
    StaticData::deleteall = 1;
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_TRUE(Launch().ok);
        EXPECT_EQ(UserData::GetGold(), 1000);
        EXPECT_FALSE(UserData::IsLottoGift(3));
        EXPECT_EQ(UserData::GetLang(), "ChineseSimplified");
        EXPECT_TRUE(Prefs::HasKey("GiftItemAwardType_8"));
        // Spoils the gold again, so the second round passes only if that launch erases the profile
        // too.
        UserData::SetGold(5);
    }
}

// The third case gives 300 / 1000 − 0.4 = −0.1, which is raised to 0.
TEST_F(StartUpTest, ScreenFactorIsWidthOverHeightLessPointFourAndNeverBelowZero) {
    struct Case {
        int width, height;
        float factor;
    } cases[] = {{1080, 1920, 0.1625f}, {1920, 1080, 1920.0f / 1080 - 0.4f}, {300, 1000, 0}};
    for (const Case& c : cases) {
        SetDevice("English", c.width, c.height);
        ASSERT_TRUE(Launch().ok);
        EXPECT_NEAR(UI_Config::screenVar, c.factor, 1e-6) << c.width << "x" << c.height;
    }
}

TEST_F(StartUpTest, DayRolloverRunsOncePerDayHoweverOftenTheAppResumes) {
    UserData::SetRecentLevel(1);  // a level played before the first rollover: counted, not reported
    ASSERT_TRUE(Launch().ok);
    Frames(2);
    // The first frame has already counted this day, so further returns from the background must
    // change nothing.
    for (int i = 0; i < 3; ++i) {
        scene().SendApplicationPause(true);
        scene().SendApplicationPause(false);
    }
    EXPECT_EQ(UserData::GetFirstGame(), 1);
    EXPECT_EQ(UserData::GetLoginDays(), 1);

    UserData::SetRecentLevel(2);
    UserData::SetRecentLevel(3);
    // One second before midnight is still the same day.
    GameClock::SetNow({2024, 3, 7, 23, 59, 59});
    scene().SendApplicationPause(false);
    EXPECT_EQ(UserData::GetFirstGame(), 1);

    GameClock::SetNow({2024, 3, 8, 0, 0, 1});  // just after midnight
    scene().SendApplicationPause(true);
    EXPECT_EQ(UserData::GetFirstGame(), 1) << "going to the background does nothing";
    scene().SendApplicationPause(false);
    // The second return on the new day checks that the rollover has stored the date and does not
    // count twice.
    scene().SendApplicationPause(false);
    EXPECT_EQ(UserData::GetFirstGame(), 2);
    EXPECT_EQ(UserData::GetLoginDays(), 2);
    EXPECT_EQ(Prefs::GetString("today"), "2024-03-08");
    EXPECT_EQ(UserData::GetEverydayLevelSum(), 0);
    // The count includes level 1 from before the first rollover, so levels 1, 2 and 3 make three;
    // the rollover reports the sum and then sets it back to 0.
    EXPECT_THAT(reports.lines, ElementsAre("Everyday 3"));

    // A new launch on the same day counts nothing more.
    ASSERT_TRUE(Launch().ok);
    Frames(1);
    EXPECT_EQ(UserData::GetLoginDays(), 2);
}

TEST_F(StartUpTest, LoginDayMilestonesFollowTheRolloversOfSuccessiveDays) {
    UserData::SetRecentLevel(9);
    ASSERT_TRUE(Launch().ok);
    // Eight dates, 7 to 14 March, give eight login days. The milestones fall on the 9th, 11th and
    // 13th. No frame runs here; each return from the background does the rollover by itself.
    for (int day = 7; day <= 14; ++day) {
        GameClock::SetNow({2024, 3, day, 12, 0, 0});
        scene().SendApplicationPause(false);
    }
    EXPECT_EQ(UserData::GetLoginDays(), 8);
    std::vector<std::string> milestones;
    // Keeps only the milestone lines, as the rollovers also report the daily level count.
    for (const auto& line : reports.lines)
        if (line.rfind("LoginDays", 0) == 0) milestones.push_back(line);
    EXPECT_THAT(milestones,
                ElementsAre("LoginDays 3 level 9", "LoginDays 5 level 9", "LoginDays 7 level 9"));
}

// Records the frame in which its panel was last enabled; −1 means that it never was.
class PanelProbe : public engine::Component {
public:
    void OnEnable() override { openedAtFrame = int(engine::Time::frameCount()); }
    int openedAtFrame = -1;
};

TEST_F(StartUpTest, PanelManagerOpensTheLoadingPanelOnlyOnceTheFlagIsUp) {
    PanelProbe* probe = nullptr;
    // Used for both launches. Each run points `probe` at the new panel, so the last check does not
    // read the one from the first launch.
    auto build = [&](engine::GameObject* r) {
        auto* manager =
            engine::GameObject::CreateUI("UIManager", r->transform())->AddComponent<UIManager>();
        // One more than the loading panel's index is just enough for its own entry.
        manager->Uis.resize(Index(UIID::UI_Loading) + 1);
        auto* loading = engine::GameObject::CreateUI("UI_Loading", r->transform(), false);
        probe = loading->AddComponent<PanelProbe>();
        manager->Uis[Index(UIID::UI_Loading)] = loading;
    };
    ASSERT_TRUE(Launch(build).ok);
    // The launch alone opens nothing; the manager does so in a later frame.
    EXPECT_EQ(probe->openedAtFrame, -1);
    Frames(3);
    EXPECT_GE(probe->openedAtFrame, 1);
    EXPECT_EQ(UIManager::Instance->curUIID, UIID::UI_Loading);

    // Bad content: the flag never rises and the panel never opens.
    content.files["Config/LevelConfig.json"] = "{";
    content.Write();
    EXPECT_FALSE(Launch(build).ok);
    Frames(3);
    EXPECT_EQ(probe->openedAtFrame, -1);
}

// One broken file: `text` replaces the content of `file`, `id` is the expected kind of error and
// `mentions` a part of its message. The label also serves as the test's name.
struct BadContent {
    std::string label, file, text;
    ContentErrorId id;
    std::string mentions;
    // GoogleTest finds this by argument lookup and prints the label instead of the raw fields,
    // some of which hold bytes that are not valid text.
    friend void PrintTo(const BadContent& b, std::ostream* os) { *os << b.label; }
};

class StartUpBadContentTest : public testing::StartUpFixture,
                              public ::testing::WithParamInterface<BadContent> {};

TEST_P(StartUpBadContentTest, StopsBeforeTheFlagWithOneLineAndTouchesNoProfileKey) {
    const BadContent& c = GetParam();
    content.files[c.file] = c.text;
    content.Write();
    // The erase is requested and some gold is stored. If the start-up got as far as erasing before
    // it noticed the bad content, the 77 would be gone.
    StaticData::deleteall = 1;  // not even the erase may run
    UserData::SetGold(77);
    // The capture runs from before the launch until after two frames, so it also catches an error
    // that is logged again later.
    fixtures::LogCapture log(engine::LogLevel::Error);
    StartUpResult r = Launch();
    // These frames would run the day rollover if the start-up had succeeded; the keys "today",
    // "firstGame" and "LoginDays" must still be absent afterwards.
    Frames(2);
    log.Stop();
    const std::vector<std::string> logged = log.Lines();

    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(Config().IsLoadedDone());
    ASSERT_TRUE(r.contentError);
    EXPECT_EQ(*r.contentError, c.id) << r.error;
    EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
    // The returned error is logged exactly once and in the same words, with no other error beside
    // it.
    EXPECT_THAT(logged, ElementsAre(r.error));
    EXPECT_EQ(UserData::GetGold(), 77);
    for (const char* key :
         {"FirstLoginGame", "lang_2", "GiftItemAwardType_0", "today", "firstGame", "LoginDays"})
        EXPECT_FALSE(Prefs::HasKey(key)) << key;
}

// Positions count from 1. In the first case the closing brace is the 13th character, and in the
// UTF-8 case the eleven letters of the key and the "=" put the bad byte at column 13 as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpBadContentTest,
    ::testing::Values(
        BadContent{"table does not parse", "Config/TargetConfig.json", "{\"targets\":[}",
                   ContentErrorId::NotJson, "TargetConfig.json:1:13: not valid JSON"},
        BadContent{
            "wrongly typed field", "Config/LevelConfig.json",
            R"({"levels":[{"mode":1,"level":1,"levelType":true,"targetID":1,"enemyPosIDs":"","clueIDs":""}]})",
            ContentErrorId::WrongType, "record 1 of \"levels\" (level 1): field \"levelType\""},
        BadContent{
            "missing field", "Config/ScopeConfig.json",
            R"({"scopes":[{"id":0,"getType":0,"initNum":1,"odds":1,"debrisPrice":0,"mask":"","sprite":""}]})",
            ContentErrorId::MissingField, "field \"shopSprite\""},
        BadContent{"language file missing", "Clue_Language/Chinese.txt",
                   testing::ContentFixture::kAbsent, ContentErrorId::Missing,
                   "the file is missing"},
        BadContent{"line without equals", "Language/ChineseSimplified.txt",
                   "txt_title=x\ntxt_play\n", ContentErrorId::BadLine,
                   "ChineseSimplified.txt:2: no \"=\" in \"txt_play\""},
        BadContent{"last line without equals", "Language/English.txt", "txt_title=x\ntxt_play",
                   ContentErrorId::BadLine, "English.txt:2: no \"=\""},
        BadContent{"empty line in the middle", "Clue_Language/English.txt", "a=1\n\nb=2\n",
                   ContentErrorId::BadLine, "English.txt:2: empty line"},
        BadContent{"empty language file", "Language/English.txt", "", ContentErrorId::BadText,
                   "English.txt: the file is empty"},
        BadContent{"language file not UTF-8", "Clue_Language/ChineseSimplified.txt",
                   "clue_body_1=\xb0\xd7\n", ContentErrorId::BadText,
                   "ChineseSimplified.txt:1:13: not valid UTF-8"},
        BadContent{"empty weapon table", "Config/WeaponConfig.json", R"({"weapons":[]})",
                   ContentErrorId::BadTable, "lists no weapon; the player needs the start weapon"},
        BadContent{"empty scope table", "Config/ScopeConfig.json", R"({"scopes":[]})",
                   ContentErrorId::BadTable, "lists no scope; the player needs the start scope"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "language
        // file not UTF-8" becomes "language_file_not_UTF_8". Labels must stay different from each
        // other after this replacement.
        std::string n = info.param.label;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(StartUpTest, RefusesWithoutAnOpenProfileStore) {
    // Closed before the launch; the start-up must then refuse before it creates the UI_Config
    // instance, as the last check shows.
    Prefs::Shutdown();
    StartUpResult r = Launch();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("profile store"), std::string::npos);
    EXPECT_EQ(UI_Config::Instance, nullptr);
}

TEST_F(StartUpTest, StartsOnThePackagedContent) {
    const char* src = std::getenv("SS_SOURCE_DIR");
    // Without the environment variable the assets are looked for under the current folder.
    std::filesystem::path assets = std::filesystem::path(src ? src : ".") / "assets";
    if (!std::filesystem::exists(assets / "Config" / "LanguageConfig.json"))
        GTEST_SKIP() << "no packaged content yet";
    // Points resource loading at the packaged files in place of the fixture's own, so it has to
    // come before the launch.
    engine::Resources::Setup({assets});
    SetDevice("German");
    StartUpResult r = Launch();
    ASSERT_TRUE(r.ok) << r.error;
    const LanguageData* german = UI_Config::GetLanguageData("German");
    // The packaged table need not list German; without such a row the default language is
    // expected.
    EXPECT_EQ(UserData::GetLang(), german ? german->lang : StaticData::defaultLang);
    EXPECT_FALSE(Config().langtxt.empty());
    EXPECT_FALSE(Config().cluetxt.empty());
    for (int slot = 0; slot < 9; ++slot)
        EXPECT_TRUE(Prefs::HasKey("GiftItemAwardType_" + std::to_string(slot)));
}

}  // namespace
}  // namespace game
