// UI_Pause's layout: over a dimmed backdrop, a card with the title, the sound and vibration rows
// (icon, name, switch: the whole row takes the press), the language row with its drop-down, the
// resume button and, side by side, restart and main menu. With the large top banner showing the
// card moves down by uiPos (scaled by 1 - screenVar).
#include "engine/audio/audio.h"
#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/content/fp_music.h"
#include "game/art/art_paths.h"
#include "game/scene/layout.h"
#include "game/scene/panels.h"
#include "game/screens/ui_pause.h"

namespace game::scene {
using namespace engine;

namespace {

constexpr float kRowWidth = 780, kRowHeight = 140;

// A settings row at `y` from the card's top: the name between an icon at the left and the
// control at the right.
GameObject* CreateRow(const std::string& name, const std::string& key, Transform* card, float y) {
    GameObject* row = GameObject::CreateUI(name, card);
    ui::SetRect(row->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, y}, {kRowWidth, kRowHeight});
    Text* label = CreateLabel(key, row->transform(), {400, 100}, kBodySize, ui::colours::kNavy,
                              TextAnchor::MiddleLeft);
    ui::SetRect(label->rectTransform(), {0, 0.5f}, {0, 0.5f}, {140, 0}, {400, 100}, {0, 0.5f});
    FitOnOneLine(label);
    return row;
}

// A switch: child 0 the background (its child 0 shown when on, child 1 when off), child 1 the
// icon. The row is the button.
Button* CreateSwitch(const std::string& name, const std::string& key, Transform* card, float y,
                     const char* icon) {
    GameObject* row = CreateRow(name, key, card, y);
    auto* hit = row->AddComponent<Image>(Vec4(0, 0, 0, 0));
    auto* button = row->AddComponent<Button>();
    button->targetGraphic = hit;
    button->transition = Transition::None;

    Image* back = ui::CreateImage("Switch", row->transform(), {208, 104}, Vec4{1, 1, 1, 1},
                                  Art(art::kSwitchOn));
    back->type = ImageType::Simple;
    back->raycastTarget = false;
    ui::SetRect(back->rectTransform(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {208, 104}, {1, 0.5f});
    CreatePicture("On", back->transform(), art::kIconCheck, {44, 44}, {-48, 0});
    CreatePicture("Off", back->transform(), art::kIconClose, {40, 40}, {48, 0})
        ->gameObject()
        ->SetActive(false);
    back->transform()->SetSiblingIndex(0);
    Image* glyph = CreatePicture("Icon", row->transform(), icon, {110, 110});
    ui::SetRect(glyph->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {110, 110}, {0, 0.5f});
    glyph->transform()->SetSiblingIndex(1);
    auto* click = row->AddComponent<FP_BtnSound>();
    click->audioClip = Resources::Load<AudioClip>("SFX/ui_button2");
    return button;
}

}  // namespace

GameObject* BuildPausePanel(Transform* root) {
    GameObject* panel = CreatePanel("UI_Pause", root);
    Transform* p = panel->transform();
    CreateBackdrop(p);
    GameObject* card = CreateCard("UI_Obj", p, {900, 1020}, {0, 0});
    Transform* c = card->transform();

    Text* title = CreateLabel("txt_pause_title", c, {760, 130}, kTitleSize);
    title->fontStyle = FontStyle::Bold;
    FitOnOneLine(title);
    ui::SetRect(title->rectTransform(), {0.5f, 1}, {0.5f, 1}, {0, -100}, {760, 130});

    Button* sound = CreateSwitch("Sound_Btn", "txt_pause_sound", c, -235, art::kIconSoundOn);
    Button* shake =
        CreateSwitch("Shake_Btn", "txt_pause_vibration", c, -375, art::kIconVibrationOn);

    GameObject* language = CreateRow("Language", "txt_pause_language", c, -515);
    Image* globe = CreatePicture("Icon", language->transform(), art::kIconLanguage, {110, 110});
    ui::SetRect(globe->rectTransform(), {0, 0.5f}, {0, 0.5f}, {0, 0}, {110, 110}, {0, 0.5f});
    Dropdown* dropdown = ui::CreateDropdown("Language_Dropdown", language->transform(), {}, {360, 120});
    ui::SetRect(dropdown->rectTransform(), {1, 0.5f}, {1, 0.5f}, {0, 0}, {360, 120}, {1, 0.5f});
    dropdown->maxVisibleItems = 8;  // every language at once, no scrolling

    Button* resume = CreateLabelButton("Close_Btn", "txt_pause_resume", c, {600, 170});
    ui::SetRect(resume->rectTransform(), {0.5f, 0}, {0.5f, 0}, {0, 230}, {600, 170}, {0.5f, 0});
    Button* restart = CreateLabelButton("RestartGame_Btn", "txt_pause_restart", c, {370, 150},
                                        ui::colours::kTeal);
    ui::SetRect(restart->rectTransform(), {0.5f, 0}, {0.5f, 0}, {-200, 65}, {370, 150}, {0.5f, 0});
    Button* home = CreateLabelButton("ReturnMain_Btn", "txt_main_menu", c, {370, 150},
                                     ui::colours::kTeal);
    ui::SetRect(home->rectTransform(), {0.5f, 0}, {0.5f, 0}, {200, 65}, {370, 150}, {0.5f, 0});

    for (Button* b : {resume, restart, home}) FitOnOneLine(Caption(b));

    auto* pause = panel->AddComponent<UI_Pause>();
    // Room for the large top banner, 250 / 360 of the screen's width tall: on a 9:16 screen the
    // card moves down until its top clears the banner.
    pause->uiPos = {0, 400 * Canvas::ScreenSize().x / 1080, 0};
    pause->m_UI_Obj = card;
    pause->m_Close_Btn_Obj = resume->gameObject();
    pause->m_ReturnMain_Btn_Obj = home->gameObject();
    pause->m_RestartGame_Btn_Obj = restart->gameObject();
    pause->m_Sound_Btn_Obj = sound->gameObject();
    pause->m_Shake_Btn_Obj = shake->gameObject();
    pause->m_Language_Obj = language;
    pause->m_Language_Dropdown = dropdown;
    pause->m_Btn_Sprites = {Art(art::kSwitchOff), Art(art::kSwitchOn), Art(art::kIconSoundOff),
                            Art(art::kIconSoundOn)};
    pause->m_ShakeIcon_Sprites = {Art(art::kIconVibrationOff), Art(art::kIconVibrationOn)};
    return panel;
}

}  // namespace game::scene
