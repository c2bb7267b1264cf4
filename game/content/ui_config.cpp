#include "game/content/ui_config.h"

#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/tables/game_clock.h"
#include "game/tables/static_data.h"
#include "game/content/text_node.h"
#include "game/profile/user_data.h"

namespace game {
using namespace engine;

void UI_Config::Awake() {
    Instance = this;
    RunStartUp();
}

void UI_Config::RunStartUp() {
    // The screen never dims while the game runs.
    Device::SetScreenSleepEnabled(false);

    // The device reports at least 1 x 1 pixels.
    float factor = float(Device::screenWidth()) / float(Device::screenHeight()) - 0.4f;
    screenVar = factor < 0 ? 0 : factor;

    // Read and check all content before anything is installed or written: bad content stops
    // the start-up here with the profile untouched.
    ContentTables::Loaded tables;
    try {
        tables = ContentTables::ReadAll();
        ContentTables::CheckTexts(*tables.lang);
    } catch (const ContentError& e) {
        startUpError_ = e;
        Log::Error(e.Line());
        return;
    }
    ContentTables::Install(std::move(tables));
    OnInit_ClueDic();

    textnodes.clear();
    for (TextNode* node : gameObject()->GetComponentsInChildren<TextNode>(true))
        textnodes.emplace_back(node);

    {
        // The erase and the first start are one commit: a kill half-way leaves the profile as
        // it was, and the next start does the whole first start again, once.
        ProfileCommit firstStart;
        if (StaticData::deleteall == 1) Prefs::DeleteAll();

        // First start on this device. A stored 1 (written by no version of the game we ship,
        // but accepted) asks for the language choice without refilling the gift slots.
        if (UserData::GetFirstLoginGame() == 0) {
            SetLangFromSystem();
            OnRefreshGift();
            UserData::SetFirstLoginGame(2);
        }
        if (UserData::GetFirstLoginGame() == 1) {
            SetLangFromSystem();
            UserData::SetFirstLoginGame(2);
        }
    }

    SetLang(UserData::GetLang());
    isloadeddone = true;
}

void UI_Config::Start() {
    if (isloadeddone) FreshData();
}

void UI_Config::OnApplicationPause(bool paused) {
    // Going to the background: no frame is drawn, so the profile's log is copied into its file
    // now (the disk flushes would hitch a frame) and the last commits survive a power loss too.
    if (paused) Prefs::Checkpoint();
    if (!paused && isloadeddone) FreshData();
}

void UI_Config::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    textnodes.clear();
}

void UI_Config::FreshData() {
    if (!UserData::IsPassDay()) return;
    // One commit: a kill half-way neither counts the day twice nor reports it twice.
    ProfileCommit rollover;
    UserData::SetFirstGame();
    UserData::AddLoginDays();
    UserData::RefreshEverydayLevelSum();
    // Written last, so the rollover runs at most once per calendar day.
    UserData::SetToday();
}

std::string UI_Config::GetToday() {
    return GameClock::Today();
}

}  // namespace game
