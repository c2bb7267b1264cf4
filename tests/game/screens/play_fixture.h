#pragma once
// The shooting screen on the real game, headless: a level started as the drawing screen's finish
// button starts it, and a finger that aims as a player does. It turns the view roughly onto a
// person with the scope closed, presses the start-shooting image and steadies the reticle on the
// person through the scope. Only where to move the finger is read from the world (where the
// person stands on the screen); everything else goes through injected pointer input.
#include <optional>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/profile/user_data.h"
#include "game/screens/ui_draw.h"
#include "game/screens/ui_play.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_game.h"
#include "game/world/fp_game_tra.h"
#include "tests/game/screens/screen_fixture.h"

namespace game::testing {

class PlayTest : public ScreenTest {
protected:
    /// Plays `level` (of mode 1) from the hand-over of the drawing screen; the shooting panel.
    UI_Play* StartLevel(int level) {
        UserData::SetRecentLevel(level);
        UIManager::CloseUIByID(UIID::UI_Main);  // as its start button does
        FP_Game::instance->SetTargetID();
        Frames(1);
        if (!UI_Draw::instance || !Open(UIID::UI_Draw)) {
            ADD_FAILURE() << "the drawing screen did not open";
            return nullptr;
        }
        UI_Draw::instance->OnClick_Finish_Btn();
        Frames(1);
        if (!Open(UIID::UI_Play) || !UI_Play::instance) {
            ADD_FAILURE() << "the shooting screen did not open";
            return nullptr;
        }
        return UI_Play::instance;
    }

    static engine::Transform* Living() { return FP_GameTra::instance->m_Enemy_Tra.Get(); }
    static engine::Transform* Others() { return FP_GameTra::instance->m_Person_Tra.Get(); }
    static FP_Enemy* Person(engine::Transform* holder, int i) {
        engine::Transform* t = holder ? holder->GetChild(i) : nullptr;
        return t ? t->gameObject()->GetComponent<FP_Enemy>() : nullptr;
    }
    /// The person's head, or the middle of its chest.
    static engine::Vec3 AimPoint(const FP_Enemy& person, bool head) {
        // The head's collider, not its bone (which turns at the neck).
        if (head)
            for (const engine::Ref<engine::GameObject>& part : person.m_Skeleton_List)
                if (part && part->name() == FP_Enemy::kHeadPartName)
                    if (auto* shape = part->GetComponent<engine::Collider>()) {
                        engine::Vec3 lo, hi;
                        if (shape->GetWorldBounds(lo, hi)) return (lo + hi) * 0.5f;
                    }
        return person.transform()->position() + engine::Vec3(0, 1.2f, 0);
    }
    static float Fov() { return engine::Camera::main()->fieldOfView; }
    static bool ZoomedIn() { return Fov() <= FP_Game::instance->cameraEndView; }
    static bool ZoomedOut() { return Fov() >= FP_Game::instance->cameraStartView; }
    engine::Vec2 StartImage() const { return Centre(UI_Play::instance->m_StartShooting_Img_Obj.Get()); }
    /// A place on the screen with nothing of the interface on it (the middle, a little high).
    static engine::Vec2 OpenGround() { return {540, 1060}; }

    void Press(engine::Vec2 at) {
        finger = at;
        engine::Input::InjectPointerDown(at);
        Frames(1);
    }
    void Move(engine::Vec2 to) {
        finger = to;
        engine::Input::InjectPointerMove(to);
        Frames(1);
    }
    void Release() {
        engine::Input::InjectPointerUp(finger);
        Frames(1);
    }
    /// Press on the start-shooting image and hold until the scope is fully zoomed.
    void OpenScope() {
        Press(StartImage());
        for (int i = 0; i < 120 && !ZoomedIn(); ++i) Frames(1);
        ASSERT_TRUE(ZoomedIn());
    }

    /// The point's offset from the middle of the screen in pixels, or none behind the camera.
    static std::optional<engine::Vec2> OffCentre(engine::Vec3 point) {
        engine::Camera* cam = engine::Camera::main();
        const engine::Vec3 s = cam->WorldToScreenPoint(point);
        if (s.z <= 0) return std::nullopt;
        return engine::Vec2(s) - engine::Vec2(cam->pixelWidth() / 2, cam->pixelHeight() / 2);
    }
    /// Moves the held finger until the person's aim point is within `within` pixels of the
    /// middle. With `regrip` the finger lifts and presses there again near an edge (only with
    /// the scope closed: a release through the scope fires).
    bool Steer(const FP_Enemy& person, bool head, float within, bool regrip) {
        for (int i = 0; i < 600; ++i) {
            const std::optional<engine::Vec2> d = OffCentre(AimPoint(person, head));
            if (!d) return false;
            if (glm::length(*d) < within && i > 10) return true;
            const engine::Vec2 next = finger + glm::clamp(*d * 0.5f, engine::Vec2(-30), engine::Vec2(30));
            if (regrip && (next.x < 160 || next.x > 920 || next.y < 700 || next.y > 1500)) {
                Release();
                Press(OpenGround());
                continue;
            }
            Move(next);
        }
        return false;
    }
    /// Aims at the person as a player does; the finger stays down on the scope, the reticle on
    /// the person's head or chest.
    bool AimAt(const FP_Enemy& person, bool head) {
        Press(OpenGround());
        const bool rough = Steer(person, head, 60, true);
        Release();
        Frames(2);
        if (!rough) return false;
        Press(StartImage());
        return Steer(person, head, 2, false);
    }

    engine::Vec2 finger{0, 0};
};

}  // namespace game::testing
