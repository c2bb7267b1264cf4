/*
 * Loads the benchmark city from JSON and describes its ground to the navigation builder.
 * LoadReferenceCity parses the file, passes the text on to the game's own city parser and merges
 * both results into one ReferenceCity; the failures it finds are thrown as std::runtime_error.
 * NavSource then makes a new mesh source from a loaded city at each call.
 */
#include "bench/nav/reference_city.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bench {

engine::NavMeshSource ReferenceCity::NavSource() const {
    engine::NavMeshSource s =
        engine::NavMeshSource::Rectangle(origin, origin + engine::Vec2(size, size));
    s.boxes = layout.Obstacles();
    // The same radius as the benchmark agents have, so a path on the mesh keeps their bodies clear
    // of the walls.
    s.agentRadius = 0.3f;
    s.cellSize = 0.3f;
    // Leaves room above the 100 walkers of the largest crowd run.
    s.maxAgents = 128;
    return s;
}

ReferenceCity LoadReferenceCity(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(path + ": not valid JSON");
    ReferenceCity c;
    // The city itself (ground, buildings, spawn points, camera) comes through the game's city
    // loader; the workload's own fields are read here.
    std::string error;
    std::optional<game::CityLayout> layout = game::ParseReferenceCity(j.dump(), path, &error);
    if (!layout) throw std::runtime_error(error);
    c.layout = *layout;
    try {
        // at() throws on a missing key and get() on a wrong type; the catch below puts the file's
        // path in front of either message.
        c.seed = j.at("seed").get<uint64_t>();
        // Taken from the x extent alone: the ground is treated as a square, and NavSource uses
        // this for both sides.
        c.size = layout->bounds.max.x - layout->bounds.min.x;
        c.origin = layout->bounds.min;
        // The layout is flat, so its y becomes z here.
        for (const game::CityLayout::Building& b : layout->buildings)
            c.buildings.push_back({b.box.min.x, b.box.max.x, b.box.min.y, b.box.max.y, b.height});
        c.walkCell = j.at("walk_cell_m").get<float>();
        c.walkGrid = j.at("walk_grid_n").get<int>();
        c.reachableCells =
            j.at("reachable_cells_row_major_from_min_x_min_z").get<std::vector<int>>();
        for (const game::CityLayout::Spawn& s : layout->spawns) c.spawns.push_back(s.at);
        c.camera = layout->playerPositions.front().camera;
        // Each entry is an array of centre, radius, cylinder height and axis. The height leaves
        // out the round ends: a radius of 0.2 with a cylinder of 0.5 stands 0.9 tall.
        for (const auto& k : j.at("capsules_centre_radius_cylinder_height_axis")) {
            const auto& ctr = k.at(0);
            const std::string axis = k.at(3).get<std::string>();
            // The whole string is compared before its first letter is kept, so an empty or longer
            // text is refused.
            if (axis != "x" && axis != "y" && axis != "z")
                throw std::runtime_error("capsule axis " + axis);
            c.capsules.push_back(
                {{ctr.at(0).get<float>(), ctr.at(1).get<float>(), ctr.at(2).get<float>()},
                 k.at(1).get<float>(),
                 k.at(2).get<float>(),
                 axis[0]});
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    return c;
}

std::string DefaultCityPath() {
    return SS_REFERENCE_CITY;
}

}  // namespace bench
