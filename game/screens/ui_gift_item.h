#pragma once
// UI_Gift_Item: one of the nine prize slots of the gift lottery, set up from the profile. A won
// slot stays empty until the set is refreshed; the lottery light of the slot is its
// m_LotteryImg_Obj.
#include "engine/core/core.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class UI_Gift_Item : public engine::Component {
public:
    // Scene settings.
    /// Hidden by every set-up.
    engine::Ref<engine::GameObject> m_Gift_Obj;
    /// The prize group, shown while the slot is not won.
    engine::Ref<engine::GameObject> m_Award_Obj;
    /// Glow, shown while the slot is not won.
    engine::Ref<engine::GameObject> m_Effect_Obj;
    engine::Ref<engine::Image> m_Award_Img;
    engine::Ref<engine::Text> m_AwardNum_Text;
    /// The lottery light of this slot.
    engine::Ref<engine::GameObject> m_LotteryImg_Obj;
    /// Hidden by every set-up.
    engine::Ref<engine::GameObject> m_IsUnlockImg_Obj;

    /// Slot number 0-8.
    int itemID = 0;
    /// Award type code, as shown and paid.
    int type = 0;
    /// Amount, or item id.
    int num = 0;
    /// Weight in the draw.
    int odds = 0;
    /// The slot has been won.
    bool isLotto = false;

    /// Sets up slot `itemid` from the profile; a whole item already owned becomes 50 fragments.
    void Init(int itemid);
};

}  // namespace game
