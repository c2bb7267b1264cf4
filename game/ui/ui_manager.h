#pragma once
// UIManager: shows and hides the panels by id and remembers the current one.
#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "game/ui/ui_id.h"
#include "game/ui/ui_parent.h"

namespace game {

class UIManager : public engine::Component {
public:
    /// Scene setting: entry n is the panel object of UIID n; entries may be empty and the list
    /// may be shorter than 16.
    std::vector<engine::Ref<engine::GameObject>> Uis;
    /// The current panel. = UI_Main
    UIID curUIID = UIID::UI_Main;
    /// Scene setting: true once the content has loaded (the start-up hand-over waits for it).
    std::function<bool()> isLoadedDone;

    static UIManager* Instance;

    void Start() override;
    /// Reads the back key.
    void Update() override;
    void OnDestroy() override;

    /// Opens panel `id` on top of the others; null (and nothing changed) for an id outside Uis or
    /// an empty entry.
    static engine::GameObject* OpenUI(int id, UIID fromid);
    static engine::GameObject* OpenUI(UIID id, UIID fromid) { return OpenUI(int(id), fromid); }
    /// Closes the panel whose object is `obj`.
    static void CloseUI(engine::GameObject* obj, bool isAnim);
    /// Closes panel `id` at once when its entry is not empty.
    static void CloseUIByID(int id);
    static void CloseUIByID(UIID id) { CloseUIByID(int(id)); }
    /// Entry `id` of Uis, or null.
    static engine::GameObject* GetUi(int id);
    static engine::GameObject* GetUi(UIID id) { return GetUi(int(id)); }
    static void ShowWin() { OpenUI(UIID::UI_Win, UIID::UI_None); }
    static void ShowFail() { OpenUI(UIID::UI_Fail, UIID::UI_None); }
    /// The back key: asks the top-most open panel (the currency bar and prompts aside, as they
    /// are never the current panel) to go back (UIParent::OnBack). True when it did.
    static bool Back();
    /// Sets curUIID unless `id` is UI_Prompt.
    static void SetCurUIID(UIID id);

private:
    engine::Sequence IWaitLoaded();
};

}  // namespace game
