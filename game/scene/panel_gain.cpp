// UI_Gain's layout: over a dimmed backdrop, light rays behind a card that shows the prize (an
// item's picture, or a currency icon with its amount) and the collect button.
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_gain.h"

namespace game::scene {
using namespace engine;

// Lays out the reward screen with two alternative prize displays, a picture alone or an icon with
// an amount, and passes both to a UI_Gain component. The contents set here are just initial ones.
GameObject* BuildGainPanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_Gain", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);
    // Created before the card so that it lies behind it. At 1100 units against the card's 820 by
    // 900, the rays show 140 beyond each side.
    CreatePicture("Rays", p, art::kEffectRays, {1100, 1100}, {0, 80});
    GameObject* card = CreateCard("Card", p, {820, 900}, {0, 0});
    Transform* c = card->transform();

    Text* title = CreateLabel("txt_gain_title", c, {760, 130}, kTitleSize);
    title->fontStyle = FontStyle::Bold;
    FitOnOneLine(title);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -100}, {760, 130});

    CreatePicture("Glow", c, art::kEffectGlow, {560, 560}, {0, 20});
    GameObject* item = GameObject::CreateUI("Award_1", c);
    ui::SetRect(item->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {600, 400});
    Image* itemPicture = CreatePicture("Award_Img_1", item->transform(), art::kIconWeapon, {580, 340});

    GameObject* currency = GameObject::CreateUI("Award_2", c);
    // Same rectangle as Award_1, centred on the glow, because the two are alternatives. Keep both
    // the same when moving either.
    ui::SetRect(currency->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {600, 400});
    Image* icon = CreatePicture("Award_Img_2", currency->transform(), art::kIconGold, {260, 260},
                                {0, 60});
    Text* amount = ui::CreateText("AwardNum_2", currency->transform(), "", {600, 110}, kTitleSize,
                                  ui::colours::kNavy);
    amount->fontStyle = FontStyle::Bold;
    // The amount fills 20 to 130 above the holder's bottom, and the icon's lower edge is also at
    // 130 (200 + 60 - 130), so they meet without overlapping.
    ui::SetRect(amount->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 20}, {600, 110}, {0.5f, 0});

    Button* close = CreateLabelButton("Close_Btn", "txt_gain_close", c, {520, 170});
    ui::SetRect(close->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 80}, {520, 170}, {0.5f, 0});
    FitOnOneLine(Caption(close));

    auto* gain = panel->AddComponent<UI_Gain>();
    gain->m_Close_Btn_Obj = close->gameObject();
    gain->m_Award_Obj_1 = item;
    gain->m_Award_Img_1 = itemPicture;
    gain->m_Award_Obj_2 = currency;
    gain->m_Award_Img_2 = icon;
    gain->m_AwardNum_Text_2 = amount;
    return panel;
}

}  // namespace game::scene
