// The suspect sketch on the real scene, driven through taps and drags.
#include "game/screens/ui_draw.h"

#include "engine/paint/paint.h"
#include "engine/render/camera.h"
#include "game/content/ui_config.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_draw_color_item.h"
#include "game/services/game_advert.h"
#include "game/tables/static_data.h"
#include "game/world/fp_game.h"
#include "tests/game/screens/screen_fixture.h"

namespace game {
namespace {

using namespace engine;

// Fixture for tests that judge the sketch by its result. Start puts clue groups into the game and
// opens the screen; the coordinate helpers turn a point on a mannequin into a screen point to tap
// or drag, and PaintAt reads the texel back from the same point. Every helper except ClueText and
// Near goes through `draw`, so Start has to run first.
class DrawTest : public testing::ScreenTest {
protected:
    /// A level on `level` whose groups reveal these clues; opens the drawing screen.
    void Start(std::vector<std::vector<int>> groups, int level = 2) {
        Boot();
        // The level is stored before the screen opens. The default of 2 keeps the gesture hand of
        // level 1 out of the tests that are not about it.
        UserData::SetRecentLevel(level);
        FP_Game* game = FP_Game::instance;
        ASSERT_NE(game, nullptr);
        // Whatever the boot put here is dropped, so the groups passed in are the only ones. Both
        // containers then get one entry per group under the same index, counted from 0.
        game->enemyNums.clear();
        game->clueDic.clear();
        for (size_t g = 0; g < groups.size(); ++g) {
            game->enemyNums.push_back("1");
            game->clueDic[int(g)] = groups[g];
        }
        UIManager::CloseUIByID(UIID::UI_Main);
        ASSERT_NE(UIManager::OpenUI(UIID::UI_Draw, UIID::UI_None), nullptr);
        draw = UI_Draw::instance;
        ASSERT_NE(draw, nullptr);
    }
    /// Runs until the next clue dialog has settled (its counter hides while it comes, then
    /// shows again).
    void UntilClueSettled() {
        // Two waits are needed. Just after a tap on the next-clue button the old counter still
        // shows, so waiting only for a visible counter would return at once with the previous
        // clue. If the counter is already hidden, the first loop ends immediately. The limits of
        // 60 and 120 frames turn a dialog that never comes into a failed assertion instead of a
        // hang.
        for (int i = 0; i < 60 && Shown(draw->m_ClueNum_Obj); ++i) Frames(1);
        for (int i = 0; i < 120 && !Shown(draw->m_ClueNum_Obj); ++i) Frames(1);
        ASSERT_TRUE(Shown(draw->m_ClueNum_Obj));
    }
    std::string Counter() const { return draw->m_ClueNum_Text->text; }
    std::string ClueShown() const { return draw->m_Clue_Info_Text->text; }
    static std::string ClueText(int id) {
        return UI_Config::Instance->GetTxt_Clue(UI_Config::GetClueData(id)->info);
    }

    GameObject* Mannequin(int group) const {
        // The mannequin is the first child of its group's camera object, so both are reached
        // through the same group index.
        return draw->m_Camera_Objs[size_t(group)]->transform()->GetChild(0)->gameObject();
    }
    Camera* MannequinCamera(int group) const {
        return draw->m_Camera_Objs[size_t(group)]->GetComponent<Camera>();
    }
    /// Where a point of the mannequin (its own space, metres) shows on the screen.
    Vec2 OnScreen(int group, Vec3 local) const {
        // Local to world to screen, with the depth dropped. The result holds for the pose at the
        // moment of the call, so tests let the screen come to rest before they keep such a point.
        return Vec2(MannequinCamera(group)->WorldToScreenPoint(
            Mannequin(group)->transform()->TransformPoint(local)));
    }
    /// The painted colour under a screen point (alpha 0 when the ray misses the mannequin).
    Vec4 PaintAt(int group, Vec2 screen) const {
        PaintableTexture* paint = Mannequin(group)->GetComponent<PaintableTexture>();
        // The placement is synchronised before the ray is cast, so the hit is worked out for where
        // the mannequin stands now.
        paint->SyncPlacement();
        PaintHit hit;
        if (!paint->canvas()->Raycast(MannequinCamera(group)->ScreenPointToRay(screen), hit))
            return Vec4(0);
        const Texture& t = *paint->texture();
        // A uv of exactly 1 would give an index one past the last texel: on a width of 512 it
        // gives 512, which the clamp brings back to 511.
        const int x = std::clamp(int(hit.uv.x * float(t.width())), 0, t.width() - 1);
        const int y = std::clamp(int(hit.uv.y * float(t.height())), 0, t.height() - 1);
        // Four bytes per texel, rows one after another; dividing by 255 brings them to the 0 to 1
        // range of the palette colours.
        const uint8_t* p = &t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
        return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    }
    // Alpha is ignored, and the tolerance allows about 20 steps of 255 in a single channel. A ray
    // that misses therefore compares as black.
    static bool Near(Vec4 a, Vec4 b) { return glm::length(Vec3(a) - Vec3(b)) < 0.08f; }
    GameObject* Swatch(int i) const {
        // The child order of the list is also the index into m_Colors, which lets tests pair
        // Swatch(3) with m_Colors[3].
        return draw->m_Color_List_Tra->GetChild(i)->gameObject();
    }
    bool TickShown(int i) const {
        return Swatch(i)->GetComponent<UI_Draw_Color_Item>()->m_Tick_Img_Obj->activeSelf();
    }

    // Not owned; set by Start. Tests go on reading it after the screen is closed and opened again.
    UI_Draw* draw = nullptr;
};

TEST_F(DrawTest, AGroupOfThreeCluesCountsThemAndOffersTheFinishAfterTheLast) {
    Start({{101, 201, 301}});
    EXPECT_FALSE(Shown(draw->m_Dialog_UI_Obj)) << "the first clue waits for the slide-in";
    EXPECT_TRUE(Shown(draw->m_Camera_Objs[0]));
    EXPECT_FALSE(Shown(draw->m_Camera_Objs[1]));
    std::vector<std::string> counters;
    // The next-clue button belongs to clues 0 and 1 and the finish button to clue 2 alone, so the
    // last pass must not tap. The counters are gathered and compared together after the loop.
    for (int clue = 0; clue < 3; ++clue) {
        UntilClueSettled();
        counters.push_back(Counter());
        EXPECT_EQ(ClueShown(), ClueText(std::vector<int>{101, 201, 301}[size_t(clue)]));
        EXPECT_EQ(Shown(draw->m_NextClue_Btn_Obj), clue < 2) << clue;
        EXPECT_EQ(Shown(draw->m_Finish_Btn_Obj), clue == 2) << clue;
        if (clue < 2) Tap(draw->m_NextClue_Btn_Obj);
    }
    EXPECT_EQ(counters, (std::vector<std::string>{"1/3", "2/3", "3/3"}));
    // One group: no release ever brings the next group's button.
    Tap(OnScreen(0, {0, 1.25f, -0.12f}));
    Seconds(1);
    EXPECT_FALSE(Shown(draw->m_NextEnemy_Btn_Obj));
    EXPECT_FALSE(draw->isShowNext);
}

TEST_F(DrawTest, TheNextGroupsButtonWaitsForTheFirstReleaseAfterTheLastClue) {
    // The groups differ in size so that the counter shows which one is in play: 2/2 at the end of
    // the first, 1/3 at the start of the second.
    Start({{101, 201}, {102, 202, 302}});
    UntilClueSettled();
    Tap(draw->m_NextClue_Btn_Obj);
    UntilClueSettled();
    EXPECT_EQ(Counter(), "2/2");
    EXPECT_FALSE(Shown(draw->m_Finish_Btn_Obj));
    // A second without any touch shows that time alone does not bring the button; the tap that
    // follows is then the only possible cause.
    Seconds(1);
    EXPECT_FALSE(Shown(draw->m_NextEnemy_Btn_Obj)) << "not before a release";
    // A tap on a tool is a release too.
    Tap(Swatch(4));
    ASSERT_TRUE(Shown(draw->m_NextEnemy_Btn_Obj));

    Tap(draw->m_NextEnemy_Btn_Obj);
    EXPECT_FALSE(Shown(draw->m_NextEnemy_Btn_Obj)) << "pressed once, gone";
    EXPECT_FALSE(Shown(draw->m_Camera_Objs[0]));
    EXPECT_TRUE(Shown(draw->m_Camera_Objs[1]));
    // The painter has to follow to the new group's camera, or strokes would still be aimed through
    // the camera of the group just left.
    EXPECT_EQ(draw->m_DrawPaint_Obj->GetComponent<ScreenInputPainter>()->camera(),
              MannequinCamera(1));
    UntilClueSettled();
    EXPECT_EQ(Counter(), "1/3");
    EXPECT_EQ(ClueShown(), ClueText(102));
    Tap(draw->m_NextClue_Btn_Obj);
    UntilClueSettled();
    Tap(draw->m_NextClue_Btn_Obj);
    UntilClueSettled();
    EXPECT_EQ(Counter(), "3/3");
    EXPECT_TRUE(Shown(draw->m_Finish_Btn_Obj));
    EXPECT_FALSE(draw->isShowNext);
}

// The brush paints wherever the finger goes, across the chest in one unbroken band; the eraser
// takes paint off; the refresh button undoes everything; the next opening starts blank.
TEST_F(DrawTest, StrokesPaintUnderTheFingerAndTheToolsTakeThemAway) {
    Start({{101, 201}});
    Seconds(1);
    // Taken from the screen's own palette, at the same indices as the swatches tapped below.
    const Vec4 red = draw->m_Colors[3], blue = draw->m_Colors[7];
    Tap(Swatch(3));
    const Vec2 left = OnScreen(0, {-0.12f, 1.25f, -0.12f}), right = OnScreen(0, {0.12f, 1.25f, -0.12f});
    ASSERT_GT(right.x - left.x, 80) << "the chest is wide enough to paint on";
    Drag(left, right, 8);
    int painted = 0, samples = 0;
    // Samples run from 5% to 95% of the stroke, leaving out its ends. They are counted rather than
    // assumed, because adding 0.02 in floats does not guarantee the exact number of turns, about
    // 46.
    for (float t = 0.05f; t <= 0.95f; t += 0.02f, ++samples)
        painted += Near(PaintAt(0, glm::mix(left, right, t)), red);
    EXPECT_EQ(painted, samples) << "one unbroken band";

    // Far below the chest band, so the blue stroke and the red one cannot overlap and each can be
    // checked by itself.
    const Vec2 knee = OnScreen(0, {0.09f, 0.5f, -0.06f});
    Tap(Swatch(7));
    Drag(knee, knee + Vec2(0, -30), 3);
    EXPECT_TRUE(Near(PaintAt(0, knee), blue));

    // The unpainted colour is read 20 cm below the band and serves as the reference for erased and
    // refreshed spots. The next check makes sure it differs from red, without which the later
    // comparisons would prove nothing.
    const Vec4 blank = PaintAt(0, OnScreen(0, {0, 1.05f, -0.1f}));
    EXPECT_FALSE(Near(blank, red));
    Tap(draw->m_Eraser_Btn_Obj);
    // Child 3 of the eraser button is its selected mark; it goes on as the tick of the last colour
    // goes off.
    EXPECT_TRUE(draw->m_Eraser_Btn_Obj->transform()->GetChild(3)->gameObject()->activeSelf());
    EXPECT_FALSE(TickShown(7));
    const Vec2 middle = glm::mix(left, right, 0.5f);
    // A short drag in the middle. The band is over 80 pixels long, so the point at 10% lies more
    // than 32 pixels away and must keep its red.
    Drag(middle, middle + Vec2(4, 0), 2);
    EXPECT_TRUE(Near(PaintAt(0, middle), blank)) << "the eraser brings the blank back";
    EXPECT_TRUE(Near(PaintAt(0, glm::mix(left, right, 0.1f)), red)) << "and only under it";

    Tap(draw->m_Refresh_Btn_Obj);
    EXPECT_TRUE(Near(PaintAt(0, glm::mix(left, right, 0.1f)), blank));
    EXPECT_TRUE(Near(PaintAt(0, knee), blank));

    // Painted again, then the screen opens anew on the next level: the paint is gone.
    Tap(Swatch(3));
    Drag(left, right, 8);
    // Proves there is paint to lose; otherwise the check after reopening could pass on a mannequin
    // that was never painted.
    ASSERT_TRUE(Near(PaintAt(0, glm::mix(left, right, 0.5f)), red));
    UIManager::CloseUIByID(UIID::UI_Draw);
    UIManager::OpenUI(UIID::UI_Draw, UIID::UI_None);
    // The second lets the mannequin settle again, since `left` and `right` are screen points
    // measured before the screen was closed.
    Seconds(1);
    EXPECT_TRUE(Near(PaintAt(0, glm::mix(left, right, 0.5f)), blank));
}

TEST_F(DrawTest, AColourChosenAfterTheEraserPaintsAgainAndIsChosenAgainNextTime) {
    Start({{101, 201}});
    Seconds(1);
    Tap(draw->m_Eraser_Btn_Obj);
    // Brush and eraser are separate objects and the active one decides what a drag does, so each
    // choice of tool must switch one on and the other off.
    ASSERT_TRUE(Shown(draw->m_EraserPaint_Obj));
    ASSERT_FALSE(Shown(draw->m_DrawPaint_Obj));
    Tap(Swatch(9));
    EXPECT_TRUE(Shown(draw->m_DrawPaint_Obj));
    EXPECT_FALSE(Shown(draw->m_EraserPaint_Obj));
    EXPECT_FALSE(draw->m_Eraser_Btn_Obj->transform()->GetChild(3)->gameObject()->activeSelf());
    const Vec2 chest = OnScreen(0, {0, 1.25f, -0.12f});
    Drag(chest, chest + Vec2(0, 20), 2);
    EXPECT_TRUE(Near(PaintAt(0, chest), draw->m_Colors[9]));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(TickShown(i), i == 9) << i;

    UIManager::CloseUIByID(UIID::UI_Draw);
    UIManager::OpenUI(UIID::UI_Draw, UIID::UI_None);
    EXPECT_EQ(draw->curColorID, 9);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(TickShown(i), i == 9) << i;
    // Compared exactly: this is the brush's own setting, not a colour read back from texture
    // bytes. The tick alone would not show that the brush had been given the colour.
    EXPECT_EQ(draw->m_DrawPaint_Obj->GetComponent<SphereBrush>()->brush.color, draw->m_Colors[9]);
}

TEST_F(DrawTest, OnTheFirstLevelTheHandShowsTheGestureDuringTheFirstClueOnly) {
    Start({{101, 201, 301}}, 1);
    UntilClueSettled();
    ASSERT_TRUE(Shown(draw->m_Hand_Obj));
    EXPECT_EQ(draw->promptState, 1) << "pressing at the start of the path";
    // Just over half a second takes the hand past the press and into the drag, so the position
    // saved next is already on the moving part of the path.
    Seconds(0.55f);
    EXPECT_EQ(draw->promptState, 2) << "dragging";
    const Vec3 start = draw->m_Hand_Obj->transform()->position();
    Seconds(0.2f);
    EXPECT_GT(glm::length(draw->m_Hand_Obj->transform()->position() - start), 20.0f);
    std::vector<int> states;
    for (int i = 0; i < 60 * 8; ++i) {
        Frames(1);
        // Only changes are recorded, which turns 480 frames into a list of phases. It starts with
        // 2 because the drag is under way, then runs 3, 1, 2, 3; the fifth entry, index 4, is
        // checked against 4 % 3 = 1, which is state 3.
        if (states.empty() || states.back() != draw->promptState) states.push_back(draw->promptState);
    }
    // Drag, lift and wait, press again: at least twice round in eight seconds.
    ASSERT_GE(states.size(), 5u);
    for (size_t i = 0; i < states.size(); ++i) EXPECT_EQ(states[i], (std::vector<int>{2, 3, 1})[i % 3]) << i;
    Tap(draw->m_NextClue_Btn_Obj);
    // State 0 means no gesture is running; the tap stops it at once, with no wait for the next
    // clue.
    EXPECT_EQ(draw->promptState, 0);
    EXPECT_FALSE(Shown(draw->m_Hand_Obj));
    UntilClueSettled();
    Seconds(3);
    EXPECT_FALSE(Shown(draw->m_Hand_Obj)) << "never for a later clue";
}

TEST_F(DrawTest, OnAnyOtherLevelTheHandNeverShows) {
    Start({{101, 201}}, 2);
    UntilClueSettled();
    Seconds(2);
    EXPECT_FALSE(Shown(draw->m_Hand_Obj));
    EXPECT_EQ(draw->promptState, 0);
}

TEST_F(DrawTest, ALanguageChangeRewritesTheClueOnDisplay) {
    Start({{101, 201}});
    draw->OnRefresh_Language();  // before any clue: nothing changes
    EXPECT_EQ(ClueShown(), "");
    UntilClueSettled();
    // The wording is spelled out here instead of taken from ClueText, which would follow the
    // language change together with the screen.
    ASSERT_EQ(ClueShown(), "Wears a red T-shirt.");
    UI_Config::Instance->SetLang("ChineseSimplified");
    draw->OnRefresh_Language();
    EXPECT_EQ(ClueShown(), "穿着红色T恤。");
}

// Finishing steps the interstitial meter (a fresh install: 80 at the start, +0 and +100 reach
// the threshold of 180), leaves the sketch for the shooting screen and points each group's camera
// at its own picture.
TEST_F(DrawTest, FinishingHandsTheSketchesToThePicturesOfTheTargetStrip) {
    Start({{101, 201}, {102, 202}});
    GameAdvert* adverts = GameAdvert::instance;
    ASSERT_NE(adverts, nullptr);
    EXPECT_FLOAT_EQ(adverts->advertVar, StaticData::AD_LoginVar);
    for (int group = 0; group < 2; ++group) {
        UntilClueSettled();
        Tap(draw->m_NextClue_Btn_Obj);
        UntilClueSettled();
        // Only the first group has a successor. The swatch tap supplies the release that brings up
        // its button; after the second group the finish button is already there.
        if (group == 0) {
            Tap(Swatch(0));
            Tap(draw->m_NextEnemy_Btn_Obj);
        }
    }
    EXPECT_FLOAT_EQ(adverts->advertVar, StaticData::AD_LoginVar) << "the next group's step is 0";
    Camera* main = UI_Config::Instance->MainCamera.Get();
    ASSERT_TRUE(main->transform()->GetChild(0)->gameObject()->activeSelf()) << "the page shows";
    Tap(draw->m_Finish_Btn_Obj);
    EXPECT_FLOAT_EQ(adverts->advertVar, 0) << "180 reached the threshold: the interstitial showed";
    EXPECT_FALSE(Open(UIID::UI_Draw));
    EXPECT_FALSE(main->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(Shown(draw->m_DrawPaint_Obj));
    EXPECT_FALSE(Shown(draw->m_EraserPaint_Obj));
    // There are three cameras but two groups, so the third object stays off, though its camera is
    // pointed at its texture as well.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Shown(draw->m_Camera_Objs[size_t(i)]), i < 2) << i;
        EXPECT_EQ(MannequinCamera(i)->targetTexture, draw->m_Camera_RenderTextures[size_t(i)]);
        EXPECT_EQ(MannequinCamera(i)->clearFlags, CameraClearFlags::SolidColor);
    }
    EXPECT_EQ(UserData::GetFirstEvent("First_FinishDraw"), 1);

    // The next opening draws over the screen again.
    UIManager::OpenUI(UIID::UI_Draw, UIID::UI_None);
    // A null target draws to the screen again, and clearing depth only keeps what was drawn there
    // earlier. A camera with its own picture needs the solid colour to fill the background.
    EXPECT_EQ(MannequinCamera(0)->targetTexture, nullptr);
    EXPECT_EQ(MannequinCamera(0)->clearFlags, CameraClearFlags::Depth);
    EXPECT_FALSE(Shown(draw->m_Camera_Objs[1]));
}

}  // namespace
}  // namespace game
