/*
 * Holds the level while its settings and exits are on screen. Opening swaps the banners, then Init
 * pauses play, places the content and fills the controls from the profile; a click on a switch
 * changes the profile and redraws the switch from it. The exits share OnClose and differ in what
 * they do to the level around it.
 */
#include "game/screens/ui_pause.h"

#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/progression_world.h"
#include "game/services/game_advert.h"
#include "game/ui/ui_manager.h"

namespace game {
using namespace engine;

namespace {

// Wires a button to a handler of `owner`, for as long as the owner lives.
void Bind(const Ref<GameObject>& obj, const Object* owner, std::function<void()> fn) {
    if (GameObject* g = obj.Get())
        if (Button* b = g->GetComponent<Button>()) b->onClick.AddListener(owner, std::move(fn));
}

// Null goes in and comes out, so lookups can be nested and only the last result needs a test.
GameObject* Child(GameObject* g, int index) {
    Transform* c = g ? g->transform()->GetChild(index) : nullptr;
    return c ? c->gameObject() : nullptr;
}

}  // namespace

void UI_Pause::Awake() {
    if (wired_) return;
    wired_ = true;
    // Has to be recorded before Init moves the content, since Init works from this value.
    if (GameObject* g = m_UI_Obj.Get()) uiStartPos = g->transform()->position();
    Bind(m_ReturnMain_Btn_Obj, this, [this] { OnClick_ReturnMain_Btn(); });
    Bind(m_RestartGame_Btn_Obj, this, [this] { OnClick_RestartGame_Btn(); });
    Bind(m_Close_Btn_Obj, this, [this] { OnClick_ReturnGame_Btn(); });
    Bind(m_Sound_Btn_Obj, this, [this] { OnClick_Sound_Btn(); });
    Bind(m_Shake_Btn_Obj, this, [this] { OnClick_Shake_Btn(); });
    if (Dropdown* d = m_Language_Dropdown.Get())
        d->onValueChanged.AddListener(this, [this](int v) { OptionLang(v); });
}

void UI_Pause::OpenPanel() {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->DestroyBanner();
        ads->RequestBanner_2();
    }
    Init();
    UIParent::OpenPanel();
}

// Reverses the banner swap made by OpenPanel, so a way out that skipped ClosePanel would leave the
// large banner up.
void UI_Pause::ClosePanel(bool isAnim) {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->RequestBanner();
        ads->DestroyBanner_2();
    }
    UIParent::ClosePanel(isAnim);
}

// The place is worked out from uiStartPos and not from the current position, so repeated openings
// do not make the content drift. With uiPos.y at 100 and screenVar at 0.8, it sits 100 * 0.2 = 20
// units below its start.
void UI_Pause::Init() {
    progression::SetPause();
    // Without a large banner (offline, or adverts removed) the content keeps its place.
    if (GameObject* g = m_UI_Obj.Get())
        g->transform()->SetPosition(UI_Config::IsAdaptiveUI()
                                        ? uiStartPos
                                        : uiStartPos - uiPos * (1 - UI_Config::screenVar));
    OnInit_Shake();
    OnInit_Sound();
    OnInit_Lang();
}

void UI_Pause::ShowSwitch(const Ref<GameObject>& button, bool on,
                          const std::shared_ptr<Sprite>& icon) {
    GameObject* back = Child(button.Get(), 0);
    if (back)
        if (Image* img = back->GetComponent<Image>()) img->sprite = m_Btn_Sprites[on ? 1 : 0];
    if (GameObject* onChild = Child(back, 0)) onChild->SetActive(on);
    if (GameObject* offChild = Child(back, 1)) offChild->SetActive(!on);
    if (GameObject* glyph = Child(button.Get(), 1))
        if (Image* img = glyph->GetComponent<Image>()) img->sprite = icon;
}

void UI_Pause::OnInit_Sound() {
    const bool on = UserData::IsOpenSound();
    ShowSwitch(m_Sound_Btn_Obj, on, m_Btn_Sprites[on ? 3 : 2]);
}

void UI_Pause::OnInit_Shake() {
    const bool on = UserData::IsOpenShake();
    const auto& own = m_ShakeIcon_Sprites[on ? 1 : 0];
    ShowSwitch(m_Shake_Btn_Obj, on, own ? own : m_Btn_Sprites[on ? 3 : 2]);
}

void UI_Pause::OnInit_Lang() {
    Dropdown* d = m_Language_Dropdown.Get();
    if (!d) return;
    // Init runs on every opening; without the clearing, the languages would be listed once more
    // each time.
    d->ClearOptions();
    std::vector<std::string> names;
    if (UI_Config::langConfig)
        for (const LanguageData& row : UI_Config::langConfig->langs) names.push_back(row.name);
    // Options are added in row order, yet a row's id is used to select one and OptionLang looks
    // the index up as an id. Each id must therefore equal its row's position.
    d->AddOptions(names);
    // The option index is the record id; filling the list is no choice of the player's.
    if (const LanguageData* current = UI_Config::GetLanguageData(UserData::GetLang()))
        d->SetValueWithoutNotify(current->id);
    d->RefreshShownValue();
}

void UI_Pause::OnClick_Sound_Btn() {
    if (UserData::IsOpenSound())
        UserData::CloseSound();
    else
        UserData::OpenSound();
    OnInit_Sound();
}

void UI_Pause::OnClick_Shake_Btn() {
    if (UserData::IsOpenShake())
        UserData::CloseShake();
    else
        UserData::OpenShake();
    OnInit_Shake();
}

void UI_Pause::OptionLang(int val) {
    (void)val;  // the drop-down's own value is read, as it shows it
    Dropdown* d = m_Language_Dropdown.Get();
    if (!d || !UI_Config::Instance) return;
    if (const LanguageData* row = UI_Config::GetLanguageData(d->value()))
        UI_Config::Instance->SetLang(row->lang);
    progression::RefreshDrawLanguage();
}

void UI_Pause::OnClose() {
    UIManager::CloseUI(gameObject(), false);
    progression::RefreshDrawLanguage();
}

void UI_Pause::OnClick_ReturnGame_Btn() {
    progression::SetPlaying();
    OnClose();
}

void UI_Pause::OnClick_RestartGame_Btn() {
    // Only a running shooting panel is restarted; from the drawing screen this button just closes
    // the pause panel.
    if (progression::PanelActive(int(UIID::UI_Play))) {
        progression::SetPlaying();
        progression::RestartPlay();
    }
    OnClose();
}

// Unlike the other two exits, this one does not call SetPlaying: the level is left, and its play
// and draw panels are closed.
void UI_Pause::OnClick_ReturnMain_Btn() {
    OnClose();
    UIManager::CloseUIByID(UIID::UI_Play);
    UIManager::OpenUI(UIID::UI_Main, UIID::UI_None);
    UIManager::CloseUIByID(UIID::UI_Draw);
}

}  // namespace game
