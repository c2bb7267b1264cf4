// panel_shots: boots the game offscreen on a fresh profile, opens one progression panel over the
// title screen in a given state and saves a PNG of it.
//
//   panel_shots --panel gift --lang ChineseSimplified --size 720x1280 --out gift.png
//
// Offline by default (no adverts); --online 1 lets the simulated network fill the banners.
//
// Panels: equip (the rifles, some owned), equip-scope, equip-pendant (every charm's picture shown),
// equip-unlock (a new item revealed), gift
// (a few slots won, the light on one), gain-gold, gain-item, pause.
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/core.h"
#include "engine/render/renderer.h"
#include "game/boot/boot.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_equip.h"
#include "game/screens/ui_gain.h"
#include "game/screens/ui_gift.h"
#include "game/screens/ui_gift_item.h"
#include "game/ui/ui_manager.h"

namespace fs = std::filesystem;
using namespace game;

namespace {

// Returns the exit code as well, so that main can end with return Usage().
int Usage() {
    std::fprintf(stderr,
                 "usage: panel_shots --panel NAME [--lang LANGUAGE] [--size WxH] [--online 1] --out "
                 "FILE.png\n"
                 "panels: equip equip-scope equip-pendant equip-unlock gift gain-gold gain-item pause\n");
    return 2;
}

// Fills the fresh profile with fixed sums and unlocks, so that the panels have something to show.
// It writes through UserData, so main calls it after Boot and before the requested panel opens.
void Prepare(const std::string& panel) {
    UserData::SetGold(12500);
    UserData::SetWeaponDebris(240);
    UserData::SetScopeDebris(75);
    UserData::SetPendantDebris(30);
    UserData::SetUnlockWeapon(2, 1);
    UserData::SetUnlockWeapon(4, 1);
    UserData::SetRecentWeapon(2);
    UserData::SetUnlockScope(1, 1);
    if (panel == "gift") {
        UserData::SetLottoGiftNum(6);
        for (int k : {1, 3, 7}) UserData::SetIsLottoGift(k, 1);
    }
}

}  // namespace

// Exits with 2 on a bad command line, 1 when the boot or the saving fails, and 0 once the picture
// is written and its path printed.
int main(int argc, char** argv) {
    std::string panel, lang = "English", out;
    int width = 1080, height = 1920;
    bool online = false;
    // Arguments are taken as name and value pairs; the i + 1 < argc test keeps argv[i + 1] in
    // range, so a last name without a value is not read.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--panel")
            panel = v;
        else if (a == "--lang")
            lang = v;
        else if (a == "--out")
            out = v;
        else if (a == "--online")
            online = v == "1";
        else if (a == "--size") {
            // Both numbers must parse: 720x1280 gives 2 conversions, while 720 alone gives 1 and
            // ends in the usage text.
            if (std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2) return Usage();
        } else
            return Usage();
    }
    if (panel.empty() || out.empty()) return Usage();

    // The process id keeps runs at the same time apart; clearing the folder first removes what an
    // earlier process with the same id may have left.
    const fs::path data = fs::temp_directory_path() / ("panel-shots-" + std::to_string(::getpid()));
    fs::remove_all(data);
    BootResult booted = Boot({.dataDir = data,
                              .seed = 5,
                              .mode = engine::RenderMode::Offscreen,
                              .width = width,
                              .height = height,
                              .systemLanguage = lang,
                              .offline = !online,
                              .useControllers = false,
                              .logFile = false});
    if (!booted) {
        std::fprintf(stderr, "panel_shots: %s\n", booted.message.c_str());
        return 1;
    }
    // Refers into booted, so it must not be used after the reset near the end.
    Session& s = *booted.session;
    s.Frames(1);
    UIManager::CloseUIByID(UIID::UI_Loading);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    Prepare(panel);
    s.Frames(60);

    // Frames to run between opening the panel and taking the picture; branches that need a later
    // moment raise it.
    int settle = 30;
    // A prefix test: rfind with position 0 can match only at the start. All the equip names share
    // this branch, and the exact comparisons inside pick the variant.
    if (panel.rfind("equip", 0) == 0) {
        UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
        auto* equip = UIManager::GetUi(UIID::UI_Equip)->GetComponent<UI_Equip>();
        if (panel == "equip-scope") equip->OnClick_Scope_Btn();
        if (panel == "equip-pendant") {
            equip->isTest = true;  // every charm's picture, owned or not
            equip->OnClick_Pendant_Btn();
        }
        if (panel == "equip") equip->OnClick_CurEquipItem(4);
        if (panel == "equip-unlock") {
            equip->OnClick_DebrisUnlock_Btn();
            equip->OnClick_OpenGift_Btn();
            settle = 50;
        }
    } else if (panel == "gift") {
        UIManager::OpenUI(UIID::UI_Gift, UIID::UI_None)->GetComponent<UI_Gift>()->Init(0);
        auto* gift = UIManager::GetUi(UIID::UI_Gift)->GetComponent<UI_Gift>();
        gift->OnClick_GoldLotto_Btn();
        settle = 100;
    } else if (panel.rfind("gain", 0) == 0) {
        // gain-item passes 60 and 3 to Init, gain-gold passes 0 and 1500.
        UIManager::OpenUI(UIID::UI_Gain, UIID::UI_None)
            ->GetComponent<UI_Gain>()
            ->Init(panel == "gain-item" ? 60 : 0, panel == "gain-item" ? 3 : 1500);
    } else if (panel == "pause") {
        UIManager::OpenUI(UIID::UI_Pause, UIID::UI_None);
    } else {
        return Usage();
    }
    // Online runs get 60 more frames, so gift waits 160 instead of 100.
    s.Frames(online ? settle + 60 : settle);
    engine::Renderer* r = s.renderer();
    // Draws the scene and saves it with no frame run in between, so the picture shows the state in
    // which the settling frames ended.
    r->RenderFrame(&s.scene());
    const bool ok = r->SaveScreenshotPng(out);
    // The session goes before its data folder is deleted, and after the save, which needs its
    // renderer.
    booted.session.reset();
    fs::remove_all(data);
    // Checked only after the clean-up, so a failed save still removes the temporary folder.
    if (!ok) return 1;
    std::printf("%s\n", out.c_str());
    return 0;
}
