#pragma once
// A city with a crowd and nothing else of a level: the templates registered, the part catalogue,
// the level holders, the city in place and its spawn positions filled, every person a bystander
// dressed at random. Used by the crowd pictures, the seeded replay and the crowd benchmarks; a
// level proper is built by the level controller.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/world/fp_city.h"
#include "game/world/fp_enemy.h"
#include "game/world/fp_game_tra.h"

namespace game::scene {

struct CrowdScene {
    FP_GameTra* holders = nullptr;
    FP_City* city = nullptr;
    std::vector<FP_Enemy*> persons;
};

/// Registers the world's templates (persons, hand items, cities) once; false with `error` when
/// the part catalogue or a city cannot be read. Needs the content tables for the clues.
bool RegisterWorldTemplates(std::string* error = nullptr);

/// The holders (FP_GameTra) with their seven containers, and the part catalogue object.
FP_GameTra* BuildWorldHolders(std::string* error = nullptr);

/// The holders alone (the scene's FP_GameTra if there is one already), whatever the catalogue.
FP_GameTra* BuildHolderObjects();

/// Puts the city named `cityName` in place and sets up `persons` persons on its spawn positions:
/// the first on each position in order, then further ones on the positions' other patrol or
/// escape points. Draws from WorldRandom. Persons that find no position are not made.
CrowdScene BuildCrowd(const std::string& cityName, int persons, std::string* error = nullptr);

}  // namespace game::scene
