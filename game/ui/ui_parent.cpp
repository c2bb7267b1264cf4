#include "game/ui/ui_parent.h"

namespace game {
using namespace engine;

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
    if (gameObject()->activeInHierarchy()) StartSequence(IClose(isAnim));
}

Sequence UIParent::IClose(bool isAnim) {
    if (isAnim) co_await WaitForSeconds(0.5f);
    gameObject()->SetActive(false);
}

namespace {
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
