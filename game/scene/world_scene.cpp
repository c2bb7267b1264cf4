#include "game/scene/world_scene.h"

#include "engine/res/res.h"
#include "engine/ui/ui.h"
#include "game/scene/templates/crowd_scene.h"
#include "game/scene/templates/equipment_templates.h"
#include "game/scene/templates/person_template.h"
#include "game/scene/templates/player_rig.h"
#include "game/world/fp_game.h"
#include "game/world/fp_enemy_parts.h"
#include "game/world/fp_game_tra.h"

namespace game::scene {
using namespace engine;

namespace {

/// The level controller sits on a canvas of its own above every panel: the award icons it
/// sends flying are its children and pass over the whole interface.
GameObject* BuildController() {
    Canvas* canvas = ui::CreateCanvas("FP_Game");
    canvas->sortOrder = 50;
    GameObject* obj = canvas->gameObject();
    obj->SetActive(false);
    auto* game = obj->AddComponent<FP_Game>();
    game->playerBulletPrefab = ObjTemplate{kPlayerBulletTemplate};
    game->enemyPrefab = ObjTemplate{kPersonTemplate};
    game->winEffectPrefab = ObjTemplate{kWinEffectTemplate};
    game->runAwayPrefab = ObjTemplate{kEscapeMarkerTemplate};
    for (size_t type = 0; type < 5; ++type) {
        game->m_Award_Sprites[type] = Resources::Load<Sprite>(AwardSpritePaths()[type]);
        game->m_AddAward_Prefabs[type] = ObjTemplate{kAwardIconTemplates[type]};
    }
    obj->SetActive(true);
    return obj;
}

}  // namespace

LevelWorld BuildLevelWorld(GameObject* cameraObj) {
    RegisterEquipmentTemplates();
    // Persons, hand items and cities; then the part catalogue that dresses the persons.
    std::string error;
    if (!RegisterWorldTemplates(&error)) Log::Error("the level world's templates: ", error);
    if (auto catalog = LoadPartCatalog(&error); catalog && !FP_Enemy_Parts::instance)
        CreateEnemyParts(nullptr, *catalog);
    LevelWorld out;
    out.holders = BuildHolderObjects()->gameObject();
    out.controller = BuildController();
    BuildPlayerRig(cameraObj);
    return out;
}

}  // namespace game::scene
