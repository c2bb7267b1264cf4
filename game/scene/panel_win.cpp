// UI_Win's layout: over a dimmed backdrop, the reward card (the level's title, the two reward
// figures with their coins, the triple claim as the primary action and the plain claim under
// it), then in its place the gift card (the gift bar and one button). Both cards move down below
// the large top banner when it shows.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/num_add_anim.h"
#include "game/screens/ui_win.h"

namespace game::scene {
using namespace engine;

namespace {

/// Room the large top banner needs (its offset, scaled by the screen shape, moves the cards).
const Vec3 kBannerOffset{0, 330, 0};

// Adds one line to the card, y above its middle: the label is held to the left edge, the coin and
// figure to the right. On a card 920 wide the label spans 80 to 550, the coin 550 to 630 and the
// figure 642 to 872. Only the figure is returned, as the rest doesn't change.
Text* CreateRewardRow(const std::string& key, const std::string& name, Transform* card, float y) {
    Text* label = CreateLabel(key, card, {470, 90}, kBodySize, ui::colours::kNavy,
                              TextAnchor::MiddleLeft);
    ui::SetRect(label->rectTransform(), {0, 0.5f}, {0, 0.5f}, {80, y}, {470, 90}, {0, 0.5f});
    Image* coin = ui::CreateImage("Coin", card, {80, 80}, Vec4{1, 1, 1, 1}, Art(art::kIconGold));
    ui::SetRect(coin->rectTransform(), {1, 0.5f}, {1, 0.5f}, {-330, y}, {80, 80});
    Text* figure = ui::CreateText(name, card, "+0", {230, 90}, 64, Vec4{0.78f, 0.52f, 0.05f, 1},
                                  TextAnchor::MiddleLeft);
    // The pivot is on the left edge, so the number starts 12 after the coin however many digits it
    // has.
    ui::SetRect(figure->rectTransform(), {1, 0.5f}, {1, 0.5f}, {-278, y}, {230, 90}, {0, 0.5f});
    figure->fontStyle = FontStyle::Bold;
    // The animation sits on the same object as the Text, so it can be reached from the returned
    // figure.
    figure->gameObject()->AddComponent<NumAddAnim>();
    return figure;
}

}  // namespace

// The currency bar is built elsewhere: it is neither moved under this panel nor checked here, only
// passed on to UI_Win.
GameObject* BuildWinPanel(Transform* root, GameObject* currencyBar) {
    GameObject* panel = CreatePanel("UI_Win", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);

    // ---- The reward card ----
    GameObject* reward = GameObject::CreateUI("Reward", p);
    // This empty holder, not the card in it, is what UI_Win receives, so moving or hiding it takes
    // the whole card along.
    ui::SetRect(reward->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {920, 820});
    Image* card = CreateCard("Card", reward->transform(), {920, 820})->GetComponent<Image>();
    // From here the card takes its size from the holder; to resize it, change the holder's
    // rectangle.
    card->rectTransform()->Stretch();
    Transform* c = card->transform();
    // Creation order is drawing order: the rays go first so that the star, on the same centre,
    // lies over them. They reach 140 below the card's top edge and the title's box begins at 90,
    // so the title too must come later.
    Image* glow = ui::CreateImage("Glow", c, {300, 300}, Vec4{1, 1, 1, 1}, Art(art::kEffectRays));
    ui::SetRect(glow->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, 10}, {300, 300});
    Image* star = ui::CreateImage("Star", c, {150, 150}, Vec4{1, 1, 1, 1}, Art(art::kIconStar));
    ui::SetRect(star->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, 10}, {150, 150});
    // The title's name is its language key; the screen adds the level number.
    Text* title = ui::CreateText("txt_win_title", c, "", {820, 120}, kTitleSize, ui::colours::kNavy);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -150}, {820, 120});
    title->fontStyle = FontStyle::Bold;
    Text* subtitle = CreateLabel("txt_win_subtitle", c, {820, 70}, kBodySize, ui::colours::kTeal);
    ui::SetRect(subtitle->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -240}, {820, 70});
    subtitle->fontStyle = FontStyle::Bold;
    // Measured from the card's top, this row's box spans 275 to 365 and the next 375 to 465. The
    // triple button begins at 495, so a third row would not fit without moving the buttons or
    // enlarging the card.
    Text* levelReward = CreateRewardRow("txt_win_level_reward", "LevelReward", c, 90);
    Text* headshotReward = CreateRewardRow("txt_win_headshot_reward", "HeadshotReward", c, -10);

    Button* triple = CreateLabelButton("DoubleDraw_Btn", "txt_win_triple", c, {640, 150});
    ui::SetRect(triple->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 250}, {640, 150});
    Image* video = ui::CreateImage("Video", triple->transform(), {84, 84}, Vec4{1, 1, 1, 1},
                                   Art(art::kIconAdvert));
    ui::SetRect(video->rectTransform(), {0, 0.5f}, {0, 0.5f}, {20, 5}, {84, 84}, {0, 0.5f});
    // The icon lies on the button and must not take its presses.
    video->raycastTarget = false;
    Button* claim =
        CreateLabelButton("Draw_Btn", "txt_win_claim", c, {440, 120}, ui::colours::kTeal);
    ui::SetRect(claim->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 95}, {440, 120});

    // ---- The gift card ----
    GameObject* gift = GameObject::CreateUI("Gift", p);
    // Same centre as the reward card, whose place it takes, so the two must not be shown together.
    ui::SetRect(gift->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {920, 560});
    Image* giftCard = CreateCard("Card", gift->transform(), {920, 560})->GetComponent<Image>();
    giftCard->rectTransform()->Stretch();
    Transform* g = giftCard->transform();
    GameObject* giftTitle = GameObject::CreateUI("Gift_Title", g);
    // The holder's box covers the card's top 220. The gift box and its label are its children, so
    // UI_Win can show or hide both through this one object.
    ui::SetRect(giftTitle->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -110}, {820, 220});
    Image* box = ui::CreateImage("Box", giftTitle->transform(), {170, 170}, Vec4{1, 1, 1, 1},
                                 Art(art::kIconGift));
    // Centred 60 above the holder's top, the picture stands 145 above the card's edge and overlaps
    // it by 25.
    ui::SetRect(box->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, 60}, {170, 170});
    Text* giftLabel = CreateLabel("txt_win_gift_title", giftTitle->transform(), {820, 70},
                                  kButtonSize, ui::colours::kNavy);
    ui::SetRect(giftLabel->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 20}, {820, 70});
    giftLabel->fontStyle = FontStyle::Bold;
    Slider* bar = CreateProgressBar("Gift_Slider", g, {720, 60});
    // Shifted 30 left to make room for the prize at its right end. The bar spans 70 to 790 of the
    // card's 920 and the prize 775 to 885, so it covers the bar's last 15.
    ui::SetRect(bar->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-30, 10}, {720, 60});
    Image* prize = ui::CreateImage("Prize", bar->transform(), {110, 110}, Vec4{1, 1, 1, 1},
                                   Art(art::kIconGift));
    ui::SetRect(prize->rectTransform(), {1, 0.5f}, {1, 0.5f}, {40, 0}, {110, 110});
    prize->raycastTarget = false;
    Button* openGift = CreateLabelButton("OpenGift_Btn", "txt_win_open_gift", g, {640, 150});
    ui::SetRect(openGift->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 120}, {640, 150});
    Button* next = CreateLabelButton("NextLevel_Btn", "txt_next_level", g, {640, 150});
    // Exactly the open button's rectangle: the two take turns in one place, so a change to one
    // position must be made to both. Both are left active here, and which one shows is up to the
    // screen.
    ui::SetRect(next->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 120}, {640, 150});
    // Hides the whole gift card at the start, while its children keep their own active flags for
    // when it is shown.
    gift->SetActive(false);

    auto* win = panel->AddComponent<UI_Win>();
    // Both cards rest at the same height, so one banner offset serves for both.
    win->UIPos_1 = kBannerOffset;
    win->UIPos_2 = kBannerOffset;
    win->m_UI_Obj_1 = reward;
    win->m_Win_Text = title;
    win->m_LevelReward_Text = levelReward;
    win->m_HeadshotReward_Text = headshotReward;
    win->m_DoubleDraw_Btn_Obj = triple->gameObject();
    win->m_Draw_Btn_Obj = claim->gameObject();
    win->m_UI_Obj_2 = gift;
    win->m_Gift_Title_Obj = giftTitle;
    win->m_Gift_Slider = bar;
    win->m_OpenGift_Btn_Obj = openGift->gameObject();
    win->m_NextLevel_Btn_Obj = next->gameObject();
    win->UI_Top_Obj = currencyBar;
    return panel;
}

}  // namespace game::scene
