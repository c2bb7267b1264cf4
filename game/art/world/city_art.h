#pragma once
// The cities' art: ground, buildings, street furniture, cars and landmarks as pure generators.
// Each model's sub-mesh i is drawn in colour i of the model (ArtModel).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/art/world/model.h"

namespace game::art::world {

/// Colours a building is drawn in.
struct BuildingColours {
    Vec4 wall, window, roof, accent;
};

/// A block of `width` × `height` × `depth` metres standing on its origin (centre of its
/// footprint). Styles: "windows" (rows of windows on every floor), "shops" (shop fronts and
/// awnings on the ground floor), "warehouse" (a big door, a band of high windows, a ribbed
/// roof line), "glass" (a curtain wall of tall panes between mullions).
ArtModel BuildingModel(float width, float height, float depth, const std::string& style,
                       const BuildingColours& colours);

/// Street furniture on its footprint (see PropHalfExtents), standing on its origin, facing +Z:
/// "bench", "tree", "lamp", "drum", "parked_car", "crate", "kiosk", "fountain", "stall",
/// "barrier", "planter", "bollard". `tint` colours the prop's main part (a car's body, a
/// stall's awning); the rest keep their own colours. An empty model for an unknown kind.
ArtModel PropModel(const std::string& kind, Vec4 tint);
/// A car that drives (the same as a parked one, its body in `body`).
ArtModel CarModel(Vec4 body);
/// Landmarks: "lighthouse" (red and white tower on a stone base), "clock_tower" (a tall tower
/// with four clock faces), "glass_tower" (a glass skyscraper with a giant billboard).
ArtModel LandmarkModel(const std::string& kind, Vec4 accent);

/// Flat ground of rectangles (x0, z0, x1, z1) at height y, one sub-mesh, texture coordinates
/// in metres.
std::shared_ptr<engine::Mesh> GroundMesh(const std::vector<engine::Vec4>& rects, float y);
/// Zebra stripes over a crossing rectangle, across its longer side.
std::shared_ptr<engine::Mesh> CrossingMesh(const std::vector<engine::Vec4>& rects, float y);
/// Dashed centre lines along each road rectangle's longer side.
std::shared_ptr<engine::Mesh> RoadLineMesh(const std::vector<engine::Vec4>& rects, float y);

}  // namespace game::art::world
