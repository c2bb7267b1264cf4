/*
 * Runs the shooting part of a level: aiming, scope zoom, shots, reloading and the result. Each
 * frame, input sets shootState and turns the view, then OnUpdate_ShootState moves the zoom or the
 * reload on according to that state. Releasing the pointer with the scope open fires through the
 * screen centre, and spending the last bullet blocks input until the magazine is full again. Init
 * must have run first, since both halves of Update wait for isStart. The shared gameState decides
 * whether input counts and lets only the first result of a level stand.
 */
#include "game/screens/ui_play.h"

#include <algorithm>
#include <set>

#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "game/content/fp_music.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/level_links.h"
#include "game/screens/scope_recoil.h"
#include "game/screens/ui_gift.h"
#include "game/screens/ui_play_target_img.h"
#include "game/services/game_advert.h"
#include "game/tables/static_data.h"
#include "game/ui/ui_manager.h"
#include "game/world/fp_camera_pos.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "game/world/fp_player.h"

namespace game {
using namespace engine;

namespace {

/// Magazines above this many bullets show the compact counter instead of the icon row.
constexpr int kBulletIcons = 6;
/// The drag turns the view as a 60-frames-a-second frame would, whatever the frame rate: a
/// stutter does not make the view jump.
constexpr float kPanFrameTime = 1.0f / 60;

void Show(const Ref<GameObject>& g, bool on) {
    if (GameObject* obj = g.Get()) obj->SetActive(on);
}

bool Shown(const Ref<GameObject>& g) {
    return g && g->activeSelf();
}

// Accepts null and returns null, which the nested calls in OnSubBullet rely on.
GameObject* Child(const GameObject* g, int index) {
    Transform* c = g ? g->transform()->GetChild(index) : nullptr;
    return c ? c->gameObject() : nullptr;
}

void Bind(const Ref<GameObject>& obj, const Object* owner, std::function<void()> fn) {
    if (GameObject* g = obj.Get())
        if (Button* b = g->GetComponent<Button>()) b->onClick.AddListener(owner, std::move(fn));
}

// Without a level controller the answer is Start, so aiming is ignored and Ended() is false.
GameState State() {
    return FP_Game::instance ? FP_Game::instance->gameState : GameState::Start;
}

// Guards the result handlers and the kill counters: once a level is won or lost, a late death or
// escape changes neither.
bool Ended() {
    const GameState s = State();
    return s == GameState::Win || s == GameState::Fail;
}

Vec2 ScreenCentre() {
    return {float(Device::screenWidth() / 2), float(Device::screenHeight() / 2)};
}

}  // namespace

// ---- Life cycle ---------------------------------------------------------------------------

void UI_Play::Awake() {
    instance = this;
    PlayScreen::instance = this;
    // The win panel pays for this panel's hits.
    levelLinks.deathEnemyNum = [] { return UI_Play::instance ? UI_Play::instance->deathEnemyNum : 0; };
    // Both links look the instance up when called instead of capturing this, so they give 0 rather
    // than touch a destroyed panel.
    levelLinks.headshotNum = [] { return UI_Play::instance ? UI_Play::instance->HeadshotNum : 0; };
    // Repeating the assignments above does no harm, but adding the listeners twice would run each
    // handler twice per press.
    if (wired_) return;
    wired_ = true;
    Bind(m_Pause_Btn_Obj, this, [this] { OnClick_Pause_Btn(); });
    Bind(m_CloseShooting_Btn_Obj, this, [this] { OnClick_CloseShooting_Btn(); });
    Bind(m_Gift_Btn_Obj, this, [this] { OnClick_Gift_Btn(); });
    Bind(m_Equip_Btn_Obj, this, [this] { OnClick_Equip_Btn(); });
}

void UI_Play::OnDestroy() {
    // Each global is cleared only if it still points here, so destroying an old panel after a new
    // one has taken over leaves the new one connected.
    if (instance == this) {
        instance = nullptr;
        levelLinks = {};
    }
    if (PlayScreen::instance == this) PlayScreen::instance = nullptr;
}

// Input goes first, so a press starts zooming in the same frame: the second call already sees the
// state the first one set.
void UI_Play::Update() {
    OnUpdate_Shoot();
    OnUpdate_ShootState();
}

void UI_Play::OpenPanel() {
    UserData::SetFirstEvent("First_Play");
    Init();
    UIParent::OpenPanel();
}

void UI_Play::ClosePanel(bool isAnim) {
    UIParent::ClosePanel(isAnim);
}

// ---- Level set-up -------------------------------------------------------------------------

void UI_Play::Init() {
    HeadshotNum = 0;
    deathEnemyNum = 0;
    // Starts with the delay already used up, so a view left zoomed in by the previous level widens
    // at once instead of waiting.
    curTime = closeScopeDelayTime;
    shootState = ShootState::CloseScope;
    isLaunchCooling = false;
    launchTime = 0;
    reloadStarted_ = false;
    // A restart during the win sequence or the escape's half second must not end the new level.
    StopAllSequences();

    // The strip reads the group counts the level controller holds now: those of the target
    // chosen, or of the last build of this level on a restart.
    OnInit_TargetImg();
    OnInit_Scope();

    if (ScopeRecoil* recoil = m_Recoil.Get()) recoil->Settle();
    if (FP_Game* game = FP_Game::instance)
        game->OnCreatLevel(UserData::GetRecentMode(), UserData::GetRecentLevel());
    if (FP_Player* player = FP_Player::instance) {
        player->Init();
        player->OnShow_Weapon_True();
    }
    screenPos = ScreenCentre();

    isStart = false;
    Show(m_StartShooting_Img_Obj, true);
    Show(m_PromptMove_Img_Obj, false);
    Show(m_CloseShooting_Btn_Obj, false);
    Show(m_Shooting_Obj, false);
    Show(m_Gift_Btn_Obj, true);
    Show(m_Equip_Btn_Obj, true);
    if (Slider* bar = m_RefreshBullet_Slider.Get()) bar->gameObject()->SetActive(false);
    Show(m_LeftBorder_Obj, false);
    Show(m_RigthBorder_Obj, false);
    curCamera = UI_Config::Instance ? UI_Config::Instance->MainCamera.Get() : Camera::main();
    Show(m_AimAt_Img_Obj, true);
    isStart = true;
    // Follows the player's Init, because the magazine size and reload time are read from the
    // player.
    OnInit_BulletNum();
    // Set last: until the state is Playing, OnUpdate_Shoot takes no presses, so nobody can fire
    // into a half-built level.
    if (FP_Game* game = FP_Game::instance) game->gameState = GameState::Playing;
}

void UI_Play::OnInit_Scope() {
    const int equipped = UserData::GetRecentScope();
    // scopeID remembers the scope whose sprites are loaded, so a restart with the same scope loads
    // nothing.
    if (scopeID == equipped) return;
    scopeID = equipped;
    const ScopeData* scope = UI_Config::GetScopeData(scopeID);
    if (!scope) return;
    if (Image* mask = m_Shooting_Bg_Img.Get()) mask->sprite = UI_Config::LoadSprite(scope->mask);
    if (Image* reticle = m_Shooting_Img.Get())
        reticle->sprite = UI_Config::LoadSprite(scope->sprite);
}

// Slot i shows entry i of the group counts. With two entries, slots 0 and 1 are set up and slot 2
// is hidden; entries beyond the third are not shown.
void UI_Play::OnInit_TargetImg() {
    Transform* strip = m_TargetImg_List_Tra.Get();
    if (!strip) return;
    // A named empty list keeps both branches of the conditional lvalues, so counts refers to the
    // controller's own list without copying it.
    const std::vector<std::string> none;
    const std::vector<std::string>& counts = FP_Game::instance ? FP_Game::instance->enemyNums : none;
    for (int i = 0; i < 3; ++i) {
        Transform* slot = strip->GetChild(i);
        if (!slot) continue;
        const bool used = size_t(i) < counts.size();
        slot->gameObject()->SetActive(used);
        if (!used) continue;
        if (auto* img = slot->gameObject()->GetComponent<UI_Play_TargetImg>())
            img->Init(i, counts[size_t(i)]);
    }
}

// ---- Bullets ------------------------------------------------------------------------------

void UI_Play::ShowBulletRow(bool icons) {
    Show(m_WeaponBullet_List_Obj_0, icons);
    Show(m_WeaponBullet_List_Obj_1, !icons);
}

// Fills the magazine, both at level start and when a reload ends. The size is at least 1, so a
// player value of 0 still gives one shot. Six bullets appear as six icons, seven as the text "x7".
void UI_Play::OnInit_BulletNum() {
    FP_Player* player = FP_Player::instance;
    bulletSum = std::max(player ? player->bulletNum : 1, 1);
    curBulletNum = bulletSum;
    refreshTime = player ? player->refreshTime : 0;
    if (bulletSum > kBulletIcons) {
        ShowBulletRow(false);
        if (GameObject* label = Child(m_WeaponBullet_List_Obj_1.Get(), 1))
            if (Text* text = label->GetComponent<Text>())
                text->text = "x" + std::to_string(bulletSum);
        return;
    }
    ShowBulletRow(true);
    GameObject* row = m_WeaponBullet_List_Obj_0.Get();
    if (!row) return;
    Transform* r = row->transform();
    // All slots are hidden first, or those of an earlier, larger magazine would stay visible. A
    // row of 3 children and a magazine of 5 adds two copies of child 0; a later magazine of 2 then
    // shows only the first two of the five.
    for (int k = 0; k < r->childCount(); ++k) r->GetChild(k)->gameObject()->SetActive(false);
    for (int k = 0; k < bulletSum; ++k) {
        GameObject* slot = Child(row, k);
        if (!slot) {
            GameObject* first = Child(row, 0);
            slot = first ? Instantiate(*first, r) : nullptr;
        }
        // Reached when the row has no child 0 to copy.
        if (!slot) break;
        slot->SetActive(true);
        if (GameObject* loaded = Child(slot, 1)) loaded->SetActive(true);
    }
}

void UI_Play::OnSubBullet(int _num) {
    curBulletNum -= _num;
    if (bulletSum > kBulletIcons) {
        if (GameObject* label = Child(m_WeaponBullet_List_Obj_1.Get(), 1))
            if (Text* text = label->GetComponent<Text>())
                text->text = "x" + std::to_string(curBulletNum);
    } else {
        // Icons empty from the end of the row: after the first shot from 5 bullets curBulletNum is
        // 4, so slots 0 to 3 stay loaded and slot 4 goes dark.
        for (int k = 0; k < bulletSum; ++k)
            if (GameObject* loaded = Child(Child(m_WeaponBullet_List_Obj_0.Get(), k), 1))
                loaded->SetActive(k < curBulletNum);
    }
    // The last bullet starts the reload. From here curTime counts reload time instead of the
    // scope's closing delay, so it must restart at 0, and reloadStarted_ is cleared so that the
    // view zooms out before the count begins.
    if (curBulletNum <= 0) {
        curTime = 0;
        shootState = ShootState::ShootCooling;
        reloadStarted_ = false;
    }
}

// ---- Input --------------------------------------------------------------------------------

bool UI_Play::IsScopeOpen() const {
    // Visibility of the overlay is the test, not shootState: after a release the state is already
    // CloseScope while the overlay stays up until the view has widened.
    return Shown(m_Shooting_Obj);
}

GameObject* UI_Play::ClickUIObject() const {
    // Where the finger is (or was lifted): a mouse has no touch on the frame it is released.
    const std::vector<RaycastResult> under = EventSystem::RaycastAll(Input::pointerPosition());
    return under.empty() ? nullptr : under.front().gameObject.Get();
}

namespace {

/// The element under the pointer is `target` (compared by name, as the scene names them).
bool IsUnder(const GameObject* under, const Ref<GameObject>& target) {
    // Another element with the target's name would pass as the target, so the names of the start
    // image and the close button must stay unique among the UI elements.
    return under && target && under->name() == target->name();
}

}  // namespace

// Changes visibility only. shootState and the field of view are left to the caller, which lets a
// finished zoom, a release without the scope and a paused level all use it.
void UI_Play::ShowClosedScopeLayout() {
    Show(m_StartShooting_Img_Obj, true);
    Show(m_PromptMove_Img_Obj, false);
    Show(m_CloseShooting_Btn_Obj, false);
    Show(m_Shooting_Obj, false);
    Show(m_AimAt_Img_Obj, true);
    Show(m_Gift_Btn_Obj, true);
    Show(m_Equip_Btn_Obj, true);
}

float UI_Play::PanScale() const {
    // Through the scope the view turns as much less as it is zoomed, so the reticle moves over
    // the city about as far as the finger moves over the glass.
    const Camera* cam = curCamera.Get();
    // With a start view of 60 and the scope at 15 the result is 0.25, so the same drag turns the
    // view a quarter as far. The lower bound of 0.05 keeps a very strong zoom from freezing the
    // view; without a camera or start view the drag is not scaled.
    const float start = FP_Game::instance ? FP_Game::instance->cameraStartView : 0;
    if (!cam || start <= 0) return 1;
    return std::clamp(cam->fieldOfView / start, 0.05f, 1.0f);
}

// Handles press, drag and release in that order within one call, so a tap that begins and ends in
// a single frame still goes through all three steps.
void UI_Play::OnUpdate_Shoot() {
    if (!isStart) return;
    if (State() != GameState::Playing || shootState == ShootState::ShootCooling) {
        // A press on a button that pauses the level (pause, gift, equipment) took the closed
        // scope's layout away; its release, which the pause swallows, puts it back.
        if (Input::GetPointerUp() && !IsScopeOpen() && State() != GameState::Playing)
            ShowClosedScopeLayout();
        return;
    }
    const Vec2 pointer = Input::pointerPosition();
    // Shots go through the centre of the screen; the finger only turns the view. The centre is
    // read again each frame, so it follows a change of screen size.
    screenPos = ScreenCentre();

    if (Input::GetPointerDown()) {
        // The overlay outlasts the release until the view is wide again. A press in that time
        // zooms back in from wherever the view stands, whatever element is under the finger.
        if (IsScopeOpen()) {
            UserData::SetFirstEvent("First_OpneScope");
            shootState = ShootState::OpneScope;
        } else if (IsUnder(ClickUIObject(), m_StartShooting_Img_Obj)) {
            Show(m_AimAt_Img_Obj, false);
            Show(m_Shooting_Obj, true);
            Show(m_CloseShooting_Btn_Obj, true);
            Show(m_Gift_Btn_Obj, false);
            Show(m_Equip_Btn_Obj, false);
            UserData::SetFirstEvent("First_OpneScope");
            shootState = ShootState::OpneScope;
        } else {
            Show(m_PromptMove_Img_Obj, true);
        }
        Show(m_StartShooting_Img_Obj, false);
        // Both points start at the press, so the first offset of a drag is zero and the view does
        // not jump by the distance from the previous drag's end.
        mouseStartPos = pointer;
        mouseEndPos = pointer;
    }

    if (Input::GetPointer()) {
        if (!IsScopeOpen()) {
            if (Shown(m_StartShooting_Img_Obj)) Show(m_StartShooting_Img_Obj, false);
            if (!Shown(m_PromptMove_Img_Obj)) Show(m_PromptMove_Img_Obj, true);
        }
        // Despite its name, mouseStartPos holds the current point and mouseEndPos that of the
        // previous frame. Moving from x = 300 to x = 312 gives an offset of 12; at a scale of 0.25
        // the rig receives 12 / 60 * 0.25 = 0.05, along with the axis speed.
        mouseStartPos = pointer;
        offset = mouseStartPos - mouseEndPos;
        FP_CameraPos* rig = FP_CameraPos::instance;
        const float scale = PanScale();
        if (rig) rig->OnRotate_Y(offset.y * kPanFrameTime * scale, cameraMoveSpeed_Y);
        const float width = float(Device::screenWidth());
        // With a border of 100 on a screen 1080 wide, x from 100 to 980 turns the view by the
        // drag, and anything outside counts as an edge band. Only the horizontal turn differs; the
        // vertical one above follows the drag in both cases.
        if (pointer.x >= cameraMoveBorder && pointer.x <= width - cameraMoveBorder) {
            Show(m_LeftBorder_Obj, false);
            Show(m_RigthBorder_Obj, false);
            if (rig) rig->OnRotate_X(offset.x * kPanFrameTime * scale, cameraMoveSpeed_X);
        } else {
            const bool left = pointer.x < cameraMoveBorder;
            Show(m_LeftBorder_Obj, left);
            Show(m_RigthBorder_Obj, !left);
            // Resting in an edge band keeps turning the view, at a 60-frame pace.
            const Vec2 towards = pointer - screenPos;
            // The horizontal share of the direction from the centre sets the speed and its sign. A
            // pointer 300 right of and 400 above the centre has length 500 and gives 0.6 *
            // borderMoveVar. The length test avoids a division by zero.
            const float length = glm::length(towards);
            const float step = length > 0 ? towards.x / length * borderMoveVar : 0;
            // Turns frame time into a number of 60-a-second frames: 1 at 60 frames a second, 2 at
            // 30, so the turn per second stays the same.
            const float frames = Time::deltaTime() / kPanFrameTime;
            if (rig) rig->OnRotate_X(step * frames * scale, cameraMoveSpeed_X);
        }
        mouseEndPos = mouseStartPos;
    }

    if (Input::GetPointerUp()) {
        // Tested before firing, so lifting the finger over the close button shuts the scope
        // without spending a bullet. Setting curTime to the full delay skips the wait at full
        // zoom.
        if (IsUnder(ClickUIObject(), m_CloseShooting_Btn_Obj)) {
            curTime = closeScopeDelayTime;
            shootState = ShootState::CloseScope;
        } else if (shootState == ShootState::OpneScope) {
            Fire();
        }
        // Fire may just have emptied the magazine and set ShootCooling; overwriting that here
        // would cancel the reload.
        if (shootState != ShootState::ShootCooling) shootState = ShootState::CloseScope;
        if (!IsScopeOpen()) ShowClosedScopeLayout();
        Show(m_LeftBorder_Obj, false);
        Show(m_RigthBorder_Obj, false);
    }
}

// Attempts one shot. While the previous shot is cooling down, or when the ray meets nothing, it
// leaves before any bullet is spent, and the caller closes the scope all the same. The cooldown
// starts only with a real shot.
void UI_Play::Fire() {
    Camera* cam = Camera::main();
    if (!cam) return;
    ray = cam->ScreenPointToRay(screenPos);
    if (isLaunchCooling) return;
    if (!Physics::Raycast(ray.origin, ray.direction, hit)) return;  // nothing to aim at: no shot
    UserData::SetFirstEvent("First_LaunchBullet");
    launchEndPos = hit.point;
    if (FP_Player* player = FP_Player::instance) {
        player->OnPlaySound_ShootBullet();
        player->OnLaunch(launchEndPos, false);
    }
    if (FP_Game* game = FP_Game::instance) game->OnPlayerAttack();
    if (ScopeRecoil* recoil = m_Recoil.Get()) recoil->Kick();
    OnSubBullet(1);
    launchTime = 0;
    isLaunchCooling = true;
    GetIsGameWin(cam->transform()->position(), launchEndPos);
}

// Only writes to the log who stands along the shot; it returns false on every path, and the win is
// decided in OnIsGameWin. The sweep starts from the capsule between the two points and reaches 50
// units further, so people behind the point hit are named too.
bool UI_Play::GetIsGameWin(Vec3 _pos1, Vec3 _pos2) {
    const Vec3 along = _pos2 - _pos1;
    const float length = glm::length(along);
    // Equal points have no direction, and dividing by their distance would spoil the sweep.
    if (length <= 0) return false;
    const int mask = LayerMask::GetMask({StaticData::Enemy});
    std::set<const GameObject*> seen;
    for (const RaycastHit& h :
         Physics::CapsuleCastAll(_pos1, _pos2, 0.4f, along / length, 50, mask)) {
        // Each body part belongs to a person: name the person once.
        const GameObject* part = h.collider ? h.collider->gameObject() : nullptr;
        const GameObject* person = part;
        // Climbs from the body part to the nearest ancestor tagged as an enemy, or to the root if
        // no ancestor has the tag.
        while (person && person->transform()->parent() &&
               person->tag() != StaticData::Enemy)
            person = person->transform()->parent()->gameObject();
        if (person && seen.insert(person).second)
            Log::Info("------------   ", person->name());
    }
    return false;
}

// ---- The scope ----------------------------------------------------------------------------

bool UI_Play::ZoomOut(float dt) {
    // Widens the view by one frame's step and returns true on the step that reaches the start
    // value. With a start view of 60, a view of 59 and a step of 2, the sum of 61 is cut back to
    // 60. Without a camera or level controller nothing moves and the answer is false.
    Camera* cam = curCamera.Get();
    FP_Game* game = FP_Game::instance;
    if (!cam || !game) return false;
    if (FP_Player* player = FP_Player::instance) player->OnShow_Weapon_True_2();
    bool done = false;
    cam->fieldOfView += dt * game->cameraViewSpeed;
    if (cam->fieldOfView >= game->cameraStartView) {
        cam->fieldOfView = game->cameraStartView;
        ShowClosedScopeLayout();
        done = true;
    }
    if (FP_CameraPos* rig = FP_CameraPos::instance) rig->SetCurCamerPos(0, game->cameraPosSpeed);
    return done;
}

void UI_Play::OnUpdate_ShootState() {
    if (!isStart) return;
    const float dt = Time::deltaTime();
    // Counted outside the switch, so the gap between shots runs down whatever the scope is doing.
    if (isLaunchCooling) {
        launchTime += dt;
        if (launchTime >= launchCoolingTime) isLaunchCooling = false;
    }
    Camera* cam = curCamera.Get();
    FP_Game* game = FP_Game::instance;
    if (!cam || !game) return;

    switch (shootState) {
        case ShootState::CloseScope:
            if (cam->fieldOfView >= game->cameraStartView) {
                // Zoomed out already but the overlay still up (a tap so quick that the press
                // and release fell in one frame): the scope simply closes.
                if (IsScopeOpen()) ShowClosedScopeLayout();
                break;
            }
            // curTime is below the delay only after it was set to 0, by a completed zoom-in or by
            // a win. With a delay of 0.5 the full zoom is held for half a second after the
            // release, while a release halfway through the zoom widens the view at once.
            if (curTime < closeScopeDelayTime) {
                curTime += dt;  // the fully zoomed scope waits
                break;
            }
            ZoomOut(dt);
            break;

        case ShootState::OpneScope:
            if (cam->fieldOfView <= game->cameraEndView) break;
            // While zooming in a release zooms out at once; the wait starts once fully zoomed.
            curTime = closeScopeDelayTime;
            cam->fieldOfView -= dt * game->cameraViewSpeed;
            // Runs once per zoom-in: the view is cut to the exact end value, so the test at the
            // top of this case stops the following frames. Zeroing curTime is what arms the wait
            // used by CloseScope.
            if (cam->fieldOfView <= game->cameraEndView) {
                cam->fieldOfView = game->cameraEndView;
                curTime = 0;
                if (FP_Player* player = FP_Player::instance) player->OnShow_Weapon_False_2();
            }
            if (FP_CameraPos* rig = FP_CameraPos::instance)
                rig->SetCurCamerPos(1, game->cameraPosSpeed);
            break;

        case ShootState::ShootCooling: {
            // A pause or a finished level holds the reload where it is; curTime keeps its value
            // and counting goes on once play resumes.
            if (game->gameState != GameState::Playing) break;
            if (!reloadStarted_) {
                // Zoom out first (no delay); the reload starts once the view is back.
                const bool back = cam->fieldOfView >= game->cameraStartView || ZoomOut(dt);
                if (!back) break;
                // When the view was already wide, ZoomOut did not run and so did not restore the
                // layout; the overlay may still be up.
                if (IsScopeOpen()) ShowClosedScopeLayout();
                reloadStarted_ = true;
                if (FP_Player* player = FP_Player::instance) {
                    player->OnRefreshBullet_True();
                    player->OnPlaySound_RefreshBullet();
                }
                break;
            }
            Slider* bar = m_RefreshBullet_Slider.Get();
            if (bar) bar->gameObject()->SetActive(true);
            // Refilling comes before the return to CloseScope, so the first press accepted after
            // the reload finds a full magazine. The view is already wide by then, and CloseScope
            // has nothing left to move.
            if (curTime >= refreshTime) {
                OnInit_BulletNum();
                if (bar) bar->gameObject()->SetActive(false);
                if (FP_Player* player = FP_Player::instance) player->OnRefreshBullet_False();
                shootState = ShootState::CloseScope;
                reloadStarted_ = false;
            } else {
                curTime += dt;
            }
            if (bar) {
                bar->SetMinValue(0);
                bar->SetMaxValue(refreshTime);
                bar->SetValueWithoutNotify(curTime);
            }
            break;
        }
    }
}

// ---- Level end ----------------------------------------------------------------------------

void UI_Play::OnIsGameWin(int _enemyID) {
    if (Transform* strip = m_TargetImg_List_Tra.Get())
        for (int i = 0; i < strip->childCount(); ++i)
            if (auto* img = strip->GetChild(i)->gameObject()->GetComponent<UI_Play_TargetImg>())
                img->SetCurNum(_enemyID);
    // The win is read from the scene: nobody is left once m_Enemy_Tra has no children. A dead
    // enemy must therefore have left that parent before this is called, or the last kill does not
    // end the level.
    Transform* living = FP_GameTra::instance ? FP_GameTra::instance->m_Enemy_Tra.Get() : nullptr;
    if (living && living->childCount() == 0) OnGame_Win();
}

void UI_Play::OnGame_Win() {
    if (Ended()) return;
    StartSequence(IOnGame_Win());
}

// The state changes before the first wait, so input and kill counting stop while the effect plays.
// With a delay of 0.5 the interstitial is asked for after 1 second and the win panel follows half
// a second later.
Sequence UI_Play::IOnGame_Win() {
    FP_Game* game = FP_Game::instance;
    if (game) game->gameState = GameState::Win;
    if (FP_Music* music = FP_Music::instance) music->OnPlay_GameWin();
    Show(m_Shooting_Obj, false);
    // Starts the closing delay afresh. CloseScope does not look at gameState, so a view still
    // zoomed in waits and then widens behind the win effect.
    curTime = 0;
    shootState = ShootState::CloseScope;
    if (game && FP_GameTra::instance && !game->winEffectPrefab.path.empty())
        if (GameObject* effect = game->winEffectPrefab.Instantiate(FP_GameTra::instance->transform())) {
            if (FP_CameraPos* rig = FP_CameraPos::instance)
                effect->transform()->SetPositionAndRotation(rig->transform()->position(),
                                                            rig->transform()->rotation());
            effect->SetActive(true);
        }
    co_await WaitForSeconds(closeScopeDelayTime + 0.5f);
    if (GameAdvert* ads = GameAdvert::instance)
        ads->IsShowInterstitial(StaticData::AD_GameWinVar, "GameWin");
    co_await WaitForSeconds(0.5f);
    UIManager::ShowWin();
}

// Fails at once, without the half second that the escape version waits before the advert and the
// panel.
void UI_Play::OnGame_Fail() {
    if (Ended()) return;
    if (FP_Game* game = FP_Game::instance) game->gameState = GameState::Fail;
    if (FP_Music* music = FP_Music::instance) music->OnPlay_GameFail();
    if (GameAdvert* ads = GameAdvert::instance)
        ads->IsShowInterstitial(StaticData::AD_GameFailVar, "GameFail");
    UIManager::ShowFail();
}

void UI_Play::SetDeathEnemyNum(bool isHeadshot) {
    // A death that comes after the result is not counted, so the last kill has to be reported here
    // before OnIsGameWin turns the state to Win. Otherwise the win panel would pay for one hit too
    // few.
    if (Ended()) return;
    ++deathEnemyNum;
    if (isHeadshot) ++HeadshotNum;
}

void UI_Play::OnGame_Fail_EnemyRunAwayWin(GameObject* enemyObj) {
    (void)enemyObj;
    if (Ended()) return;
    StartSequence(IOnGame_Fail_EnemyRunAwayWin());
}

// Init stops all sequences, so a restart within the half second drops the advert and the fail
// panel of the old level.
Sequence UI_Play::IOnGame_Fail_EnemyRunAwayWin() {
    if (FP_Game* game = FP_Game::instance) game->gameState = GameState::Fail;
    if (FP_Music* music = FP_Music::instance) music->OnPlay_GameFail();
    co_await WaitForSeconds(0.5f);
    if (GameAdvert* ads = GameAdvert::instance)
        ads->IsShowInterstitial(StaticData::AD_GameFailVar, "GameFail");
    UIManager::ShowFail();
}

// ---- Buttons ------------------------------------------------------------------------------

void UI_Play::OnClick_Pause_Btn() {
    // No state is set here, unlike for the gift and equipment buttons, because the pause panel
    // pauses the level in its own Init.
    UIManager::OpenUI(UIID::UI_Pause, UIID::UI_None);
}

void UI_Play::OnClick_CloseShooting_Btn() {
    // Leaving ShootCooling early would abandon the reload with no bullets in the magazine.
    if (shootState == ShootState::ShootCooling) return;
    curTime = closeScopeDelayTime;
    shootState = ShootState::CloseScope;
}

// Any state but Playing stops aiming and also holds a reload in place, so this pause, like the one
// for the equipment button, covers both.
void UI_Play::OnClick_Gift_Btn() {
    if (FP_Game* game = FP_Game::instance) game->gameState = GameState::Pause;
    if (GameObject* panel = UIManager::OpenUI(UIID::UI_Gift, UIID::UI_None))
        if (auto* gift = panel->GetComponent<UI_Gift>()) gift->Init(0);
}

void UI_Play::OnClick_Equip_Btn() {
    if (FP_Game* game = FP_Game::instance) game->gameState = GameState::Pause;
    UIManager::OpenUI(UIID::UI_Equip, UIID::UI_None);
}

}  // namespace game
