#pragma once
// UI_Gain: shows a prize won in the gift lottery; closing it pays the prize through the award
// fly-in (gold and fragments fly to the currency bar and are credited a second later; a whole
// item is unlocked and equipped at once).
#include "engine/core/core.h"
#include "game/ui/ui_parent.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UI_Gain : public UIParent {
public:
    // Scene settings.
    engine::Ref<engine::GameObject> m_Close_Btn_Obj;
    /// The item group and picture (types 50, 60, 70).
    engine::Ref<engine::GameObject> m_Award_Obj_1;
    engine::Ref<engine::Image> m_Award_Img_1;
    /// The currency group with its picture and amount (types 0 to 4).
    engine::Ref<engine::GameObject> m_Award_Obj_2;
    engine::Ref<engine::Image> m_Award_Img_2;
    engine::Ref<engine::Text> m_AwardNum_Text_2;

    /// The prize.
    int type = 0;
    int num = 0;
    /// The draw whose owed prize this is (its record is settled with the payout); 0 for none.
    int owedDraw = 0;

    void Awake() override;

    /// Shows a prize; `_owedDraw` names the profile's record of it, if any.
    void Init(int _type, int _num, int _owedDraw = 0);
    /// Pays the prize, then closes the panel.
    void OnClick_Close_Btn();
    /// Takes the prize, as the close button (once it is shown).
    bool OnBack() override { return PressIfShown(m_Close_Btn_Obj); }

    /// Pays a prize as the gain panel does, settling the record of `owedDraw` in the same commit
    /// as the credit. `start` and `end` are the fly-in's world positions.
    static void Pay(int type, int num, int owedDraw, engine::Vec3 start, engine::Vec3 end,
                    int icons);
    /// Pays every prize a previous session left owed, each in one commit (no fly-in).
    static void PayOwedGifts();

private:
    bool wired_ = false;
};

}  // namespace game
