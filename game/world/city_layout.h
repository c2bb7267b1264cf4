#pragma once
// The city loader: a city's layout as its data file (assets/Cities/<Name>.json) gives it, and
// the navigation source of its walkable ground. The city template builds the city from it; the
// benchmarks and tests read it directly.
//
// A city is flat ground at height 0 seen from above with +X east and +Z north. Walkable ground
// is a set of rectangles (pavements, squares, piers, crossings); roads and water are not
// walkable. Buildings, props, the landmark and the obstacle sets stand on the ground as boxes
// that nobody walks through (an obstacle set's footprint stays out of the walkable ground even
// when the set is not in place). Player positions carry their camera point, look point and zoom;
// spawn positions their start and alert states, patrol points and escape points.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/nav/nav.h"
#include "game/world/world_types.h"

namespace game {

/// A rectangle of ground: minimum and maximum corners (x, z), metres.
struct GroundRect {
    engine::Vec2 min{0, 0}, max{0, 0};
    bool Contains(engine::Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

struct CityLayout {
    /// The city's colours, light and fog.
    struct Look {
        engine::Vec4 sky{0.6f, 0.78f, 0.92f, 1}, fog{0.7f, 0.82f, 0.9f, 1};
        float fogStart = 50, fogEnd = 160;
        engine::Vec4 ambient{0.45f, 0.47f, 0.52f, 1}, sun{1, 0.96f, 0.88f, 1};
        engine::Vec3 sunEuler{50, -30, 0};
        float sunIntensity = 1;
        engine::Vec4 ground{0.6f, 0.6f, 0.6f, 1}, pavement{0.8f, 0.8f, 0.78f, 1},
            plaza{0.85f, 0.82f, 0.75f, 1}, road{0.35f, 0.36f, 0.4f, 1},
            roadLine{0.95f, 0.95f, 0.95f, 1}, water{0.2f, 0.55f, 0.6f, 1},
            window{0.25f, 0.35f, 0.45f, 1}, roof{0.4f, 0.4f, 0.42f, 1},
            accent{0.9f, 0.3f, 0.2f, 1};
        /// Facade colours; a building names one by index.
        std::vector<engine::Vec4> buildings;
    };
    struct Building {
        GroundRect box;
        float height = 10;
        int color = 0;
        /// "windows", "shops" (a shop front on the ground floor), "warehouse", "glass".
        std::string style = "windows";
    };
    struct Prop {
        /// "bench", "tree", "lamp", "drum", "parked_car", "crate", "kiosk", "fountain", "stall",
        /// "barrier", "planter", "bollard".
        std::string kind;
        engine::Vec2 at{0, 0};
        /// Turn about +Y, degrees.
        float yaw = 0;
        /// A colour of the look's facade list, or -1 for the prop's own.
        int color = -1;
    };
    struct Landmark {
        /// "lighthouse", "clock_tower", "glass_tower".
        std::string kind;
        engine::Vec2 at{0, 0};
        float yaw = 0;
    };
    struct Car {
        /// Corners of a closed loop on the roads, driven in order.
        std::vector<engine::Vec2> route;
        engine::Vec4 color{0.8f, 0.1f, 0.1f, 1};
        /// Metres per second. = 6
        float speed = 6;
        /// Where on the loop it starts, as a fraction of its length. = 0
        float start = 0;
    };
    struct ObstacleSet {
        /// Its template's resource path ("Prefabs/Obstacle/Harbour_Crates").
        std::string url;
        std::vector<Prop> props;
    };
    struct PlayerPosition {
        engine::Vec3 camera{0, 10, -20}, look{0, 0, 0};
        float posSpeed = 10, startView = 100, endView = 20, viewSpeed = 600;
    };
    struct Spawn {
        EnemyState start = EnemyState::Patrol;
        EnemyState combat = EnemyState::RunAway;
        /// The spawn point: the first patrol point when there are any.
        engine::Vec2 at{0, 0};
        /// Facing of a person that stands there, degrees about +Y.
        float yaw = 0;
        std::vector<engine::Vec2> patrol, escape;
    };

    std::string name;
    Look look;
    GroundRect bounds;
    std::vector<GroundRect> walkable, crossings, roads, water;
    std::vector<Building> buildings;
    std::vector<Prop> props;
    std::vector<Landmark> landmarks;
    std::vector<Car> cars;
    std::vector<ObstacleSet> obstacles;
    std::vector<PlayerPosition> playerPositions;
    std::vector<Spawn> spawns;

    /// The navigation source: the walkable rectangles and crossings as ground, and every
    /// building, prop, landmark and obstacle-set footprint as a box.
    engine::NavMeshSource NavSource() const;
    /// The boxes that stand in the way (and that the city's colliders are made of).
    std::vector<engine::NavBox> Obstacles() const;
};

/// Half sizes (x, y, z) of a prop's footprint box before its turn; zero for an unknown kind.
engine::Vec3 PropHalfExtents(const std::string& kind);
/// The footprint box of a landmark.
engine::NavBox LandmarkBox(const CityLayout::Landmark& landmark);

/// Reads a city layout from JSON text; nothing, and `error` names the file and the field, when
/// it is malformed. `file` is used in the message only.
std::optional<CityLayout> ParseCityLayout(const std::string& text, const std::string& file,
                                          std::string* error = nullptr);
/// Reads a city in the studio's reference-city format (a square of ground with box buildings,
/// spawn points and one camera: bench/nav/reference-city.json) as a layout: the whole square
/// walkable, each building a "windows" block, each spawn point a standing spawn position, the
/// camera the one player position looking at the square's centre.
std::optional<CityLayout> ParseReferenceCity(const std::string& text, const std::string& file,
                                             std::string* error = nullptr);
/// Reads "Cities/<name>" from the packaged resources.
std::optional<CityLayout> LoadCityLayout(const std::string& name, std::string* error = nullptr);

}  // namespace game
