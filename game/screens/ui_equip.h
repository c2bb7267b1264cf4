#pragma once
// UI_Equip: the equipment screen. One category at a time (2 weapons, 3 scopes, 4 pendants): equip
// an owned item, get free fragments of the category through a rewarded advert, and spend
// fragments on a random locked item of the category, revealed by a gift that opens and equipped
// at once. Opened over the shooting screen (which pauses the level first); its return button
// resumes the level.
#include <array>
#include <memory>

#include "engine/core/core.h"
#include "game/ui/ui_parent.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class UI_Equip_Item;

class UI_Equip : public UIParent {
public:
    /// The panel, set on creation.
    static inline UI_Equip* instance = nullptr;

    // Scene settings.
    engine::Ref<engine::GameObject> m_UI_Obj_1;
    engine::Ref<engine::GameObject> m_Return_Btn_Obj;
    engine::Ref<engine::GameObject> m_Weapon_Btn_Obj;
    engine::Ref<engine::GameObject> m_Scope_Btn_Obj;
    engine::Ref<engine::GameObject> m_Pendant_Btn_Obj;
    /// One title per category, index = category - 2.
    std::array<engine::Ref<engine::GameObject>, 3> m_Title_Text_Objs;
    /// Holds the cells; child 0 is the template for new cells.
    engine::Ref<engine::Transform> m_Equip_Content_Tra;
    /// Free fragments: child 1 an image (fragment icon), child 2 a text.
    engine::Ref<engine::GameObject> m_FreeDebris_Btn_Obj;
    /// Unlock: child 1 an image (fragment icon), child 2 a text (the price).
    engine::Ref<engine::GameObject> m_DebrisUnlock_Btn_Obj;
    engine::Ref<engine::GameObject> m_UI_Obj_2;
    engine::Ref<engine::GameObject> m_Gift_Obj;
    engine::Ref<engine::GameObject> m_Award_Obj;
    engine::Ref<engine::Image> m_Award_Img;
    engine::Ref<engine::GameObject> m_OpenGift_Btn_Obj;
    engine::Ref<engine::GameObject> m_CloseGift_Btn_Obj;
    engine::Ref<engine::GameObject> m_OpenAnim_Obj;
    /// Tab backgrounds: [0] selected, [1] not selected.
    std::array<std::shared_ptr<engine::Sprite>, 2> m_Btn_Sprites;
    /// Cell backgrounds: [0] locked, [1] owned.
    std::array<std::shared_ptr<engine::Sprite>, 2> m_Item_Sprites;
    /// Fragment icon per category, index = category - 2.
    std::array<std::shared_ptr<engine::Sprite>, 3> m_debris_Sprites;
    /// The category shown. = 2
    int initType = 2;
    /// Show the pictures of locked items too. = false
    bool isTest = false;
    /// Index of the selected cell. = -1
    int curItemID = -1;
    /// Equipment id of the selected (or equipped) item. = -1
    int curEquipID = -1;
    /// Fragments one unlock costs in the current category.
    int debrisPrice = 0;
    /// Id of the item drawn by the last unlock.
    int lottoID = 0;
    /// Prompt message shown when every item of the category is owned (no unlock can be drawn).
    /// = 3
    int ownedAllPrompt = 3;

    void Awake() override;
    void OnDestroy() override;
    void OpenPanel() override;
    /// Closes the gift reveal when it is up (its close button), else the screen (return).
    bool OnBack() override {
        return PressIfShown(m_CloseGift_Btn_Obj) || PressIfShown(m_Return_Btn_Obj);
    }

    void Init() { OnShow_UI_Obj_1(); }
    void OnShow_UI_Obj_1();
    void OnShow_UI_Obj_2();
    void OnInit_Weapon();
    void OnInit_Scope();
    void OnInit_Pendant();
    void OnInit_Btn();

    void OnClick_Weapon_Btn();
    void OnClick_Scope_Btn();
    void OnClick_Pendant_Btn();
    void OnClick_FreeDebris_Btn();
    void OnAddDebris();
    void OnClick_DebrisUnlock_Btn();
    void OnClick_OpenGift_Btn();
    void OnClick_CloseGift_Btn();
    void OnClick_Return_Btn();
    /// Selects and equips the cell `itemID` (called by the cells).
    void OnClick_CurEquipItem(int itemID);
    /// Equips curEquipID in the current category.
    void OnClick_Equip_Btn();

    /// The cell at `index` of the container, or null.
    UI_Equip_Item* Cell(int index) const;
    /// True when the category holds a locked item that an unlock can draw (positive weight).
    static bool CanDrawLocked(int category);

private:
    /// Shows or reuses cell `i` for one record.
    template <typename Record>
    void ShowCell(int i, const Record& record);
    engine::Sequence IOnOpenGift();
    void SetTabs();
    bool wired_ = false;
};

}  // namespace game
