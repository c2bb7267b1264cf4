// UI_Top's layout: a strip along the top with the gold counter at the left and the three
// fragment counters beside it, each an icon chip with its number.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_top.h"

namespace game::scene {
using namespace engine;

namespace {

struct Counter {
    GameObject* group;
    Text* number;
};

Counter CreateCounter(const std::string& name, Transform* bar, float x, const char* icon) {
    GameObject* group = GameObject::CreateUI(name, bar);
    ui::SetRect(group->rectTransform(), {0, 0.5f}, {0, 0.5f}, {x, 0}, {230, 96}, {0, 0.5f});
    ui::CreateStretchedImage("Chip", group->transform(), Vec4{1, 1, 1, 1}, Art(art::kPanelChip));
    Image* picture =
        ui::CreateImage("Icon", group->transform(), {84, 84}, Vec4{1, 1, 1, 1}, Art(icon));
    ui::SetRect(picture->gameObject()->rectTransform(), {0, 0.5f}, {0, 0.5f}, {4, 0}, {84, 84},
                {0, 0.5f});
    Text* number = ui::CreateText("Num", group->transform(), "0", {136, 80}, kBodySize,
                                  {1, 1, 1, 1}, TextAnchor::MiddleLeft);
    ui::SetRect(number->gameObject()->rectTransform(), {0, 0.5f}, {0, 0.5f}, {92, 0}, {136, 80},
                {0, 0.5f});
    // Five digits and more shrink to fit the chip rather than being cut.
    FitOnOneLine(number);
    return {group, number};
}

}  // namespace

GameObject* BuildCurrencyBar(Transform* root) {
    GameObject* panel = GameObject::CreateUI("UI_Top", root, false);
    ui::SetRect(panel->rectTransform(), {0, 1}, {1, 1}, {0, -kSafeMargin}, {-2 * kSafeMargin, 110},
                {0.5f, 1});
    Transform* bar = panel->transform();

    Counter gold = CreateCounter("Gold", bar, 0, art::kIconGold);
    Counter weapon = CreateCounter("WeaponDebris", bar, 250, art::kIconWeaponFragment);
    Counter scope = CreateCounter("ScopeDebris", bar, 500, art::kIconScopeFragment);
    Counter pendant = CreateCounter("PendantDebris", bar, 750, art::kIconPendantFragment);

    auto* top = panel->AddComponent<UI_Top>();
    top->m_Gold_Obj = gold.group;
    top->m_GoldNum_Text = gold.number;
    top->m_WeaponDebris_Obj = weapon.group;
    top->m_WeaponDebrisNum_Text = weapon.number;
    top->m_ScopeDebris_Obj = scope.group;
    top->m_ScopeDebrisNum_Text = scope.number;
    top->m_PendantDebris_Obj = pendant.group;
    top->m_PendantDebrisNum_Text = pendant.number;
    return panel;
}

}  // namespace game::scene
