// UI_SelectTarget's layout: the city shows through a dimmed backdrop; the title, then three
// contract cards, each wholly a button: two ordinary contracts and, below them,
// the special contract in gold with the video badge that unlocks it.
#include "engine/audio/audio.h"
#include "engine/res/res.h"
#include "game/art/art_paths.h"
#include "game/content/fp_music.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_select_target.h"

namespace game::scene {
using namespace engine;

namespace {

// The two parts of a built card that BuildSelectTargetPanel still has to hand to UI_SelectTarget;
// everything else on the card stays as CreateContract sets it.
struct Contract {
    Button* button;
    Text* info;
};

// Builds one card centred y above the panel's middle (negative is below). The special flag changes
// only the tint, the two icons and the two text keys, so both kinds share one geometry.
Contract CreateContract(const std::string& name, Transform* parent, float y, bool special) {
    Image* card = CreateCard(name, parent, {920, 320})->GetComponent<Image>();
    ui::SetRect(card->rectTransform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, y}, {920, 320});
    if (special) card->color = Vec4{1.0f, 0.93f, 0.72f, 1};
    auto* button = card->gameObject()->AddComponent<Button>();
    button->targetGraphic = card;
    button->pressedSink = 6;
    auto* sound = card->gameObject()->AddComponent<FP_BtnSound>();
    sound->audioClip = Resources::Load<AudioClip>("SFX/ui_button2");

    Image* badge = ui::CreateImage("Badge", card->transform(), {170, 170}, Vec4{1, 1, 1, 1},
                                   Art(special ? art::kIconStar : art::kIconCrosshair));
    ui::SetRect(badge->rectTransform(), {0, 0.5f}, {0, 0.5f}, {130, 0}, {170, 170});
    // The badge lies over the card's button, so it must let presses through; the Go icon does the
    // same.
    badge->raycastTarget = false;
    Text* title = CreateLabel(special ? "txt_select_special" : "txt_select_normal", card->transform(),
                              {460, 80}, kButtonSize, ui::colours::kNavy, TextAnchor::MiddleLeft);
    // The badge is centred at 130 and 170 wide, so it ends at 215; text starts at 250. The title
    // ends at 710 and the info at 730, short of the Go icon, which spans 760 to 880 of the card's
    // 920.
    ui::SetRect(title->rectTransform(), {0, 0.5f}, {0, 0.5f}, {250, 50}, {460, 80}, {0, 0.5f});
    title->fontStyle = FontStyle::Bold;
    // A long title shrinks towards 40 to stay inside its box, and never grows past the usual
    // button size.
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 40;
    title->resizeTextMaxSize = kButtonSize;
    Text* info = CreateLabel(special ? "txt_select_special_info" : "txt_select_normal_info",
                             card->transform(), {480, 110}, kSmallSize,
                             Vec4{0.25f, 0.29f, 0.40f, 1}, TextAnchor::UpperLeft);
    ui::SetRect(info->rectTransform(), {0, 0.5f}, {0, 0.5f}, {250, -40}, {480, 110}, {0, 0.5f});
    Image* go = ui::CreateImage("Go", card->transform(), {120, 120}, Vec4{1, 1, 1, 1},
                                Art(special ? art::kIconAdvert : art::kIconPlay));
    ui::SetRect(go->rectTransform(), {1, 0.5f}, {1, 0.5f}, {-100, 0}, {120, 120});
    go->raycastTarget = false;
    return {button, info};
}

}  // namespace

GameObject* BuildSelectTargetPanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_SelectTarget", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);
    Text* title = CreateLabel("txt_select_title", p, {960, 140}, kTitleSize, {1, 1, 1, 1});
    // The title hangs from the top while the cards are placed from the middle. Its box ends 360
    // below the top and the first card reaches 540 above the middle, so they stay apart on a panel
    // taller than 1800.
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -290}, {960, 140});
    title->fontStyle = FontStyle::Bold;

    // Cards are 320 tall, so centres at 380 and 20 leave a gap of 40, and 20 to -380 leaves 80,
    // setting the special contract apart.
    Contract first = CreateContract("Target_Btn_1", p, 380, false);
    Contract second = CreateContract("Target_Btn_2", p, 20, false);
    Contract special = CreateContract("SpecialTarget_Btn", p, -380, true);

    // The fields are filled only after AddComponent returns, so code that runs while the component
    // is being attached can't rely on them.
    auto* select = panel->AddComponent<UI_SelectTarget>();
    select->m_Target_Btn_Obj_1 = first.button->gameObject();
    select->m_Target_Info_Text_1 = first.info;
    select->m_Target_Btn_Obj_2 = second.button->gameObject();
    select->m_Target_Info_Text_2 = second.info;
    select->m_SpecialTarget_Btn_Obj = special.button->gameObject();
    select->m_SpecialTarget_Info_Text = special.info;
    // The second contract's button is the scene's to wire.
    second.button->onClick.AddListener([select] { select->OnClick_Target_Btn_2(); });
    return panel;
}

}  // namespace game::scene
