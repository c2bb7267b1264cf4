#pragma once
// The reference city of the crowd workload: a 120 x 120 m ground with 200 buildings, spawn
// points, the camera and the capsules of one person (see reference-city.json).
#include <array>
#include <string>
#include <vector>

#include "engine/nav/nav.h"
#include "game/world/city_layout.h"

namespace bench {

struct Building {
    float minX, maxX, minZ, maxZ, height;
};

struct PersonCapsule {
    engine::Vec3 centre;  // relative to the feet
    float radius;
    float cylinderHeight;
    char axis;  // 'x', 'y' or 'z'
};

struct ReferenceCity {
    /// The city as the game's city loader reads it.
    game::CityLayout layout;
    uint64_t seed = 0;
    float size = 0;
    engine::Vec2 origin{0, 0};
    std::vector<Building> buildings;
    float walkCell = 0;
    int walkGrid = 0;
    std::vector<int> reachableCells;
    std::vector<engine::Vec2> spawns;
    engine::Vec3 camera{0, 0, 0};
    std::vector<PersonCapsule> capsules;

    /// The navigation source: the ground minus the footprints grown by the 0.3 m agent radius.
    engine::NavMeshSource NavSource() const;
};

/// Reads the city; throws std::runtime_error naming the file and the field when it cannot.
ReferenceCity LoadReferenceCity(const std::string& path);

/// The city file shipped beside the benchmarks.
std::string DefaultCityPath();

}  // namespace bench
