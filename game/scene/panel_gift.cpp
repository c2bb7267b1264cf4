// UI_Gift's layout: over a dimmed backdrop, a card with the title and, on a dark board, the
// 3 x 3 grid of prize slots; each slot is a white card with its prize, a soft glow, and the
// gold frame of the lottery light. A won slot leaves its dark well showing. Below: the free
// draw, or the advert draw and the gold draw with its price; the refresh button above them.
#include "engine/res/res.h"
#include "game/art/art_paths.h"
#include "game/scene/grid_flow.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_gift.h"
#include "game/screens/ui_gift_item.h"

namespace game::scene {
using namespace engine;

namespace {

constexpr float kSlot = 240, kGap = 24;
constexpr float kGrid = 3 * kSlot + 2 * kGap;

GameObject* CreateSlot(int k, Transform* grid, Transform* wells) {
    // The well stays when the slot is won and its card is hidden.
    Image* well = ui::CreateImage("Well_" + std::to_string(k), wells, {kSlot, kSlot},
                                  Vec4{1, 1, 1, 0.18f}, Resources::Load<Sprite>("Engine/UI/Rounded"));
    well->raycastTarget = false;

    Image* card = ui::CreateImage("GiftItem_" + std::to_string(k), grid, {kSlot, kSlot},
                                  Vec4{1, 1, 1, 1}, Art(art::kCellOwned));
    card->raycastTarget = false;
    Transform* t = card->transform();
    Image* glow = CreatePicture("Effect", t, art::kEffectGlow, {220, 220}, {0, 16});
    GameObject* award = GameObject::CreateUI("Award", t);
    award->rectTransform()->Stretch();
    Image* picture = CreatePicture("Award_Img", award->transform(), art::kIconGold, {210, 130},
                                   {0, 26});
    Text* amount = ui::CreateText("AwardNum", award->transform(), "", {230, 64}, kBodySize,
                                  ui::colours::kNavy);
    amount->fontStyle = FontStyle::Bold;
    ui::SetRect(amount->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 50}, {230, 64});
    Image* gift = CreatePicture("Gift", t, art::kIconGift, {160, 160});
    gift->gameObject()->SetActive(false);
    Image* owned = CreatePicture("IsUnlock", t, art::kIconCheck, {90, 90}, {70, 70});
    owned->gameObject()->SetActive(false);
    // The light's frame reaches 16 units beyond the card on every side.
    Image* light = ui::CreateImage("LotteryImg", t, {kSlot + 32, kSlot + 32}, Vec4{1, 1, 1, 1},
                                   Art(art::kCellLight));
    light->raycastTarget = false;
    light->gameObject()->SetActive(false);

    auto* item = card->gameObject()->AddComponent<UI_Gift_Item>();
    item->m_Gift_Obj = gift->gameObject();
    item->m_Award_Obj = award;
    item->m_Effect_Obj = glow->gameObject();
    item->m_Award_Img = picture;
    item->m_AwardNum_Text = amount;
    item->m_LotteryImg_Obj = light->gameObject();
    item->m_IsUnlockImg_Obj = owned->gameObject();
    return card->gameObject();
}

// A draw button: caption above, child 1 an icon and child 2 a number below it.
Button* CreateDrawButton(const std::string& name, const std::string& key, Transform* parent,
                         Vec4 colour, Vec2 position, const char* icon, float iconX) {
    Button* b = CreateLabelButton(name, key, parent, {420, 190}, colour);
    ui::SetRect(b->rectTransform(), {0.5f, 0}, {0.5f, 0}, position, {420, 190}, {0.5f, 0});
    if (Text* caption = Caption(b)) {
        ui::SetRect(caption->rectTransform(), {0, 0.5f}, {1, 1}, {0, -6}, {-40, 0});
        FitOnOneLine(caption);
    }
    CreatePicture("Icon", b->transform(), icon, {76, 76}, {iconX, -36});
    Text* number = ui::CreateText("Num", b->transform(), "", {200, 70}, kButtonSize, {1, 1, 1, 1},
                                  TextAnchor::MiddleLeft);
    number->fontStyle = FontStyle::Bold;
    ui::SetRect(number->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {64, -34}, {200, 70});
    return b;
}

}  // namespace

GameObject* BuildGiftPanel(Transform* root, GameObject* currencyBar) {
    GameObject* panel = CreatePanel("UI_Gift", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);
    // Above the bottom banner that the lottery shows (15 % of the screen's width tall).
    GameObject* card = CreateCard("Card", p, {960, 1500}, {0, -40});
    Transform* c = card->transform();

    Text* title = CreateLabel("txt_gift_title", c, {700, 130}, kTitleSize);
    title->fontStyle = FontStyle::Bold;
    FitOnOneLine(title);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {-40, -100}, {700, 130});
    Button* back = CreateIconButton("Return_Btn", c, art::kIconClose, 130);
    ui::SetRect(back->rectTransform(), {1, 1}, {1, 1}, {-90, -100}, {130, 130});

    Image* board = ui::CreateImage("Board", c, {kGrid + 60, kGrid + 60}, Vec4{1, 1, 1, 1},
                                   Art(art::kPanelChip));
    board->raycastTarget = false;
    ui::SetRect(board->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -200}, {kGrid + 60, kGrid + 60},
                {0.5f, 1});
    GameObject* wells = GameObject::CreateUI("Wells", board->transform());
    ui::SetRect(wells->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kGrid, kGrid});
    GameObject* grid = GameObject::CreateUI("Gift_List", board->transform());
    ui::SetRect(grid->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kGrid, kGrid});
    for (GameObject* holder : {wells, grid}) {
        auto* flow = holder->AddComponent<GridFlow>();
        flow->cell = {kSlot, kSlot};
        flow->gap = {kGap, kGap};
    }
    for (int k = 0; k < 9; ++k) CreateSlot(k, grid->transform(), wells->transform());

    Button* refresh = CreateLabelButton("Refresh_Btn", "txt_gift_refresh", c, {440, 120},
                                        ui::colours::kTeal);
    ui::SetRect(refresh->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 300}, {440, 120}, {0.5f, 0});
    Button* ads = CreateDrawButton("ADsLotto_Btn", "txt_gift_ad", c, ui::colours::kTeal,
                                   {-220, 90}, art::kIconAdvert, 0);
    Button* gold = CreateDrawButton("GoldLotto_Btn", "txt_gift_gold", c, ui::colours::kOrange,
                                    {220, 90}, art::kIconGold, -70);
    Button* free = CreateLabelButton("FreeLotto_Btn", "txt_gift_free", c, {600, 190});
    ui::SetRect(free->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 90}, {600, 190}, {0.5f, 0});
    FitOnOneLine(Caption(refresh));
    FitOnOneLine(Caption(free));

    auto* gift = panel->AddComponent<UI_Gift>();
    gift->m_Gift_List_Tra = grid->transform();
    gift->m_Refresh_Btn_Obj = refresh->gameObject();
    gift->m_ADsLotto_Btn_Obj = ads->gameObject();
    gift->m_GoldLotto_Btn_Obj = gold->gameObject();
    gift->m_FreeLotto_Btn_Obj = free->gameObject();
    gift->m_Return_Btn_Obj = back->gameObject();
    gift->UI_Top_Obj = currencyBar;
    return panel;
}

}  // namespace game::scene
