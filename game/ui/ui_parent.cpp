/*
 * Gives panels their shared open, close, button-press and lookup behaviour. Opening and closing
 * also switch the linked currency bar, while a sequence carries out the panel's own deactivation
 * so that it can be delayed.
 */
#include "game/ui/ui_parent.h"

#include "engine/ui/ui.h"

namespace game {
using namespace engine;

bool UIParent::PressIfShown(const Ref<GameObject>& button) {
    GameObject* g = button.Get();
    if (!g || !g->activeInHierarchy()) return false;
    Button* b = g->GetComponent<Button>();
    if (!b || !b->IsInteractable()) return false;
    b->onClick.Invoke();
    return true;
}

void UIParent::OpenPanel() {
    GameObject* top = UI_Top_Obj.Get();
    if (!top) return;
    top->SetActive(true);
    if (auto* bar = top->GetComponent<UIParent>()) bar->OpenPanel();
    // Directly after this panel, so the bar draws just above it.
    top->transform()->SetSiblingIndex(transform()->GetSiblingIndex() + 1);
}

void UIParent::ClosePanel(bool isAnim) {
    if (GameObject* top = UI_Top_Obj.Get()) top->SetActive(false);
    // An inactive panel has nothing left to hide, so no sequence is started for it.
    if (gameObject()->activeInHierarchy()) StartSequence(IClose(isAnim));
}

Sequence UIParent::IClose(bool isAnim) {
    if (isAnim) co_await WaitForSeconds(0.5f);
    gameObject()->SetActive(false);
}

namespace {
// Searches depth first, finishing one child's subtree before the next sibling. The first match
// wins when names repeat, and the starting object itself is not tested.
GameObject* FindBelow(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
        if (c->gameObject()->name() == name) return c->gameObject();
        if (GameObject* g = FindBelow(c, name)) return g;
    }
    return nullptr;
}
}  // namespace

GameObject* UIParent::FindObj(const std::string& name) const {
    return FindBelow(transform(), name);
}

}  // namespace game
