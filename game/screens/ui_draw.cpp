/*
 * Runs the sketching screen as a chain of timed sequences and button handlers around two counters,
 * curEnemy and curClueNum. Init clears the paint, starts group 0 and leads through IOnStart to
 * IOnShow_DialogUI, which shows one clue, advances the counters and decides which button comes
 * next. That button leads back to the dialog, through IOnNextEnemy for a new group, until the
 * finish button gives the cameras their render textures. Beside this, promptState drives the hint
 * hand, which Update moves between its press and release sequences.
 */
#include "game/screens/ui_draw.h"

#include "engine/input/input.h"
#include "engine/paint/paint.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/draw_obj_anim.h"
#include "game/screens/ui_draw_color_item.h"
#include "game/services/game_advert.h"
#include "game/tables/static_data.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_game.h"

namespace game {
using namespace engine;

namespace {

void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.Get()) g->SetActive(on);
}

void Wire(const Ref<GameObject>& obj, std::function<void()> fn) {
    if (GameObject* b = obj.Get())
        if (auto* button = b->GetComponent<Button>()) button->onClick.AddListener(std::move(fn));
}

Camera* MainCamera() {
    return UI_Config::Instance ? UI_Config::Instance->MainCamera.Get() : nullptr;
}

/// The clue text of a clue id; nothing for an id without a record.
std::optional<std::string> ClueText(int id) {
    const ClueData* clue = UI_Config::GetClueData(id);
    if (!clue) return std::nullopt;
    return UI_Config::Instance ? UI_Config::Instance->GetTxt_Clue(clue->info) : std::string();
}

}  // namespace

void UI_Draw::Awake() {
    instance = this;
    // Listeners add up, so a second Awake without this guard would make each click run its handler
    // twice.
    if (wired_) return;
    wired_ = true;
    Wire(m_Refresh_Btn_Obj, [this] { OnClick_Refresh_Btn(); });
    Wire(m_NextClue_Btn_Obj, [this] { OnClick_NextClue_Btn(); });
    Wire(m_NextEnemy_Btn_Obj, [this] { OnClick_NextEnemy_Btn(); });
    Wire(m_Finish_Btn_Obj, [this] { OnClick_Finish_Btn(); });
    Wire(m_Eraser_Btn_Obj, [this] { OnClick_Eraser_Btn(); });
    Wire(m_Pause_Btn_Obj, [this] { OnClick_Pause_Btn(); });
}

void UI_Draw::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Draw::OpenPanel() {
    Init();
    UIParent::OpenPanel();
}

int UI_Draw::GroupCount() const {
    return FP_Game::instance ? int(FP_Game::instance->enemyNums.size()) : 0;
}

std::vector<int> UI_Draw::GroupClues(int group) const {
    if (!FP_Game::instance) return {};
    auto it = FP_Game::instance->clueDic.find(group);
    return it == FP_Game::instance->clueDic.end() ? std::vector<int>{} : it->second;
}

void UI_Draw::ShowCamera(int i, bool on) {
    if (i >= 0 && i < kGroups) Show(m_Camera_Objs[size_t(i)], on);
}

// Leaves the previous camera on; hiding it is the caller's job, done by Init for all cameras and
// by IOnNextEnemy for the one before. An index outside 0 to 2 changes nothing.
void UI_Draw::StartGroup(int i) {
    if (i < 0 || i >= kGroups) return;
    GameObject* camObj = m_Camera_Objs[size_t(i)].Get();
    if (!camObj) return;
    camObj->SetActive(true);
    if (Transform* mannequin = camObj->transform()->GetChild(0))
        if (auto* slide = mannequin->gameObject()->GetComponent<DrawObjAnim>()) slide->Init();
    // Both brushes look through the camera of the mannequin on show.
    Camera* cam = camObj->GetComponent<Camera>();
    for (const Ref<GameObject>& brush : {m_DrawPaint_Obj, m_EraserPaint_Obj})
        if (GameObject* b = brush.Get())
            if (auto* painter = b->GetComponent<ScreenInputPainter>()) painter->SetCamera(cam);
}

void UI_Draw::Init() {
    promptState = 0;
    ShowPrompt(false);
    UserData::SetFirstEvent("First_Draw");
    if (Camera* main = MainCamera()) {
        if (Transform* backdrop = main->transform()->GetChild(0)) backdrop->gameObject()->SetActive(true);
        main->transform()->SetPosition({-1000, 0, 0});
    }
    // This must come before StartGroup(0), because it switches the cameras on and then off again
    // and would hide the first mannequin.
    OnInit_Draw();
    // Finishing an earlier sketch left these cameras drawing into render textures with a solid
    // background, so both settings are put back before a mannequin is shown on screen again.
    for (const Ref<GameObject>& obj : m_Camera_Objs) {
        if (GameObject* g = obj.Get()) {
            if (auto* cam = g->GetComponent<Camera>()) {
                cam->targetTexture = nullptr;
                cam->clearFlags = CameraClearFlags::Depth;  // the mannequin over the screen
            }
            g->SetActive(false);
        }
    }
    curEnemy = 0;
    curClueNum = 0;
    isShowNext = false;
    clueList = GroupClues(0);
    StartGroup(0);
    Show(m_Paint_Obj, true);
    Show(m_Draw_List_Obj, true);
    Show(m_Dialog_UI_Obj, false);
    Show(m_NextClue_Btn_Obj, false);
    Show(m_NextEnemy_Btn_Obj, false);
    Show(m_Finish_Btn_Obj, false);
    if (Transform* list = m_Color_List_Tra.Get())
        for (int i = 0; i < list->childCount(); ++i)
            if (auto* item = list->GetChild(i)->gameObject()->GetComponent<UI_Draw_Color_Item>())
                item->Init(i, i < int(m_Colors.size()) ? m_Colors[size_t(i)] : Vec4(0, 0, 0, 1));
    // Comes after the palette loop, since each item's Init hides its tick. Choosing the kept
    // colour also brings back the paint brush, which the eraser or the finish button may have
    // hidden.
    OnDrawColor(curColorID, curColor);
    StartSequence(IOnStart());
}

void UI_Draw::OnInit_Draw() {
    Show(m_Draw_List_Obj, true);
    // The cameras are shown so that every mannequin's paintable texture exists.
    for (int i = 0; i < kGroups; ++i) ShowCamera(i, true);
    PaintableTexture::ClearAll();
    PaintableTexture::ClearAllUndoStates();
    for (int i = 0; i < kGroups; ++i) ShowCamera(i, false);
}

Sequence UI_Draw::IOnStart() {
    co_await WaitForSeconds(0.5f);
    StartSequence(IOnShow_DialogUI());
}

// Shows the clue at index curClueNum, then counts it, so after the increment curClueNum is the
// number of clues shown. With three clues the first run writes 1/3 and ends on the next-clue
// button; the third writes 3/3, finds 3 < 3 false and moves on to the next group. The buttons stay
// hidden through both half-second waits, so no click on them can start an overlapping run.
Sequence UI_Draw::IOnShow_DialogUI() {
    Show(m_Dialog_UI_Obj, false);
    Show(m_Finish_Btn_Obj, false);
    Show(m_NextClue_Btn_Obj, false);
    Show(m_NextEnemy_Btn_Obj, false);
    if (curClueNum >= 0 && curClueNum < int(clueList.size()))
        if (auto text = ClueText(clueList[size_t(curClueNum)]))
            if (Text* t = m_Clue_Info_Text.Get()) t->text = *text;
    GameObject* dialog = m_Dialog_UI_Obj.Get();
    if (dialog)
        if (Transform* start = m_DialogStartPos_Tra.Get()) {
            Tween::KillTweensOf(dialog->transform());  // the last clue's slide, if still running
            dialog->transform()->SetPosition(start->position());
        }
    Show(m_ClueNum_Obj, false);
    if (Text* t = m_ClueNum_Text.Get())
        t->text = std::to_string(curClueNum + 1) + "/" + std::to_string(clueList.size());
    Show(m_Dialog_UI_Obj, true);
    ++curClueNum;
    co_await WaitForSeconds(0.5f);

    if (GameObject* d = m_Dialog_UI_Obj.Get())
        if (Transform* end = m_DialogEndPos_Tra.Get())
            Tween::Move(d->transform(), end->position(), 0.5f);
    co_await WaitForSeconds(0.5f);

    // The place of this call matters: DecidePrompt expects curClueNum to include the clue just
    // shown and curEnemy still to name its group. After the increment below, a first group with a
    // single clue would already look like group 1 and get no hand.
    DecidePrompt();
    Show(m_ClueNum_Obj, true);
    if (curClueNum < int(clueList.size())) {
        Show(m_Finish_Btn_Obj, false);
        Show(m_NextClue_Btn_Obj, true);
    } else {
        // curEnemy moves on as soon as the last clue is out, not when the button is pressed. With
        // two groups it becomes 1 after the first, which arms isShowNext, and 2 after the second,
        // which equals GroupCount() and brings the finish button.
        ++curEnemy;
        if (curEnemy >= GroupCount()) {
            Show(m_Finish_Btn_Obj, true);
        } else {
            Show(m_Finish_Btn_Obj, false);
            isShowNext = true;
        }
        Show(m_NextClue_Btn_Obj, false);
    }
}

void UI_Draw::Update() {
    // The next group's button waits for the first release after the last clue has settled,
    // usually the end of the stroke being painted.
    if (isShowNext && Input::GetPointerUp()) {
        isShowNext = false;
        Show(m_NextEnemy_Btn_Obj, true);
    }
    if (promptState == 2) {
        GameObject* path = m_PromptPos_Obj.Get();
        GameObject* hand = m_Hand_Obj.Get();
        const int points = path ? path->transform()->childCount() : 0;
        if (promptPosID >= points) {
            StartRelease();
        } else if (hand) {
            const Vec3 at = hand->transform()->position();
            const Vec3 to = path->transform()->GetChild(promptPosID)->position();
            const Vec3 d = to - at;
            const float len = glm::length(d), step = animSpeed * Time::deltaTime();
            // A step that reaches the point lands on it exactly, which prevents overshoot and also
            // keeps a zero len out of the division. At speed 150 and a frame of 0.02 s the hand
            // moves 3 units.
            hand->transform()->SetPosition(len <= step ? to : at + d / len * step);
            if (glm::length(to - hand->transform()->position()) < 1) ++promptPosID;
        }
    } else if (promptState == 3) {
        // The countdown runs alongside IOnPromptRelease, which takes about 1 s to hide the hand;
        // with promptInterval at 1.5 the hand is gone for about 0.5 s before the next press.
        time -= Time::deltaTime();
        if (time <= 0) StartPress();
    }
}

void UI_Draw::OnClick_NextEnemy_Btn() {
    StartSequence(IOnNextEnemy());
}

Sequence UI_Draw::IOnNextEnemy() {
    // Pressed once: a second press before the dialog comes would skip the group's first clue.
    Show(m_NextEnemy_Btn_Obj, false);
    if (GameAdvert* ads = GameAdvert::instance)
        ads->IsShowInterstitial(StaticData::AD_DrawVar, "FinishDraw");
    // curEnemy already names the new group, so the mannequin just finished is the one before it.
    ShowCamera(curEnemy - 1, false);
    curClueNum = 0;
    clueList = GroupClues(curEnemy);
    StartGroup(curEnemy);
    co_await WaitForSeconds(0.5f);
    StartSequence(IOnShow_DialogUI());
}

void UI_Draw::OnDrawColor(int _id, Vec4 _color) {
    (void)_color;  // the palette's own entry is the colour applied
    if (GameObject* eraser = m_Eraser_Btn_Obj.Get())
        if (Transform* mark = eraser->transform()->GetChild(3)) mark->gameObject()->SetActive(false);
    // At most one of the two brushes is left active, so choosing a colour also ends erasing.
    // OnClick_Eraser_Btn does the reverse and leaves curColorID alone, so the next opening selects
    // that colour again.
    Show(m_EraserPaint_Obj, false);
    Show(m_DrawPaint_Obj, true);
    curColorID = _id;
    if (_id >= 0 && _id < int(m_Colors.size())) curColor = m_Colors[size_t(_id)];
    if (Transform* list = m_Color_List_Tra.Get())
        for (Transform* child : list->children())
            if (auto* item = child->gameObject()->GetComponent<UI_Draw_Color_Item>())
                if (GameObject* tick = item->m_Tick_Img_Obj.Get()) tick->SetActive(item->id == _id);
    if (GameObject* brush = m_DrawPaint_Obj.Get())
        if (auto* sphere = brush->GetComponent<SphereBrush>()) sphere->SetColor(curColor);
}

void UI_Draw::OnClick_Eraser_Btn() {
    if (GameObject* eraser = m_Eraser_Btn_Obj.Get())
        if (Transform* mark = eraser->transform()->GetChild(3)) mark->gameObject()->SetActive(true);
    Show(m_DrawPaint_Obj, false);
    Show(m_EraserPaint_Obj, true);
    if (Transform* list = m_Color_List_Tra.Get())
        for (Transform* child : list->children())
            if (auto* item = child->gameObject()->GetComponent<UI_Draw_Color_Item>())
                if (GameObject* tick = item->m_Tick_Img_Obj.Get()) tick->SetActive(false);
}

void UI_Draw::OnClick_Refresh_Btn() {
    PaintableTexture::UndoAllOnAll();
}

void UI_Draw::OnClick_NextClue_Btn() {
    // DecidePrompt returns without touching the hand from the second clue on, so the hand has to
    // be stopped here.
    StopPrompt();
    StartSequence(IOnShow_DialogUI());
}

void UI_Draw::OnClick_Pause_Btn() {
    UIManager::OpenUI(UIID::UI_Pause, UIID::UI_None);
}

void UI_Draw::OnRefresh_Language() {
    // curClueNum is one past the clue on display: at 2 the text comes from clueList[1]. At 0 no
    // clue of this group has been counted yet.
    if (curClueNum < 1 || curClueNum > int(clueList.size())) return;
    if (auto text = ClueText(clueList[size_t(curClueNum - 1)]))
        if (Text* t = m_Clue_Info_Text.Get()) t->text = *text;
}

void UI_Draw::OnClick_Finish_Btn() {
    if (GameAdvert* ads = GameAdvert::instance) {
        ads->IsShowInterstitial(StaticData::AD_DrawVar, "FinishDraw");
        ads->IsShowInterstitial(StaticData::AD_FinishDrawVar, "FinishDraw");
    }
    UserData::SetFirstEvent("First_FinishDraw");
    if (Camera* main = MainCamera())
        if (Transform* backdrop = main->transform()->GetChild(0))
            backdrop->gameObject()->SetActive(false);
    UIManager::CloseUI(gameObject(), false);
    UIManager::OpenUI(UIID::UI_Play, UIID::UI_None);
    Show(m_DrawPaint_Obj, false);
    Show(m_EraserPaint_Obj, false);
    // From now on each group's mannequin renders into its own picture for the target strip.
    const int groups = GroupCount();
    for (int i = 0; i < kGroups; ++i) {
        GameObject* g = m_Camera_Objs[size_t(i)].Get();
        if (!g) continue;
        // IOnNextEnemy has switched off the earlier groups' cameras, so those in use are switched
        // on again. With two groups, cameras 0 and 1 turn on, while camera 2 is not switched on
        // but still receives its texture and clear flags.
        if (i < groups) g->SetActive(true);
        if (auto* cam = g->GetComponent<Camera>()) {
            cam->targetTexture = m_Camera_RenderTextures[size_t(i)];
            cam->clearFlags = CameraClearFlags::SolidColor;
        }
    }
}

// ---- The hand (first level only) ----

void UI_Draw::ShowPrompt(bool on) {
    Show(m_Hand_Obj, on);
    Show(m_PromptPos_Obj, on);
}

void UI_Draw::SetHandSprite(int which) {
    GameObject* hand = m_Hand_Obj.Get();
    if (!hand) return;
    if (Transform* picture = hand->transform()->GetChild(0))
        if (auto* img = picture->gameObject()->GetComponent<Image>())
            img->sprite = m_HandAnim_Sprites[size_t(which)];
}

void UI_Draw::DecidePrompt() {
    if (curEnemy > 0 || curClueNum >= 2) return;
    if (UserData::GetRecentMode() == 1 && UserData::GetRecentLevel() == 1) {
        promptState = 1;
        ShowPrompt(true);
        StartPress();
    } else {
        promptState = 0;
        ShowPrompt(false);
    }
}

void UI_Draw::StopPrompt() {
    promptState = 0;
    ShowPrompt(false);
    // A press or release sequence still in its wait would otherwise resume and go on changing the
    // hand's picture or way point.
    StopSequence(pressSeq_);
    StopSequence(releaseSeq_);
    pressSeq_ = releaseSeq_ = 0;
}

void UI_Draw::StartPress() {
    StopSequence(pressSeq_);
    pressSeq_ = StartSequence(IOnPromptPress());
}

void UI_Draw::StartRelease() {
    StopSequence(releaseSeq_);
    releaseSeq_ = StartSequence(IOnPromptRelease());
}

Sequence UI_Draw::IOnPromptPress() {
    // State 1 keeps Update from moving the hand during the half-second press; state 2 at the end
    // sets it going towards point 1. Both writes are skipped at 0, so a prompt that has been
    // turned off is not revived here.
    if (promptState != 0) promptState = 1;
    Show(m_Hand_Obj, true);
    SetHandSprite(0);
    if (GameObject* hand = m_Hand_Obj.Get())
        if (GameObject* path = m_PromptPos_Obj.Get())
            if (Transform* first = path->transform()->GetChild(0))
                hand->transform()->SetPosition(first->position());
    co_await WaitForSeconds(0.5f);
    SetHandSprite(1);
    promptPosID = 1;
    if (promptState != 0) promptState = 2;
}

Sequence UI_Draw::IOnPromptRelease() {
    time = promptInterval;
    if (promptState != 0) promptState = 3;
    Show(m_Hand_Obj, true);
    SetHandSprite(1);
    co_await WaitForSeconds(0.5f);
    SetHandSprite(0);
    co_await WaitForSeconds(0.5f);
    Show(m_Hand_Obj, false);
}

}  // namespace game
