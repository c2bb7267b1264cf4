// The shooting screen through the real input path: the start-shooting image, the zoom and its
// delay, the shot cooling, the magazine and the reload, and the level's end on a death.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/screens/ui_equip.h"
#include "game/screens/ui_equip_item.h"
#include "game/screens/ui_pause.h"
#include "game/world/fp_camera_pos.h"
#include "game/world/fp_player.h"
#include "tests/fixtures/play_fixture.h"

using namespace engine;
using namespace game;
using ::testing::Contains;

namespace {

// Plays level 7 offline through presses, moves and releases, and reads the outcome from the
// shooting screen, the camera's field of view and the game state. The usual path is a press on the
// start-shooting image, a zoom in, and a release that fires; a release over the close button
// leaves without a shot. Time advances only as the tests ask for it, so delays are checked by
// stopping just before and just after their end. The rest of the fixture reads the magazine, which
// the screen shows either as a row of icons or as a compact count. Tests that fire repeatedly have
// to let the shot cool in between, or the next release is refused.
class UiPlayTest : public game::testing::PlayTest {
protected:
    void SetUp() override {
        PlayTest::SetUp();
        Boot("English", /*offline=*/true);
        play = StartLevel(7);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use play without checking it.
        ASSERT_NE(play, nullptr);
    }
    int Bullets() const { return play->curBulletNum; }
    int BulletsInFlight() const { return FP_GameTra::instance->m_PlayerBullet_Tra->childCount(); }
    /// Loaded marks shown in the icon row.
    int LoadedIcons() const {
        int n = 0;
        // activeSelf ignores hidden parents, so slots in a hidden row could still be counted; the
        // compact display has to give 0 here.
        if (!Shown(play->m_WeaponBullet_List_Obj_0)) return 0;
        Transform* row = play->m_WeaponBullet_List_Obj_0->transform();
        for (int i = 0; i < row->childCount(); ++i) {
            GameObject* slot = row->GetChild(i)->gameObject();
            // A slot's child 1 is its loaded mark. A spent round keeps the slot active and loses
            // only this mark.
            if (slot->activeSelf() && slot->transform()->GetChild(1)->gameObject()->activeSelf()) ++n;
        }
        return n;
    }
    // Counts the slots in use, loaded or spent, so the result follows the magazine's size and not
    // the rounds left: after one shot from six it is still 6, while LoadedIcons gives 5.
    int IconSlots() const {
        int n = 0;
        for (Transform* t : play->m_WeaponBullet_List_Obj_0->transform()->children())
            n += t->gameObject()->activeSelf();
        return n;
    }
    std::string Compact() const {
        return play->m_WeaponBullet_List_Obj_1->transform()->GetChild(1)->gameObject()
            ->GetComponent<Text>()->text;
    }
    /// A shot at the empty square in the middle of the view: open, zoom fully, release.
    void ShootTheGround() {
        OpenScope();
        Release();
    }

    UI_Play* play = nullptr;
};

TEST_F(UiPlayTest, TheFirstPressMustLandOnTheStartShootingImage) {
    EXPECT_EQ(UserData::GetRecentLevel(), 7);
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Playing);
    const float closed = Fov();
    EXPECT_EQ(closed, FP_Game::instance->cameraStartView);
    const float turned = FP_CameraPos::instance->limitAngleX;

    // Elsewhere: the view pans, the hint shows, the scope stays closed.
    Press(OpenGround());
    EXPECT_FALSE(play->IsScopeOpen());
    EXPECT_TRUE(Shown(play->m_PromptMove_Img_Obj));
    EXPECT_FALSE(Shown(play->m_StartShooting_Img_Obj));
    Move(OpenGround() + Vec2(60, 0));
    EXPECT_GT(FP_CameraPos::instance->limitAngleX, turned) << "a drag to the right turns right";
    // Ends a press that did not open the scope, so it must cost no bullet and send no scope event.
    Release();
    EXPECT_TRUE(Shown(play->m_StartShooting_Img_Obj)) << "the closed layout is back";
    EXPECT_FALSE(Shown(play->m_PromptMove_Img_Obj));
    EXPECT_EQ(Fov(), closed);
    EXPECT_EQ(Bullets(), 5);
    EXPECT_TRUE(Events("First_OpneScope").empty());

    // On it: the overlay, the close button, no gift or equipment button, and the zoom.
    Press(StartImage());
    EXPECT_TRUE(play->IsScopeOpen());
    EXPECT_TRUE(Shown(play->m_CloseShooting_Btn_Obj));
    EXPECT_FALSE(Shown(play->m_AimAt_Img_Obj));
    EXPECT_FALSE(Shown(play->m_Gift_Btn_Obj));
    EXPECT_FALSE(Shown(play->m_Equip_Btn_Obj));
    EXPECT_EQ(play->shootState, ShootState::OpneScope);
    // The zoom has begun by the time the press returns but takes more frames to finish; the 30
    // frames below, half a second at 60 Hz, cover the rest.
    EXPECT_LT(Fov(), closed);
    Frames(30);
    EXPECT_TRUE(ZoomedIn());
    EXPECT_THAT(Events("First_"), Contains("First_OpneScope FirstEvent=1"));

    // The close button zooms out at once, without a shot.
    Move(Centre(play->m_CloseShooting_Btn_Obj.Get()));
    Release();
    EXPECT_EQ(play->shootState, ShootState::CloseScope);
    Frames(30);
    EXPECT_TRUE(ZoomedOut());
    EXPECT_FALSE(play->IsScopeOpen());
    EXPECT_TRUE(Shown(play->m_StartShooting_Img_Obj));
    EXPECT_EQ(Bullets(), 5);
}

// Under the scope's mask and bands nothing of the city shows: the camera shades only the lens.
TEST_F(UiPlayTest, WhileTheScopeIsUpTheCameraShadesOnlyTheSquareAroundTheLens) {
    Camera* cam = play->curCamera.Get();
    ASSERT_NE(cam, nullptr);
    Frames(1);
    // A width of 0 stands for no restriction, so the camera draws the full view.
    EXPECT_EQ(cam->visibleRect.width, 0) << "the scope is closed";
    OpenScope();
    Frames(1);
    const Rect lens = cam->visibleRect;
    const Vec2 screen = Camera::screenSize();
    EXPECT_EQ(lens.width, lens.height);
    // The two bounds bracket the lens: on a screen 1000 wide the square must be between 850 and
    // 920.
    EXPECT_GT(lens.width, screen.x * 0.85f);  // the lens and its rim, not the tube
    EXPECT_LT(lens.width, screen.x * 0.92f);
    EXPECT_NEAR(lens.center().x, screen.x / 2, 1);
    EXPECT_NEAR(lens.center().y, screen.y / 2, 1);
    Move(Centre(play->m_CloseShooting_Btn_Obj.Get()));
    Release();
    Frames(30);
    ASSERT_FALSE(play->IsScopeOpen());
    EXPECT_EQ(cam->visibleRect.width, 0) << "all of the city shows again";
}

TEST_F(UiPlayTest, ADragThroughTheScopeTurnsTheViewAsMuchLessAsItIsZoomed) {
    FP_CameraPos* rig = FP_CameraPos::instance;
    // Measures the turn over 80 pixels, made in two moves of 40. Using the same drag with the
    // scope closed and open leaves the zoom as the only difference between the results.
    auto turn = [&](Vec2 from) {
        const float before = rig->limitAngleX;
        Move(from + Vec2(40, 0));
        Move(from + Vec2(80, 0));
        return rig->limitAngleX - before;
    };
    Press(OpenGround());
    const float closed = turn(OpenGround());
    Release();
    // With a speed of 3, for example, the drag would turn the rig by 80 * 3 / 60 = 4.
    EXPECT_NEAR(closed, 80 * play->cameraMoveSpeed_X / 60, 1e-3f)
        << "closed: the rig's speed per pixel of a 60 Hz frame";
    OpenScope();
    const float zoomed = turn(StartImage());
    // The turn shrinks in proportion to the field of view: an end view of 15 against a start view
    // of 60 would leave a quarter of the closed turn.
    EXPECT_NEAR(zoomed / closed, FP_Game::instance->cameraEndView / FP_Game::instance->cameraStartView,
                1e-3f);
    // Resting in the right edge band keeps turning right, also with no movement.
    Move({1060, 960});
    // Read after the move has been handled, so the increase over the next ten frames comes from
    // resting in the band and not from the drag.
    const float before = rig->limitAngleX;
    Frames(10);
    EXPECT_GT(rig->limitAngleX, before);
    EXPECT_TRUE(Shown(play->m_RigthBorder_Obj));
    EXPECT_FALSE(Shown(play->m_LeftBorder_Obj));
    Move(Centre(play->m_CloseShooting_Btn_Obj.Get()));
    Release();
    EXPECT_FALSE(Shown(play->m_RigthBorder_Obj));
}

TEST_F(UiPlayTest, TwoReleasesWithinTheCoolingTimeFireOnce) {
    ShootTheGround();
    EXPECT_EQ(Bullets(), 4);
    EXPECT_EQ(BulletsInFlight(), 1);
    EXPECT_EQ(play->hit.collider->gameObject()->layer(), Physics::NameToLayer("City"));
    // ElementsAre requires this to be the only event with the prefix, which also rules out a
    // duplicate.
    EXPECT_THAT(Events("First_Launch"), ::testing::ElementsAre("First_LaunchBullet FirstEvent=1"));
    // Straight back on the open scope: the second release comes 0.1 s after the first.
    Press(StartImage());
    Frames(4);
    Release();
    EXPECT_EQ(Bullets(), 4) << "refused while the shot cools";
    // Together with the 0.1 s before the refused release, this puts the next one clearly past the
    // cooling time of the accepted shot. The scope is still open then, within its one-second wait.
    Seconds(0.4f);
    Press(StartImage());
    Frames(2);
    Release();
    EXPECT_EQ(Bullets(), 3) << "a shot again once 0.4 s have passed";
}

TEST_F(UiPlayTest, AReleaseDuringTheZoomInZoomsOutAtOnceAFullZoomWaitsASecond) {
    Press(StartImage());
    // Two frames are too few to finish the zoom, so the release lands in the middle of it.
    Frames(2);
    ASSERT_FALSE(ZoomedIn());
    Release();
    const float released = Fov();
    Frames(1);
    // A growing field of view means the camera is zooming out.
    EXPECT_GT(Fov(), released) << "no wait: the zoom-in had not finished";
    Seconds(0.5f);
    ASSERT_TRUE(ZoomedOut());

    Seconds(0.5f);  // the shot cools
    OpenScope();
    Release();
    // This wait and the next one bracket the one-second delay: the scope is still fully zoomed at
    // 0.95 s and has begun to zoom out by 1.05 s.
    Seconds(0.95f);
    EXPECT_TRUE(ZoomedIn()) << "the fully zoomed scope stays a second";
    Seconds(0.1f);
    EXPECT_FALSE(ZoomedIn());
    Seconds(0.5f);
    EXPECT_TRUE(ZoomedOut());
    EXPECT_FALSE(play->IsScopeOpen());
}

TEST_F(UiPlayTest, APressAndReleaseDuringTheWaitDoesNotStartItAgain) {
    OpenScope();
    Release();
    Seconds(0.5f);
    Press(StartImage());  // the scope is still open: this press opens it again (already zoomed)
    Frames(3);
    Release();
    // A second of closing time since the first release, not since the second: the 3 frames
    // held down do not count.
    Seconds(0.44f);
    EXPECT_TRUE(ZoomedIn());
    Seconds(0.1f);
    EXPECT_FALSE(ZoomedIn());
}

TEST_F(UiPlayTest, TheLastBulletReloadsAndInputWaitsForIt) {
    for (int shot = 0; shot < 5; ++shot) {
        ShootTheGround();
        // Longer than the 0.4 s cooling, so each of the five releases fires and the magazine of
        // five ends empty.
        Seconds(0.45f);
    }
    EXPECT_EQ(Bullets(), 0);
    EXPECT_EQ(LoadedIcons(), 0);
    EXPECT_EQ(play->shootState, ShootState::ShootCooling);
    Seconds(0.3f);
    EXPECT_TRUE(ZoomedOut()) << "the view zooms out at once";
    EXPECT_TRUE(FP_Player::instance->animator->GetBool(FP_Player::Anim_Refresh));
    Slider* bar = play->m_RefreshBullet_Slider.Get();
    EXPECT_TRUE(bar->gameObject()->activeSelf());
    EXPECT_EQ(bar->maxValue(), 2.0f) << "the first rifle reloads in two seconds";
    // Remembers the bar's progress before the tap, to show that the ignored input does not hold up
    // the reload.
    const float filled = bar->value();
    Tap(StartImage());
    EXPECT_FALSE(play->IsScopeOpen()) << "input is ignored during the reload";
    EXPECT_GT(bar->value(), filled);

    // With the 0.45 s and 0.3 s already waited, at least 2.75 s have passed since the last shot,
    // which is beyond the two-second reload.
    Seconds(2.0f);
    EXPECT_EQ(play->shootState, ShootState::CloseScope);
    EXPECT_EQ(Bullets(), 5);
    EXPECT_EQ(LoadedIcons(), 5);
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_FALSE(FP_Player::instance->animator->GetBool(FP_Player::Anim_Refresh));
    Tap(OpenGround());
    EXPECT_FALSE(play->IsScopeOpen()) << "again the first press needs the start-shooting image";
    Press(StartImage());
    EXPECT_TRUE(play->IsScopeOpen());
}

TEST_F(UiPlayTest, TheMagazineShowsOneToSixIconsOrTheCompactCount) {
    struct Case {
        int magazine, icons;
        const char* compact;  // null: the icon row
    };
    // The rows cover the edges of both displays. A magazine of 0 is treated as one round and shows
    // one icon, 6 is the largest that fits the icon row, and 7 is the first to use the compact
    // count.
    for (const Case c : {Case{0, 1, nullptr}, Case{1, 1, nullptr}, Case{6, 6, nullptr},
                         Case{7, 0, "x7"}, Case{12, 0, "x12"}}) {
        SCOPED_TRACE(c.magazine);
        FP_Player::instance->bulletNum = c.magazine;
        // bulletNum is only the magazine's size; this call refills the magazine from it and
        // chooses the display, so it has to follow each change.
        play->OnInit_BulletNum();
        EXPECT_EQ(Shown(play->m_WeaponBullet_List_Obj_1), c.compact != nullptr);
        EXPECT_EQ(Shown(play->m_WeaponBullet_List_Obj_0), c.compact == nullptr);
        if (c.compact)
            EXPECT_EQ(Compact(), c.compact);
        else
            EXPECT_EQ(IconSlots(), c.icons);
        EXPECT_EQ(LoadedIcons(), c.compact ? 0 : c.icons);
    }
    FP_Player::instance->bulletNum = 7;
    play->OnInit_BulletNum();
    ShootTheGround();
    // Six rounds are left, yet the count stays compact: the display is chosen by the magazine's
    // size, not by what remains in it.
    EXPECT_EQ(Compact(), "x6");

    FP_Player::instance->bulletNum = 6;
    // Lets the previous shot cool; otherwise the release in the next ShootTheGround would be
    // refused and no icon would go dark.
    Seconds(0.5f);
    play->OnInit_BulletNum();
    ShootTheGround();
    EXPECT_EQ(IconSlots(), 6);
    EXPECT_EQ(LoadedIcons(), 5) << "the spent round's icon goes dark";

    FP_Player::instance->bulletNum = 0;  // a magazine of one: every shot reloads
    Seconds(0.5f);
    play->OnInit_BulletNum();
    ShootTheGround();
    EXPECT_EQ(play->shootState, ShootState::ShootCooling);
}

TEST_F(UiPlayTest, KillingAPersonWhoIsNoTargetFailsTheLevelInTheSameFrame) {
    FP_Enemy* bystander = Person(Others(), 0);
    ASSERT_NE(bystander, nullptr);
    ASSERT_TRUE(AimAt(*bystander, false));
    Release();
    // Steps frame by frame, for at most 60 frames, until the bullet has killed. This catches a
    // fail panel that opens before the death, and the assertion after the loop tells a death from
    // a timeout.
    for (int i = 0; i < 60 && bystander->personState != PersonState::Death; ++i) {
        EXPECT_FALSE(Open(UIID::UI_Fail));
        Frames(1);
    }
    ASSERT_EQ(bystander->personState, PersonState::Death);
    EXPECT_TRUE(Open(UIID::UI_Fail)) << "in the frame of the death";
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Fail);
    EXPECT_EQ(play->deathEnemyNum, 0) << "a hit on someone else counts nothing";
    // The level stays lost, even when the target dies afterwards.
    play->OnIsGameWin(0);
    Seconds(2.5f);
    EXPECT_FALSE(Open(UIID::UI_Win));
}

TEST_F(UiPlayTest, TheWinPanelOpensTwoSecondsAfterTheLastTargetDies) {
    FP_Enemy* target = Person(Living(), 0);
    ASSERT_NE(target, nullptr);
    // With a single target, one kill must win the level, and only the first slot of the target
    // list is in use.
    ASSERT_EQ(Living()->childCount(), 1);
    // In a slot, the first child of child 1 holds the "killed/needed" text and child 2 is the done
    // mark.
    Transform* slot = play->m_TargetImg_List_Tra->GetChild(0);
    EXPECT_EQ(slot->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Text>()->text, "0/1");
    EXPECT_FALSE(play->m_TargetImg_List_Tra->GetChild(1)->gameObject()->activeSelf());
    ASSERT_TRUE(AimAt(*target, true));
    Release();
    for (int i = 0; i < 60 && target->personState != PersonState::Death; ++i) Frames(1);
    ASSERT_EQ(target->personState, PersonState::Death);
    // The state changes with the death itself; only the panel waits.
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Win);
    EXPECT_EQ(play->deathEnemyNum, 1);
    EXPECT_EQ(play->HeadshotNum, 1);
    EXPECT_EQ(slot->GetChild(1)->GetChild(0)->gameObject()->GetComponent<Text>()->text, "1/1");
    EXPECT_TRUE(slot->GetChild(2)->gameObject()->activeSelf()) << "the done mark";
    // This wait and the next bracket the two-second delay: closed at 1.95 s, open by 2.05 s.
    Seconds(1.95f);
    EXPECT_FALSE(Open(UIID::UI_Win));
    Seconds(0.1f);
    EXPECT_TRUE(Open(UIID::UI_Win));
    // Nothing after the win counts: another death neither fails nor adds a hit.
    play->OnGame_Fail();
    play->SetDeathEnemyNum(true);
    EXPECT_FALSE(Open(UIID::UI_Fail));
    EXPECT_EQ(play->deathEnemyNum, 1);
}

TEST_F(UiPlayTest, TheGearButtonPausesTheLevelAndANewScopeShowsAtOnce) {
    EXPECT_EQ(play->m_Shooting_Bg_Img->sprite->name, "Sprites/Scope/Mask_0");
    EXPECT_EQ(play->m_Shooting_Img->sprite->name, "Sprites/Scope/Reticle_0");
    // Scope 2 has to be unlocked before its cell is tapped, so that the tap selects it.
    UserData::SetUnlockScope(2, 1);
    Tap(play->m_Equip_Btn_Obj);
    ASSERT_TRUE(Open(UIID::UI_Equip));
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Pause);
    auto* equip = UIManager::GetUi(UIID::UI_Equip)->GetComponent<UI_Equip>();
    Tap(equip->m_Scope_Btn_Obj);
    Tap(equip->Cell(2)->gameObject());
    EXPECT_EQ(UserData::GetRecentScope(), 2);
    EXPECT_EQ(play->m_Shooting_Bg_Img->sprite->name, "Sprites/Scope/Mask_2") << "at once";
    EXPECT_EQ(play->m_Shooting_Img->sprite->name, "Sprites/Scope/Reticle_2");
    // Keeps the address and not the name, so replacing the sprite with an equal one under the same
    // name would also be noticed.
    const Sprite* shown = play->m_Shooting_Bg_Img->sprite.get();
    Tap(equip->Cell(2)->gameObject());
    EXPECT_EQ(play->m_Shooting_Bg_Img->sprite.get(), shown) << "the same scope changes nothing";
    Input::InjectKeyDown(KeyCode::Escape);  // back, with no tap that could tidy the screen
    Frames(2);
    EXPECT_FALSE(Open(UIID::UI_Equip));
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Playing);
    // The press on the gear button had hidden the start-shooting image; it is back.
    EXPECT_TRUE(Shown(play->m_StartShooting_Img_Obj));
    EXPECT_FALSE(Shown(play->m_PromptMove_Img_Obj));
    Press(StartImage());
    EXPECT_TRUE(play->IsScopeOpen());
}

TEST_F(UiPlayTest, RestartFromThePauseBuildsTheSameLevelAfresh) {
    // These are copies, not references, so they keep the first build's groups and clues while the
    // restart fills the originals again.
    const std::vector<std::string> groups = FP_Game::instance->enemyNums;
    const std::map<int, std::vector<int>> clues = FP_Game::instance->clueDic;
    // The shot and the counted headshot move the magazine, the scope and both counters away from
    // their starting values; without them the checks after the restart would pass even if nothing
    // were reset.
    ShootTheGround();
    play->SetDeathEnemyNum(true);
    Tap(play->m_Pause_Btn_Obj);
    ASSERT_TRUE(Open(UIID::UI_Pause));
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Pause);
    auto* pause = UIManager::GetUi(UIID::UI_Pause)->GetComponent<UI_Pause>();
    Tap(pause->m_RestartGame_Btn_Obj);
    EXPECT_FALSE(Open(UIID::UI_Pause));
    EXPECT_TRUE(Open(UIID::UI_Play));
    EXPECT_EQ(FP_Game::instance->gameState, GameState::Playing);
    EXPECT_EQ(FP_Game::instance->enemyNums, groups);
    EXPECT_EQ(FP_Game::instance->clueDic, clues) << "the same target and clues";
    // Read through the pointer taken in SetUp: the restart resets the same screen object and does
    // not replace it.
    EXPECT_EQ(play->deathEnemyNum, 0);
    EXPECT_EQ(play->HeadshotNum, 0);
    EXPECT_EQ(Bullets(), 5);
    EXPECT_EQ(play->shootState, ShootState::CloseScope);
    EXPECT_TRUE(ZoomedOut());
    EXPECT_FALSE(play->IsScopeOpen());
    EXPECT_EQ(Living()->childCount(), 1);
}

}  // namespace
