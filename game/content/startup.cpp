/*
 * Checks the root and the profile store, then activates the root so that UI_Config loads the
 * content, and turns its state into a StartUpResult.
 */
#include "game/content/startup.h"

#include "engine/prefs/prefs.h"
#include "game/content/ui_config.h"
#include "game/ui/ui_manager.h"

namespace game {

StartUpResult StartUp(engine::GameObject* uiRoot) {
    StartUpResult result;
    if (!uiRoot) {
        result.error = "no user-interface root to start the game on";
        return result;
    }
    if (!engine::Prefs::IsOpen()) {
        result.error = "the profile store is not open; the game cannot start without it";
        return result;
    }
    // The hand-over is set first: the manager polls the flag from its first frame on.
    if (auto* manager = uiRoot->GetComponentInChildren<UIManager>(true))
        manager->isLoadedDone = [] { return UI_Config::LoadedFlag(); };

    UI_Config* config = uiRoot->GetComponent<UI_Config>();
    // An existing component is reused, so the root never gains a second one here.
    if (!config) config = uiRoot->AddComponent<UI_Config>();
    uiRoot->SetActive(true);
    result.config = config;
    // This is read straight after SetActive, so the loading must have finished inside that call.
    result.ok = config->IsLoadedDone();
    // A content fault is reported first; the branch below covers a load that never ran.
    if (const auto& e = config->StartUpError()) {
        result.error = e->Line();
        result.contentError = e->id;
    } else if (!result.ok) {
        result.error =
            "the start-up did not run (is the user-interface root under an inactive parent?)";
    }
    return result;
}

}  // namespace game
