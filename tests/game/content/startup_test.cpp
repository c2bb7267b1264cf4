// The start-up as the app runs it: analytics sender, UI root with the panel manager and a loading
// panel, a fresh data folder, ten frames.
#include "game/content/startup.h"

#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/analytics/analytics.h"
#include "game/services/statistic_data.h"
#include "game/ui/ui_manager.h"
#include "game/ui/ui_parent.h"
#include "tests/fixtures/startup_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Stands in for the loading panel: it marks its first-time event when it opens.
class LoadingPanelStandIn : public UIParent {
public:
    // Leaves a trace in the profile and in the event file, from which the tests can tell whether
    // the panel manager really opened the panel.
    void OpenPanel() override {
        UserData::SetFirstEvent("First_Login");
        UIParent::OpenPanel();
    }
};

class StartUpSessionTest : public testing::StartUpFixture {
protected:
    void SetUp() override {
        // The content and the analytics switch are set before the base set-up, which uses them to
        // prepare the game.
        content.files["Settings/Analytics.json"] =
            R"({"appKey":"SessionKey123456789012","appID_IOS":"1","appID_Android":"org.test"})";
        boot.analytics = true;
        StartUpFixture::SetUp();
        UserData::SetReports(nullptr);
    }
    void TearDown() override {
        // This object stands outside the UI root, so dropping the root does not remove it; it has
        // to go while the scene still exists.
        if (statsObject) scene().DestroyImmediate(statsObject);
        StartUpFixture::TearDown();
    }
    // One run of the app: first the statistics object, then the UI root with manager and panel,
    // then ten frames in which the manager can open the panel. It overwrites `statsObject`, so a
    // second call needs the earlier object destroyed first.
    StartUpResult Session() {
        statsObject = engine::GameObject::Create("StatisticData");
        statsObject->AddComponent<StatisticData>();
        StartUpResult r = Launch([](engine::GameObject* root) {
            auto* manager = engine::GameObject::CreateUI("UIManager", root->transform())
                                ->AddComponent<UIManager>();
            // The table is indexed by panel id and UI_None serves as its size, so every id below
            // it has an entry.
            manager->Uis.resize(Index(UIID::UI_None));
            auto* loading = engine::GameObject::CreateUI("UI_Loading", root->transform(), false);
            loading->AddComponent<LoadingPanelStandIn>();
            manager->Uis[Index(UIID::UI_Loading)] = loading;
        });
        Frames(10);
        return r;
    }
    /// "service event" of every event written, the attribution start left out.
    std::vector<std::string> Events() {
        // Reads the whole file on each call, so events add up over launches. A file that cannot be
        // opened gives an empty list.
        std::vector<std::string> out;
        std::ifstream in(engine::Analytics::FilePath());
        for (std::string line; std::getline(in, line);) {
            auto j = nlohmann::json::parse(line);
            if (j["event"] != "start")
                out.push_back(j["service"].get<std::string>() + " " +
                              j["event"].get<std::string>());
        }
        return out;
    }
    engine::GameObject* statsObject = nullptr;
};

TEST_F(StartUpSessionTest,
       FreshDataFolderGetsTheFirstStartProfileAndFirstLoginOnceTheLoadingPanelOpens) {
    StartUpResult r = Session();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(UIManager::GetUi(UIID::UI_Loading)->activeSelf());
    EXPECT_EQ(engine::Prefs::GetInt("FirstLoginGame"), 2);
    EXPECT_EQ(engine::Prefs::GetString("lang_2"), "English");
    EXPECT_EQ(engine::Prefs::GetString("today"), "2024-03-07");
    EXPECT_EQ(engine::Prefs::GetInt("firstGame"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("LoginDays"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("FirstEvent_First_Login"), 1);
    EXPECT_THAT(Events(), ElementsAre("event_log First_Login", "attribution First_Login"));

    // The next launch reports nothing new.
    scene().DestroyImmediate(statsObject);
    // The list stays as it was because the first-time event is already marked in the profile,
    // though the panel opens and marks it again.
    Session();
    EXPECT_THAT(Events(), ElementsAre("event_log First_Login", "attribution First_Login"));
}

// The second line of the file is empty, which stops the start-up. The panel then stays closed, and
// so neither the profile keys nor the first login event come into being.
TEST_F(StartUpSessionTest, BadContentLeavesNoProfileAndNoFirstLogin) {
    content.files["Language/English.txt"] = "txt_title=x\n\n";
    content.Write();
    StartUpResult r = Session();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("English.txt:2: empty line"), std::string::npos) << r.error;
    EXPECT_FALSE(UIManager::GetUi(UIID::UI_Loading)->activeSelf());
    EXPECT_FALSE(engine::Prefs::HasKey("FirstLoginGame"));
    EXPECT_FALSE(engine::Prefs::HasKey("FirstEvent_First_Login"));
    EXPECT_THAT(Events(), IsEmpty());
}

}  // namespace
}  // namespace game
