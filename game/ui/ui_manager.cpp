/*
 * Opens and closes panels held in one list indexed by id, and tracks which is current. The static
 * calls work through Instance, which exists from Start to OnDestroy; outside that span they find
 * no panel and do nothing. OpenUI records where a panel was opened from, and CloseUI uses that
 * record to choose the next current id.
 */
#include "game/ui/ui_manager.h"

#include "engine/input/input.h"

namespace game {
using namespace engine;

UIManager* UIManager::Instance = nullptr;

void UIManager::Start() {
    Instance = this;
    StartSequence(IWaitLoaded());
}

void UIManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) Back();
}

bool UIManager::Back() {
    if (!Instance) return false;
    UIParent* top = nullptr;
    int topIndex = -1;
    for (size_t id = 0; id < Instance->Uis.size(); ++id) {
        if (UIID(id) == UIID::UI_Top || UIID(id) == UIID::UI_Prompt) continue;
        GameObject* panel = Instance->Uis[id].Get();
        if (!panel || !panel->activeInHierarchy()) continue;
        UIParent* ui = panel->GetComponent<UIParent>();
        // Panels share one parent; the last sibling is drawn on top.
        if (ui && panel->transform()->GetSiblingIndex() > topIndex) {
            top = ui;
            topIndex = panel->transform()->GetSiblingIndex();
        }
    }
    return top && top->OnBack();
}

void UIManager::OnDestroy() {
    // Clears the pointer only if it is still this object's, so destroying an older manager leaves
    // a newer one in place.
    if (Instance == this) Instance = nullptr;
}

Sequence UIManager::IWaitLoaded() {
    // The loading panel opens on the first frame in which the content is loaded, never before.
    co_await WaitUntil([this] { return isLoadedDone && isLoadedDone(); });
    OpenUI(UIID::UI_Loading, UIID::UI_None);
}

GameObject* UIManager::GetUi(int id) {
    if (!Instance || id < 0 || id >= int(Instance->Uis.size())) return nullptr;
    return Instance->Uis[size_t(id)].Get();
}

void UIManager::SetCurUIID(UIID id) {
    if (Instance && id != UIID::UI_Prompt) Instance->curUIID = id;
}

GameObject* UIManager::OpenUI(int id, UIID fromid) {
    GameObject* panel = GetUi(id);
    if (!panel) return nullptr;
    SetCurUIID(UIID(id));
    UIParent* ui = panel->GetComponent<UIParent>();
    if (ui) {
        ui->siruiid = UIID(id);
        ui->fromuiid = fromid;
    }
    // Ordering comes before OpenPanel, which places the currency bar relative to this panel's
    // sibling index.
    panel->transform()->SetAsLastSibling();
    panel->SetActive(true);
    if (ui) ui->OpenPanel();
    return panel;
}

void UIManager::CloseUI(GameObject* obj, bool isAnim) {
    if (!obj) return;
    UIParent* ui = obj->GetComponent<UIParent>();
    if (!ui) {
        Log::Info("关闭的界面的名称:", obj->name());
        return;
    }
    ui->ClosePanel(isAnim);
    // Changes the id at once, even while an animated close still shows the panel, and opens
    // nothing. A panel opened from UI_None hands over to UI_Main.
    SetCurUIID(ui->fromuiid == UIID::UI_None ? UIID::UI_Main : ui->fromuiid);
}

void UIManager::CloseUIByID(int id) {
    if (GameObject* panel = GetUi(id)) CloseUI(panel, false);
}

}  // namespace game
