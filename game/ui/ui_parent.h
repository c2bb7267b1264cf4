#pragma once
// UIParent: the base of every panel component.
#include <map>
#include <string>

#include "engine/core/core.h"
#include "game/ui/ui_id.h"

namespace game {

class UIParent : public engine::Component {
public:
    /// Scene setting: the currency-bar panel shown with this panel, or empty.
    engine::Ref<engine::GameObject> UI_Top_Obj;
    /// The panel's own id, written by UIManager::OpenUI.
    UIID siruiid = UIID::UI_None;
    /// The panel this one was opened from, as passed to its last OpenUI.
    UIID fromuiid = UIID::UI_None;

    virtual void UpdateUi() {}
    virtual void ResetUiData() {}
    /// Shows the currency bar, if the panel has one, just above the panel.
    virtual void OpenPanel();
    /// Hides the currency bar and deactivates the panel, at once or 0.5 s later with isAnim.
    virtual void ClosePanel(bool isAnim);
    virtual void OnHubDataLoaded(int code, const std::map<std::string, std::string>& datax,
                                 int act) {
        (void)code, (void)datax, (void)act;
    }

    /// The back key (Esc on a keyboard, a phone's back button): does what the panel's own close
    /// or back button would, when that button is shown and can be pressed. False when the panel
    /// has none (the base), and the key then does nothing.
    virtual bool OnBack() { return false; }

    /// A descendant of the panel by name, inactive ones included; null when absent.
    engine::GameObject* FindObj(const std::string& name) const;
    void SetUiId(UIID id) { siruiid = id; }
    UIID GetUiId() const { return siruiid; }
    void SetFromUiId(UIID id) { fromuiid = id; }
    UIID GetFromUiId() const { return fromuiid; }

protected:
    /// Presses `button` as a click on it would, when it is shown and interactable; false
    /// otherwise. The panels' OnBack use it, so the key never does what the screen does not offer.
    static bool PressIfShown(const engine::Ref<engine::GameObject>& button);

private:
    engine::Sequence IClose(bool isAnim);
};

}  // namespace game
