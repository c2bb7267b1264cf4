#pragma once
// UI_Play: the panel a level is played on. Opening it builds the level in the world, arms the
// player and starts play. Each frame it turns the finger into the sniper's actions: a press on
// the start-shooting image opens the scope overlay and zooms in, a drag pans the view, a release
// fires one bullet through the centre of the screen and the scope zooms out again after a
// moment. It shows the equipped scope's mask and reticle, the bullets left, the reload bar and
// a strip of up to three target pictures with their kill counters.
//
// It is also where a level ends: the persons report hits and deaths here (PlayScreen), and the
// first ending wins: the last target dead starts the win sequence (the win panel two seconds
// later with the defaults), any other person dead fails the level in the same frame. An empty
// magazine only reloads.
#include "engine/core/core.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/ui/ui_parent.h"
#include "game/world/play_screen.h"

namespace engine {
class Image;
class Slider;
}  // namespace engine

namespace game {

class ScopeRecoil;

/// The scope's state: closed (or closing after its delay), opening, or reloading.
enum class ShootState { CloseScope = 0, OpneScope = 1, ShootCooling = 2 };

class UI_Play : public UIParent, public PlayScreen {
public:
    /// The shooting panel, set on first set-up; null when none is alive.
    static inline UI_Play* instance = nullptr;

    // ---- Scene settings ----
    engine::Ref<engine::GameObject> m_Pause_Btn_Obj;
    /// Pressing on it opens the scope overlay (it is no button: the press test reads its name).
    engine::Ref<engine::GameObject> m_StartShooting_Img_Obj;
    /// Shown while the player drags with the scope closed.
    engine::Ref<engine::GameObject> m_PromptMove_Img_Obj;
    /// Root of the scope overlay: the scope counts as open exactly while it is active.
    engine::Ref<engine::GameObject> m_Shooting_Obj;
    /// The scope's mask and reticle pictures.
    engine::Ref<engine::Image> m_Shooting_Bg_Img;
    engine::Ref<engine::Image> m_Shooting_Img;
    /// Row of bullet icons (magazines of up to 6): each child a slot whose child 1 is the loaded
    /// mark; slots beyond the row's are copies of its first.
    engine::Ref<engine::GameObject> m_WeaponBullet_List_Obj_0;
    /// Compact counter (more than 6 bullets): child 1 holds the text "x8".
    engine::Ref<engine::GameObject> m_WeaponBullet_List_Obj_1;
    engine::Ref<engine::GameObject> m_CloseShooting_Btn_Obj;
    /// Aiming cross shown while the scope is closed.
    engine::Ref<engine::GameObject> m_AimAt_Img_Obj;
    /// The target strip: three children, each with a UI_Play_TargetImg.
    engine::Ref<engine::Transform> m_TargetImg_List_Tra;
    engine::Ref<engine::GameObject> m_Gift_Btn_Obj;
    engine::Ref<engine::GameObject> m_Equip_Btn_Obj;
    engine::Ref<engine::Slider> m_RefreshBullet_Slider;
    /// Edge indicators, shown while the finger rests in an edge band.
    engine::Ref<engine::GameObject> m_LeftBorder_Obj;
    engine::Ref<engine::GameObject> m_RigthBorder_Obj;
    /// Kicks the view up a little for each shot; none: no kick.
    engine::Ref<ScopeRecoil> m_Recoil;

    // ---- State and tunables ----
    /// Scope whose pictures are shown. = -1 until the first set-up
    int scopeID = -1;
    /// Magazine size of the current weapon, and the bullets left in it.
    int bulletSum = 0;
    int curBulletNum = 0;
    /// Reload time of the current weapon, seconds.
    float refreshTime = 0;
    /// Pan speeds given to the camera rig: degrees per pixel of drag times 60 (a drag turns the
    /// view as at 60 frames a second whatever the frame rate). = 5, 5
    float cameraMoveSpeed_X = 5;
    float cameraMoveSpeed_Y = 5;
    /// Width of the left and right edge bands, pixels. = 100
    float cameraMoveBorder = 100;
    /// Pan step each frame while the finger rests in an edge band. = 0.1
    float borderMoveVar = 0.1f;
    /// Seconds the fully zoomed scope stays after a release before it zooms out. = 1
    float closeScopeDelayTime = 1;
    /// The one timer of the scope-closing delay and of the reload, seconds.
    float curTime = 0;
    ShootState shootState = ShootState::CloseScope;
    /// Shortest time between two shots, seconds. = 0.4
    float launchCoolingTime = 0.4f;
    /// Seconds since the last shot.
    float launchTime = 0;
    /// A shot was fired less than launchCoolingTime ago.
    bool isLaunchCooling = false;
    /// The camera whose field of view zooms (UI_Config.MainCamera).
    engine::Ref<engine::Camera> curCamera;
    /// The panel is set up and reacts to input.
    bool isStart = false;
    /// Screen centre in pixels (integer halves of the screen size).
    engine::Vec2 screenPos{0, 0};
    /// Pointer position this frame and last frame, and the movement between, pixels.
    engine::Vec2 mouseStartPos{0, 0};
    engine::Vec2 mouseEndPos{0, 0};
    engine::Vec2 offset{0, 0};
    /// The last aiming ray and what it struck.
    engine::Ray ray;
    engine::RaycastHit hit;
    /// The point the last bullet was fired at.
    engine::Vec3 launchEndPos{0};
    /// Hits on living targets in this level, and those that struck a head (the win panel pays
    /// for them).
    int deathEnemyNum = 0;
    int HeadshotNum = 0;

    // ---- Life cycle ----
    void Awake() override;
    void OnDestroy() override;
    /// The input, then the scope state machine.
    void Update() override;

    /// Marks "First_Play", sets up the level, then shows the panel.
    void OpenPanel() override;
    void ClosePanel(bool isAnim) override;
    /// The pause button, when it is shown.
    bool OnBack() override { return PressIfShown(m_Pause_Btn_Obj); }

    /// Sets up a fresh level: counters, target strip, scope pictures, the level built, the
    /// player armed, the closed-scope layout, the magazine, and play started.
    void Init();
    /// Shows the equipped scope's mask and reticle unless they are shown already.
    void OnInit_Scope() override;
    /// One slot per target group (at most three), from the level controller's enemyNums.
    void OnInit_TargetImg();
    /// A full magazine of the current weapon (at least one bullet) and its display.
    void OnInit_BulletNum();
    /// Spends `_num` bullets; an empty magazine starts the reload.
    void OnSubBullet(int _num);

    // ---- What the persons report (PlayScreen) ----
    /// A target of group `_enemyID` died: counted, and the level is won when none is left.
    void OnIsGameWin(int _enemyID) override;
    /// A person who is not a target died: the level fails at once.
    void OnGame_Fail() override;
    /// A bullet struck a living target.
    void SetDeathEnemyNum(bool isHeadshot) override;
    /// A target escaped: the level fails half a second later.
    void OnGame_Fail_EnemyRunAwayWin(engine::GameObject* enemyObj) override;
    /// Starts the win sequence (once, and only while the level has not ended).
    void OnGame_Win();

    // ---- Input and the scope ----
    /// The user-interface element under the pointer, or null.
    engine::GameObject* ClickUIObject() const;
    /// Press, drag and release of the primary pointer (only while playing and not reloading).
    void OnUpdate_Shoot();
    /// Shot cooling, then the zoom of the scope's state, or the reload.
    void OnUpdate_ShootState();
    /// Diagnostic: logs every person in a capsule along the shot. Always false.
    bool GetIsGameWin(engine::Vec3 _pos1, engine::Vec3 _pos2);

    void OnClick_Pause_Btn();
    void OnClick_CloseShooting_Btn();
    void OnClick_Gift_Btn();
    void OnClick_Equip_Btn();

    /// True while the scope overlay is shown.
    bool IsScopeOpen() const;

private:
    engine::Sequence IOnGame_Win();
    engine::Sequence IOnGame_Fail_EnemyRunAwayWin();
    /// Start-shooting image, aiming cross, gift and equipment buttons shown; move hint, close
    /// button and the overlay hidden.
    void ShowClosedScopeLayout();
    /// One frame of zooming out; true on the frame the zoom-out completes.
    bool ZoomOut(float dt);
    void Fire();
    /// Share of the pan speed a drag gets now: 1 with the scope closed, the zoom's ratio of
    /// fields of view through it (finer aim as the view narrows).
    float PanScale() const;
    void ShowBulletRow(bool icons);
    bool wired_ = false;
    /// The reload's pose and layout were started (the zoom-out has completed).
    bool reloadStarted_ = false;
};

}  // namespace game
