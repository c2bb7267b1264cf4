#pragma once
// The marksman's side on top of the persons' scene: the real weapon and pendant tables, the
// equipment templates, a main camera, the camera rig and the player.
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "game/profile/user_data.h"
#include "game/scene/templates/equipment_templates.h"
#include "game/scene/templates/player_rig.h"
#include "game/world/fp_camera_pos.h"
#include "game/world/fp_player.h"
#include "tests/game/world/person_fixture.h"

namespace game::testing {

class PlayerFixture : public PersonFixture {
protected:
    void SetUp() override {
        content.files["Config/WeaponConfig.json"] = SourceFile("assets/Config/WeaponConfig.json");
        content.files["Config/PendantConfig.json"] = SourceFile("assets/Config/PendantConfig.json");
        content.files["Config/ScopeConfig.json"] = SourceFile("assets/Config/ScopeConfig.json");
        PersonFixture::SetUp();
        engine::TweenSystem::Setup(scene);
        scene::RegisterEquipmentTemplates();
        game->playerBulletPrefab = ObjTemplate{scene::kPlayerBulletTemplate};
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();
        auto built = scene::BuildPlayerRig(cam);
        rig = built.rig;
        player = built.player;
    }
    void TearDown() override {
        engine::TweenSystem::Shutdown();
        PersonFixture::TearDown();
    }
    /// Stands the rig at `from` looking at `to` (arming the player).
    void Stand(engine::Vec3 from, engine::Vec3 to) { rig->Init(from, to); }
    /// Runs frames of 1/60 s for `seconds`.
    void Seconds(float seconds) { Frames(int(seconds * 60 + 0.5f)); }

    engine::Camera* camera = nullptr;
    FP_CameraPos* rig = nullptr;
    FP_Player* player = nullptr;
};

}  // namespace game::testing
