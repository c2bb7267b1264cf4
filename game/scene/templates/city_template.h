#pragma once
// The city templates: each city of the content's catalogue (Config/CityCatalog) is built from
// its layout file (Cities/<Name>) and registered at its cityUrl, and each of its obstacle sets
// at its url. A copy holds the ground, buildings, street furniture, the landmark, cars that
// drive, the player positions and the spawn positions, with FP_City, the city's navigation mesh
// and its look.
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/world/city_layout.h"

namespace game::scene {

/// Registers every city of Config/CityCatalog and its obstacle sets; the names registered, or
/// nothing with `error` set when the catalogue or a layout cannot be read.
std::vector<std::string> RegisterCityTemplates(std::string* error = nullptr);

/// Forgets the meshes built for the cities (the next build of each city is a cold one again;
/// benchmarks use it).
void ClearCityArtCache();

/// Builds a city from its layout under `parent` (what the registered template does).
engine::GameObject* BuildCity(const CityLayout& layout, engine::Transform* parent);
/// Builds one obstacle set of a layout under `parent`.
engine::GameObject* BuildObstacleSet(const CityLayout& layout, const CityLayout::ObstacleSet& set,
                                     engine::Transform* parent);

}  // namespace game::scene
