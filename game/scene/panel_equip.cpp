// UI_Equip's layout: over a dimmed backdrop, a card with the category's title, the three
// category tabs (rifle, scope, charm), a 3 x 2 grid of item cells, and at the bottom the
// free-fragments and unlock buttons, each with its fragment icon and number. The unlock view
// lies over the whole screen: the closed gift, the burst that opens it, the new item.
#include "engine/core/core.h"
#include "game/art/art_paths.h"
#include "game/art/interface_art.h"
#include "game/scene/grid_flow.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/scene/templates/equip_item.h"
#include "game/screens/ui_equip.h"

namespace game::scene {
using namespace engine;

namespace {

// Builds the equipment screen in code and hands its parts to one UI_Equip component.
// BuildEquipPanel creates two sibling views under the panel, the list first and the unlock view
// after it, and stores pointers to the objects the component works with. CreateTab and
// CreateCostButton make the repeated buttons, and each leaves its position across the card to the
// caller. Creation order matters throughout: it fixes the child indices and puts later siblings in
// front of earlier ones. No press handler is attached here.
constexpr float kCardWidth = 960, kCardHeight = 1340;
constexpr float kCell = 280, kCellGap = 26;

Button* CreateTab(const std::string& name, Transform* parent, const char* icon, float x) {
    Button* tab = ui::CreateButton(name, parent, "", {270, 150}, ui::colours::kOrange);
    art::StyleButton(*tab, art::ButtonKind::Primary);
    ui::SetRect(tab->rectTransform(), {0.5f, 1}, {0.5f, 1}, {x, -250}, {270, 150});
    // A tab is labelled by its picture alone, so the caption made along with the button is
    // switched off; the lookup is guarded in case there is none.
    if (Transform* caption = tab->transform()->Find("Text")) caption->gameObject()->SetActive(false);
    CreatePicture("Icon", tab->transform(), icon, {200, 110}, {0, 6});
    return tab;
}

// A button with its caption above, and below it child 1 (an icon) and child 2 (a number).
Button* CreateCostButton(const std::string& name, const std::string& key, Transform* parent,
                         Vec4 colour, float x) {
    // With the pivot at the bottom centre, y = 80 is the gap under the button. At x = -220 and 220
    // the two 420-wide buttons span -430 to -10 and 10 to 430, leaving 20 between them.
    Button* b = CreateLabelButton(name, key, parent, {420, 190}, colour);
    ui::SetRect(b->rectTransform(), {0.5f, 0}, {0.5f, 0}, {x, 80}, {420, 190}, {0.5f, 0});
    // The anchors confine the caption to the upper half of the button, inset by 20 at each side,
    // which keeps the lower half free for the icon and the number.
    if (Text* caption = Caption(b)) {
        ui::SetRect(caption->rectTransform(), {0, 0.5f}, {1, 1}, {0, -6}, {-40, 0});
        FitOnOneLine(caption);
    }
    // Must be created before the number: the order of creation is what makes the icon child 1 and
    // the number child 2.
    Image* icon = CreatePicture("Icon", b->transform(), art::kIconWeaponFragment, {76, 76},
                                {-54, -36});
    (void)icon;
    Text* number = ui::CreateText("Num", b->transform(), "", {180, 70}, kButtonSize, {1, 1, 1, 1},
                                  TextAnchor::MiddleLeft);
    number->fontStyle = FontStyle::Bold;
    ui::SetRect(number->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {70, -34}, {180, 70});
    return b;
}

}  // namespace

GameObject* BuildEquipPanel(Transform* root, GameObject* currencyBar) {
    // The template has to be registered before the Instantiate call below asks for it by name.
    RegisterEquipItemTemplate();
    GameObject* panel = CreatePanel("UI_Equip", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);

    // ---- the list view ----
    GameObject* list = GameObject::CreateUI("UI_Obj_1", p);
    list->rectTransform()->Stretch();
    GameObject* card = CreateCard("Card", list->transform(), {kCardWidth, kCardHeight}, {0, -70});
    Transform* c = card->transform();

    const char* titleKeys[3] = {"txt_equip_weapon", "txt_equip_scope", "txt_equip_pendant"};
    // Added this early because the title loop writes into its array. Its other references stay
    // unset until the end of the function.
    auto* equip = panel->AddComponent<UI_Equip>();
    for (int i = 0; i < 3; ++i) {
        Text* title = CreateLabel(titleKeys[i], c, {700, 130}, kTitleSize);
        title->fontStyle = FontStyle::Bold;
        FitOnOneLine(title);
        // The three titles lie in the same rectangle, one per category, in the order weapon,
        // scope, pendant. The shift of 40 to the left makes room for the close button: on the
        // 960-wide card the title spans 90 to 790 and the button 805 to 935.
        ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {-40, -100}, {700, 130});
        equip->m_Title_Text_Objs[size_t(i)] = title->gameObject();
    }
    Button* back = CreateIconButton("Return_Btn", c, art::kIconClose, 130);
    ui::SetRect(back->rectTransform(), {1, 1}, {1, 1}, {-90, -100}, {130, 130});

    Button* weapons = CreateTab("Weapon_Btn", c, art::kIconWeapon, -290);
    Button* scopes = CreateTab("Scope_Btn", c, art::kIconScope, 0);
    Button* pendants = CreateTab("Pendant_Btn", c, art::kIconPendant, 290);

    GameObject* content = GameObject::CreateUI("Equip_Content", c);
    // The pivot at the top centre makes the grid hang down from 370 below the card's top. Its size
    // is 3 * 280 + 2 * 26 = 892 by 2 * 280 + 26 = 586, so it ends at 956, above the cost buttons,
    // whose tops are at 1340 - 270 = 1070. A larger cell or gap must still fit the card's width of
    // 960.
    ui::SetRect(content->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -370},
                {3 * kCell + 2 * kCellGap, 2 * kCell + kCellGap}, {0.5f, 1});
    auto* grid = content->AddComponent<GridFlow>();
    grid->cell = {kCell, kCell};
    grid->gap = {kCellGap, kCellGap};
    // Child 0 is the template that further cells are copied from; they flow left to right.
    Instantiate(kEquipItemTemplate, content->transform());

    Button* free = CreateCostButton("FreeDebris_Btn", "txt_equip_free", c, ui::colours::kTeal, -220);
    Button* unlock =
        CreateCostButton("DebrisUnlock_Btn", "txt_equip_unlock", c, ui::colours::kOrange, 220);

    // ---- the unlock view ----
    GameObject* reveal = GameObject::CreateUI("UI_Obj_2", p, false);
    reveal->rectTransform()->Stretch();
    // Deep navy over the list, so the reveal stands alone.
    ui::CreateStretchedImage("Backdrop", reveal->transform(), Vec4{0.07f, 0.09f, 0.16f, 0.92f});
    // Gift, burst and award share the centre (0, 140), so the burst grows out of the gift and the
    // award takes the same place. Move all three together.
    GameObject* gift = GameObject::CreateUI("Gift", reveal->transform());
    ui::SetRect(gift->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140}, {560, 560});
    CreatePicture("Glow", gift->transform(), art::kEffectGlow, {720, 720});
    CreatePicture("Box", gift->transform(), art::kIconGift, {460, 460});
    // Scaled from 0 to 50 as the gift opens: 20 units grow to 1000.
    Image* burst = CreatePicture("OpenAnim", reveal->transform(), art::kEffectRays, {20, 20}, {0, 140});
    // Hidden until the gift is opened; otherwise the small unscaled picture would show on top of
    // the closed gift.
    burst->gameObject()->SetActive(false);

    GameObject* award = GameObject::CreateUI("Award", reveal->transform(), false);
    ui::SetRect(award->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 140}, {900, 760});
    CreatePicture("Rays", award->transform(), art::kEffectRays, {900, 900});
    Text* news = CreateLabel("txt_equip_new", award->transform(), {900, 130}, kTitleSize,
                             ui::colours::kGold);
    news->fontStyle = FontStyle::Bold;
    FitOnOneLine(news);
    // Anchored to the top edge of the award with a positive y, so the line's centre sits 60 above
    // that edge, clear of the plate.
    ui::SetRect(news->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, 60}, {900, 130});
    GameObject* plate = CreateCard("Plate", award->transform(), {620, 460}, {0, -40});
    Image* picture = CreatePicture("Award_Img", plate->transform(), art::kIconWeapon, {520, 360});

    Button* open = CreateLabelButton("OpenGift_Btn", "txt_equip_open", reveal->transform(), {520, 170});
    ui::SetRect(open->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {520, 170});
    Button* close = CreateLabelButton("CloseGift_Btn", "txt_equip_close", reveal->transform(),
                                      {520, 170});
    ui::SetRect(close->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -420}, {520, 170});
    // The open and close buttons occupy the same rectangle, so just one of them may be active at a
    // time. The view starts with open.
    close->gameObject()->SetActive(false);
    FitOnOneLine(Caption(open));
    FitOnOneLine(Caption(close));

    equip->m_UI_Obj_1 = list;
    equip->m_Return_Btn_Obj = back->gameObject();
    equip->m_Weapon_Btn_Obj = weapons->gameObject();
    equip->m_Scope_Btn_Obj = scopes->gameObject();
    equip->m_Pendant_Btn_Obj = pendants->gameObject();
    equip->m_Equip_Content_Tra = content->transform();
    equip->m_FreeDebris_Btn_Obj = free->gameObject();
    equip->m_DebrisUnlock_Btn_Obj = unlock->gameObject();
    equip->m_UI_Obj_2 = reveal;
    equip->m_Gift_Obj = gift;
    equip->m_Award_Obj = award;
    equip->m_Award_Img = picture;
    equip->m_OpenGift_Btn_Obj = open->gameObject();
    equip->m_CloseGift_Btn_Obj = close->gameObject();
    equip->m_OpenAnim_Obj = burst->gameObject();
    // These lists are read by position, so their order carries meaning: selected then normal for
    // tabs, locked then owned for cells, and weapon, scope, pendant for fragments, which matches
    // the order of the titles.
    equip->m_Btn_Sprites = {Art(art::kTabSelected), Art(art::kTabNormal)};
    equip->m_Item_Sprites = {Art(art::kCellLockedItem), Art(art::kCellOwned)};
    equip->m_debris_Sprites = {Art(art::kIconWeaponFragment), Art(art::kIconScopeFragment),
                               Art(art::kIconPendantFragment)};
    // The currency bar is not created here or parented to this panel; the component just keeps the
    // pointer it was given.
    equip->UI_Top_Obj = currencyBar;
    return panel;
}

}  // namespace game::scene
