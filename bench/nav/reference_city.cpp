#include "bench/nav/reference_city.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace bench {

engine::NavMeshSource ReferenceCity::NavSource() const {
    engine::NavMeshSource s =
        engine::NavMeshSource::Rectangle(origin, origin + engine::Vec2(size, size));
    for (const Building& b : buildings) {
        s.boxes.push_back(
            {.center = {(b.minX + b.maxX) / 2, b.height / 2, (b.minZ + b.maxZ) / 2},
             .halfExtents = {(b.maxX - b.minX) / 2, b.height / 2, (b.maxZ - b.minZ) / 2}});
    }
    s.agentRadius = 0.3f;
    s.cellSize = 0.3f;
    s.maxAgents = 128;
    return s;
}

ReferenceCity LoadReferenceCity(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open " + path);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) throw std::runtime_error(path + ": not valid JSON");
    ReferenceCity c;
    try {
        c.seed = j.at("seed").get<uint64_t>();
        c.size = j.at("city_m").get<float>();
        c.origin = {j.at("origin").at(0).get<float>(), j.at("origin").at(1).get<float>()};
        for (const auto& b : j.at("buildings_min_x_max_x_min_z_max_z_height"))
            c.buildings.push_back({b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(),
                                   b.at(3).get<float>(), b.at(4).get<float>()});
        c.walkCell = j.at("walk_cell_m").get<float>();
        c.walkGrid = j.at("walk_grid_n").get<int>();
        c.reachableCells =
            j.at("reachable_cells_row_major_from_min_x_min_z").get<std::vector<int>>();
        for (const auto& p : j.at("spawn_points_x_z"))
            c.spawns.push_back({p.at(0).get<float>(), p.at(1).get<float>()});
        const auto& cam = j.at("camera");
        c.camera = {cam.at(0).get<float>(), cam.at(1).get<float>(), cam.at(2).get<float>()};
        for (const auto& k : j.at("capsules_centre_radius_cylinder_height_axis")) {
            const auto& ctr = k.at(0);
            const std::string axis = k.at(3).get<std::string>();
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
