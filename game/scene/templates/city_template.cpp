/*
 * Turns a city layout into a tree of game objects: ground, buildings, landmarks, props, traffic,
 * player and spawn positions. RegisterCityTemplates reads the catalogue and stores builders that
 * keep their layout alive, and the builders call BuildCity or BuildObstacleSet when a copy is
 * wanted. Both take meshes from ArtOf, which makes them on the first request for a city and then
 * reuses them, so later copies cost mostly object creation. Layout positions are flat pairs whose
 * second number becomes world z. Both builders return an inactive root, which the caller has to
 * switch on.
 */
#include "game/scene/templates/city_template.h"

#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/res/res.h"
#include "game/art/world/city_art.h"
#include "game/tables/static_data.h"
#include "game/world/car_route.h"
#include "game/world/city_look.h"
#include "game/world/fp_city.h"
#include "game/world/fp_enemy_pos.h"
#include "game/world/fp_player_pos.h"
#include "game/world/fp_vehicle.h"

namespace game::scene {
using namespace engine;
namespace art = game::art::world;

namespace {

int CityLayer() {
    return Physics::NameToLayer(StaticData::City);
}

// Keyed on the exact four floats, so a colour that differs in the last bit gets its own material.
// The result is shared: changing a returned material changes each piece already drawn with it.
// ClearCityArtCache leaves this cache alone.
std::shared_ptr<Material> Flat(Vec4 colour) {
    // One material per colour, shared by every city piece of that colour (fewer state changes).
    static std::map<std::tuple<float, float, float, float>, std::shared_ptr<Material>> cache;
    auto& m = cache[{colour.r, colour.g, colour.b, colour.a}];
    if (!m) {
        m = std::make_shared<Material>(colour);
        m->flatShading = true;
    }
    return m;
}

// Keeps the order of model.colours, one entry per colour even when two entries end up as the same
// shared material.
std::vector<std::shared_ptr<Material>> Materials(const art::ArtModel& model) {
    std::vector<std::shared_ptr<Material>> out;
    for (const Vec4& c : model.colours) out.push_back(Flat(c));
    return out;
}

GameObject* Piece(const std::string& name, Transform* parent, const art::ArtModel& model) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(model.mesh, Materials(model));
    return go;
}

// Size and centre are in the object's own space. Callers with an origin at ground level pass half
// the height as the centre's y, so that the box stands on the ground instead of being half sunk in
// it.
void Solid(GameObject* go, Vec3 size, Vec3 centre) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    go->SetLayer(CityLayer());
}

// Packs each rectangle as min x, min z, max x, max z, the order in which ArtOf also writes the
// land rectangle by hand.
std::vector<Vec4> Rects(const std::vector<GroundRect>& rects) {
    std::vector<Vec4> out;
    for (const GroundRect& r : rects) out.push_back({r.min.x, r.min.y, r.max.x, r.max.y});
    return out;
}

/// What every copy of one city shares: meshes, built once.
struct CityArt {
    std::shared_ptr<Mesh> ground, water, pavement, roads, crossings, lines;
    // Buildings, landmarks and cars run parallel to the layout's lists: entry i here belongs to
    // entry i there, and BuildCity pairs them by index. Props are looked up by PropKey instead,
    // because many props share one model.
    std::vector<art::ArtModel> buildings, landmarks;
    std::map<std::string, art::ArtModel> props;
    std::vector<art::ArtModel> cars;
    std::shared_ptr<NavMesh> navMesh;
};

// A colour index inside the building palette wins over the kind. Any other index, such as -1,
// falls through to the fixed colour of the kind, and kinds without one take the accent colour.
Vec4 PropTint(const CityLayout& layout, const CityLayout::Prop& p) {
    if (p.color >= 0 && p.color < int(layout.look.buildings.size()))
        return layout.look.buildings[size_t(p.color)];
    if (p.kind == "tree" || p.kind == "planter") return {0.36f, 0.62f, 0.32f, 1};
    if (p.kind == "drum") return {0.80f, 0.22f, 0.16f, 1};
    if (p.kind == "bollard") return {0.25f, 0.27f, 0.30f, 1};
    return layout.look.accent;
}

// Combines the kind with the tint cut down to whole steps of 255, alpha left out. A tree without a
// palette colour has the tint 0.36, 0.62, 0.32 and gives "tree/91,158,81". Tints that cut down to
// the same numbers share the model built first.
std::string PropKey(const CityLayout& layout, const CityLayout::Prop& p) {
    const Vec4 t = PropTint(layout, p);
    return p.kind + "/" + std::to_string(int(t.r * 255)) + "," + std::to_string(int(t.g * 255)) +
           "," + std::to_string(int(t.b * 255));
}

std::map<std::string, std::unique_ptr<CityArt>>& ArtCache() {
    static std::map<std::string, std::unique_ptr<CityArt>> cache;
    return cache;
}

// The layout's name is the whole key, so two layouts need different names to get different art.
// The reference stays good until ClearCityArtCache is called, since the map holds each CityArt
// through a pointer.
const CityArt& ArtOf(const CityLayout& layout) {
    std::unique_ptr<CityArt>& a = ArtCache()[layout.name];
    if (a) return *a;
    a = std::make_unique<CityArt>();
    const CityLayout::Look& look = layout.look;
    const GroundRect& b = layout.bounds;
    // The ground runs well past the city so that the fog, not an edge, ends the view.
    a->ground = art::GroundMesh({{b.min.x - 200, b.min.y - 200, b.max.x + 200, b.max.y + 200}}, -0.02f);
    a->water = art::GroundMesh(Rects(layout.water), -0.01f);
    a->roads = art::GroundMesh(Rects(layout.roads), 0.0f);
    a->pavement = art::GroundMesh(Rects(layout.walkable), 0.02f);
    a->crossings = art::CrossingMesh(Rects(layout.crossings), 0.03f);
    a->lines = art::RoadLineMesh(Rects(layout.roads), 0.015f);
    for (const CityLayout::Building& bl : layout.buildings) {
        // The colour has to be a valid index into look.buildings; unlike PropTint, this has no
        // fallback.
        const Vec4 wall = look.buildings[size_t(bl.color)];
        a->buildings.push_back(art::BuildingModel(bl.box.max.x - bl.box.min.x, bl.height,
                                                  bl.box.max.y - bl.box.min.y, bl.style,
                                                  {wall, look.window, look.roof, look.accent}));
    }
    for (const CityLayout::Landmark& l : layout.landmarks)
        a->landmarks.push_back(art::LandmarkModel(l.kind, look.accent));
    // Builds a model the first time its key turns up. Obstacle props go through here as well as
    // street props, because BuildObstacleSet takes its models from this same art.
    auto prop = [&](const CityLayout::Prop& p) {
        const std::string key = PropKey(layout, p);
        if (!a->props.count(key)) a->props[key] = art::PropModel(p.kind, PropTint(layout, p));
    };
    for (const CityLayout::Prop& p : layout.props) prop(p);
    for (const CityLayout::ObstacleSet& set : layout.obstacles)
        for (const CityLayout::Prop& p : set.props) prop(p);
    for (const CityLayout::Car& car : layout.cars) a->cars.push_back(art::CarModel(car.color));
    // Built once with the art and handed to each copy of the city by BuildCity.
    a->navMesh = NavMesh::Build(layout.NavSource());
    return *a;
}

// The prop must come from the layout's own props or obstacle sets: at() throws for a key that
// ArtOf has not built.
GameObject* PlaceProp(const CityLayout& layout, const CityArt& a, const CityLayout::Prop& p,
                      Transform* parent) {
    GameObject* go = Piece(p.kind, parent, a.props.at(PropKey(layout, p)));
    go->transform()->SetPosition({p.at.x, 0, p.at.y});
    go->transform()->SetEulerAngles({0, p.yaw, 0});
    // The half extents are doubled for the box size, and the half height also lifts the centre. A
    // half height of 0.5 gives a box 1 high, centred at 0.5, reaching from 0 to 1.
    const Vec3 h = PropHalfExtents(p.kind);
    Solid(go, h * 2.0f, {0, h.y, 0});
    // Behaviour follows from the kind's name. A parked car gets the same FP_Car as moving traffic
    // but no CarRoute.
    if (p.kind == "drum") go->AddComponent<FP_PetrolDrum>();
    if (p.kind == "parked_car") go->AddComponent<FP_Car>();
    return go;
}

Transform* Point(const std::string& name, Transform* parent, Vec3 at, float yaw = 0) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetPosition(at);
    t->SetEulerAngles({0, yaw, 0});
    return t;
}

}  // namespace

// Destroys the CityArt objects, so a reference obtained from ArtOf must not be used after this
// call.
void ClearCityArtCache() {
    ArtCache().clear();
}

// Positions and look are filled in while the root is still inactive, and city->Init() comes last,
// once the player and spawn holders have their children.
GameObject* BuildCity(const CityLayout& layout, Transform* parent) {
    const CityArt& a = ArtOf(layout);
    const CityLayout::Look& look = layout.look;
    GameObject* root = GameObject::Create(layout.name, parent, false);
    Transform* r = root->transform();
    auto* city = root->AddComponent<FP_City>();
    city->navMesh = a.navMesh;
    auto* cityLook = root->AddComponent<CityLook>();
    cityLook->sky = look.sky;
    cityLook->fog = look.fog;
    cityLook->fogStart = look.fogStart;
    cityLook->fogEnd = look.fogEnd;
    cityLook->ambient = look.ambient;
    cityLook->sun = look.sun;
    cityLook->sunEuler = look.sunEuler;
    cityLook->sunIntensity = look.sunIntensity;

    // Ground: bullets stop on it (a thin box under the whole city).
    GameObject* ground = GameObject::Create("Ground", r);
    // Skips a layer with no vertices, so a city without water has no "Water" object.
    auto addGround = [&](const char* name, const std::shared_ptr<Mesh>& mesh, Vec4 colour) {
        if (!mesh || mesh->positions.empty()) return;
        GameObject::Create(name, ground->transform())->AddComponent<MeshRenderer>(mesh, Flat(colour));
    };
    addGround("Land", a.ground, look.ground);
    addGround("Water", a.water, look.water);
    addGround("Roads", a.roads, look.road);
    addGround("Pavements", a.pavement, look.pavement);
    addGround("Crossings", a.crossings, look.roadLine);
    addGround("Lines", a.lines, look.roadLine);
    const GroundRect& b = layout.bounds;
    // The extra 400 is the 200 margin of the land mesh on both sides: bounds 100 wide give a box
    // 500 wide. With a height of 0.2 around -0.12 it reaches from -0.22 to -0.02, so its top lies
    // level with the land. Change the margin here and in ArtOf together.
    Solid(ground, {b.max.x - b.min.x + 400, 0.2f, b.max.y - b.min.y + 400},
          {(b.min.x + b.max.x) / 2, -0.12f, (b.min.y + b.max.y) / 2});

    Transform* blocks = GameObject::Create("Buildings", r)->transform();
    for (size_t i = 0; i < layout.buildings.size(); ++i) {
        const CityLayout::Building& bl = layout.buildings[i];
        GameObject* go = Piece("Building_" + std::to_string(i), blocks, a.buildings[i]);
        // The object stands at the middle of its footprint, with the collider centred on it. A
        // footprint from 10 to 30 along x gives a position of 20 and a width of 20.
        const Vec2 c = (bl.box.min + bl.box.max) * 0.5f;
        go->transform()->SetPosition({c.x, 0, c.y});
        Solid(go, {bl.box.max.x - bl.box.min.x, bl.height, bl.box.max.y - bl.box.min.y},
              {0, bl.height / 2, 0});
    }
    for (size_t i = 0; i < layout.landmarks.size(); ++i) {
        const CityLayout::Landmark& l = layout.landmarks[i];
        GameObject* go = Piece(l.kind, blocks, a.landmarks[i]);
        go->transform()->SetPosition({l.at.x, 0, l.at.y});
        go->transform()->SetEulerAngles({0, l.yaw, 0});
        // Just the half extents are taken from this box; place and yaw come from the transform set
        // above.
        const NavBox box = LandmarkBox(l);
        Solid(go, box.halfExtents * 2.0f, {0, box.halfExtents.y, 0});
    }
    Transform* props = GameObject::Create("Props", r)->transform();
    for (const CityLayout::Prop& p : layout.props) PlaceProp(layout, a, p, props);

    Transform* traffic = GameObject::Create("Traffic", r)->transform();
    for (size_t i = 0; i < layout.cars.size(); ++i) {
        const CityLayout::Car& car = layout.cars[i];
        GameObject* go = Piece("Car_" + std::to_string(i), traffic, a.cars[i]);
        go->AddComponent<FP_Car>();
        auto* route = go->AddComponent<CarRoute>();
        // The route is assigned before Length() is asked for. The layout's start is a share of
        // that length: 0.25 on a route of 200 puts the car at distance 50.
        route->route = car.route;
        route->speed = car.speed;
        route->currentSpeed = car.speed;
        route->distance = car.start * route->Length();
        Solid(go, {1.8f, 1.5f, 4.1f}, {0, 0.75f, 0});
        // Kinematic, so that physics forces do not push the car while it is driven along its
        // route.
        go->AddComponent<Rigidbody>()->SetIsKinematic(true);
    }

    Transform* players = GameObject::Create("PlayerPos", r)->transform();
    city->m_Player_Pos_Tra = players;
    for (size_t i = 0; i < layout.playerPositions.size(); ++i) {
        const CityLayout::PlayerPosition& p = layout.playerPositions[i];
        GameObject* go = GameObject::Create("PlayerPos_" + std::to_string(i), players);
        auto* pp = go->AddComponent<FP_PlayerPos>();
        pp->m_Camera_Tra = Point("Camera", go->transform(), p.camera);
        pp->m_CameraLook_Tra = Point("CameraLook", go->transform(), p.look);
        pp->cameraPosSpeed = p.posSpeed;
        pp->cameraStartView = p.startView;
        pp->cameraEndView = p.endView;
        pp->cameraViewSpeed = p.viewSpeed;
    }

    Transform* spawns = GameObject::Create("EnemyPos", r)->transform();
    city->m_Enemy_Pos_Tra = spawns;
    for (size_t i = 0; i < layout.spawns.size(); ++i) {
        const CityLayout::Spawn& s = layout.spawns[i];
        GameObject* go = GameObject::Create("EnemyPos_" + std::to_string(i), spawns);
        auto* pos = go->AddComponent<FP_EnemyPos>();
        pos->startState = s.start;
        pos->combatState = s.combat;
        // Facing the first patrol step when there is one, else as the layout says.
        float yaw = s.yaw;
        // Yaw is measured from +z towards +x, hence x as the first argument of atan2. A first step
        // of (0, 5) gives 0 degrees, (3, 0) gives 90 and (-3, 0) gives -90. With fewer than two
        // patrol points there is no step to face, and the layout's yaw stays.
        if (s.patrol.size() > 1) {
            const Vec2 d = s.patrol[1] - s.patrol[0];
            yaw = glm::degrees(std::atan2(d.x, d.y));
        }
        pos->EnemyPos_Tra = Point("Spawn", go->transform(), {s.at.x, 0, s.at.y}, yaw);
        for (size_t k = 0; k < s.patrol.size(); ++k)
            pos->PatrolTargetPos_Tra.push_back(
                Point("Patrol_" + std::to_string(k), go->transform(), {s.patrol[k].x, 0, s.patrol[k].y}));
        for (size_t k = 0; k < s.escape.size(); ++k)
            pos->RunTargetPos_Tra.push_back(
                Point("Escape_" + std::to_string(k), go->transform(), {s.escape[k].x, 0, s.escape[k].y}));
        // The same transform as the spawn point, not a second one: moving either moves both.
        pos->HostagePos_Tra = pos->EnemyPos_Tra;
    }
    city->Init();
    return root;
}

// The root is named after the last part of the url: "A/B/Set1" becomes "Set1", and a url without a
// slash is used whole. The props use the city's shared art, so the first call may build the art of
// the whole city.
GameObject* BuildObstacleSet(const CityLayout& layout, const CityLayout::ObstacleSet& set,
                             Transform* parent) {
    const CityArt& a = ArtOf(layout);
    const size_t slash = set.url.rfind('/');
    GameObject* root =
        GameObject::Create(slash == std::string::npos ? set.url : set.url.substr(slash + 1), parent, false);
    for (const CityLayout::Prop& p : set.props) PlaceProp(layout, a, p, root->transform());
    return root;
}

// Stops at the first layout that cannot be read and returns an empty list. Templates registered
// before that point stay registered.
std::vector<std::string> RegisterCityTemplates(std::string* error) {
    std::vector<std::string> names;
    std::optional<std::string> text = Resources::LoadText("Config/CityCatalog");
    // Parsing is told not to throw. Missing text gives a null value and broken text a discarded
    // one; neither is an object, so both end in the error below.
    const nlohmann::json catalog =
        text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!catalog.is_object() || !catalog.contains("cities") || !catalog["cities"].is_array()) {
        if (error) *error = "Config/CityCatalog: missing or not a list of cities";
        return names;
    }
    for (const auto& entry : catalog["cities"]) {
        const std::string name = entry.value("name", std::string());
        const std::string url = entry.value("cityUrl", std::string());
        auto layout = std::make_shared<CityLayout>();
        std::string why;
        std::optional<CityLayout> read = LoadCityLayout(name, &why);
        if (!read) {
            if (error) *error = why;
            return {};
        }
        *layout = std::move(*read);
        // The lambdas hold the layout through a shared pointer captured by value, because they run
        // long after this loop has ended. City and obstacle builders share that one layout, and
        // the obstacle builders also copy their index.
        Scene::RegisterTemplate(url, [layout](Transform* parent) { return BuildCity(*layout, parent); });
        for (size_t i = 0; i < layout->obstacles.size(); ++i)
            Scene::RegisterTemplate(layout->obstacles[i].url, [layout, i](Transform* parent) {
                return BuildObstacleSet(*layout, layout->obstacles[i], parent);
            });
        names.push_back(name);
    }
    return names;
}

}  // namespace game::scene
