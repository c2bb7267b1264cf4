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

    /// A descendant of the panel by name, inactive ones included; null when absent.
    engine::GameObject* FindObj(const std::string& name) const;
    void SetUiId(UIID id) { siruiid = id; }
    UIID GetUiId() const { return siruiid; }
    void SetFromUiId(UIID id) { fromuiid = id; }
    UIID GetFromUiId() const { return fromuiid; }

private:
    engine::Sequence IClose(bool isAnim);
};

}  // namespace game
