#pragma once
// UI_Top: the currency bar. Shows gold, and on the equipment and gift screens the three fragment
// counts; keeps them in step with the profile by polling once per physics step. Its counter
// groups are the targets of the award fly-ins.
#include "engine/ui/ui.h"
#include "game/ui/ui_parent.h"

namespace game {

class UI_Top : public UIParent {
public:
    static inline UI_Top* instance = nullptr;

    // Scene settings.
    engine::Ref<engine::GameObject> m_Gold_Obj;
    engine::Ref<engine::Text> m_GoldNum_Text;
    engine::Ref<engine::GameObject> m_WeaponDebris_Obj;
    engine::Ref<engine::Text> m_WeaponDebrisNum_Text;
    engine::Ref<engine::GameObject> m_ScopeDebris_Obj;
    engine::Ref<engine::Text> m_ScopeDebrisNum_Text;
    engine::Ref<engine::GameObject> m_PendantDebris_Obj;
    engine::Ref<engine::Text> m_PendantDebrisNum_Text;

    // Amounts on display.
    int goldNum = 0;
    int weaponDebrisNum = 0;
    int scopeDebrisNum = 0;
    int pendantDebrisNum = 0;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OpenPanel() override;

    /// Shows the fragment counters only over the equipment and gift screens; writes all amounts.
    void Init();
    void OnInit_Gold();
    void OnInit_WeaponDebris();
    void OnInit_ScopeDebris();
    void OnInit_PendantDebris();
    void OnUpdate_Gold();
    void OnUpdate_WeaponDebris();
    void OnUpdate_ScopeDebris();
    void OnUpdate_PendantDebris();
};

}  // namespace game
