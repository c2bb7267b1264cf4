/*
 * Turns a city's JSON text into a CityLayout and derives collision boxes and navigation ground
 * from it. LoadCityLayout fetches the text, ParseCityLayout parses it, and Read goes through the
 * sections with a Reader. A bad field throws a Fault carrying its path, which the parse functions
 * catch and turn into an empty result and a message. ParseReferenceCity fills the same structure
 * from a simpler format. Obstacles and NavSource work from the finished layout alone.
 */
#include "game/world/city_layout.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/res/res.h"

namespace game {
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using nlohmann::json;

namespace {

/// A fault in the file: the path of the field and what is wrong.
struct Fault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Typed access to JSON values. The `where` arguments carry the path so far, such as "cars[0].", so
// that a Fault can name the exact field; getters that take a key append it themselves.
class Reader {
public:
    explicit Reader(const json& root) : root_(root) {}

    // For required fields. The object test comes first because a list or number has no keys to
    // look up. The result refers into the parsed document, so it is valid only as long as that
    // document lives.
    const json& At(const json& node, const std::string& key, const std::string& where) const {
        if (!node.is_object() || !node.contains(key)) throw Fault(where + key + ": is missing");
        return node[key];
    }
    float Number(const json& v, const std::string& where) const {
        if (!v.is_number()) throw Fault(where + ": needs a number");
        return v.get<float>();
    }
    // The fallback covers a missing key only; a key that is present with the wrong type still
    // throws.
    float Number(const json& node, const std::string& key, const std::string& where,
                 float fallback) const {
        if (!node.contains(key)) return fallback;
        return Number(node[key], where + key);
    }
    // A number written as 2.0 is refused too, because the JSON library stores it as floating
    // point.
    int Int(const json& node, const std::string& key, const std::string& where, int fallback) const {
        if (!node.contains(key)) return fallback;
        if (!node[key].is_number_integer()) throw Fault(where + key + ": needs a whole number");
        return node[key].get<int>();
    }
    std::string Text(const json& node, const std::string& key, const std::string& where,
                     const std::string& fallback) const {
        if (!node.contains(key)) return fallback;
        if (!node[key].is_string()) throw Fault(where + key + ": needs a text");
        return node[key].get<std::string>();
    }
    Vec2 Point2(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 2) throw Fault(where + ": needs [x, z]");
        return {Number(v[0], where), Number(v[1], where)};
    }
    Vec3 Point3(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 3) throw Fault(where + ": needs [x, y, z]");
        return {Number(v[0], where), Number(v[1], where), Number(v[2], where)};
    }
    // Both comparisons are strict, so rectangles without area are refused along with swapped
    // corners. Later code can rely on positive widths and depths, for example when halving them
    // into box extents.
    GroundRect Rect(const json& v, const std::string& where) const {
        if (!v.is_array() || v.size() != 4) throw Fault(where + ": needs [x0, z0, x1, z1]");
        GroundRect r{{Number(v[0], where), Number(v[1], where)},
                     {Number(v[2], where), Number(v[3], where)}};
        if (!(r.min.x < r.max.x && r.min.y < r.max.y))
            throw Fault(where + ": the first corner must lie below the second in x and z");
        return r;
    }
    // Converts "#RRGGBB" to components from 0 to 1 with alpha 1. "#FF8000" becomes red 255/255 =
    // 1, green 128/255 = about 0.5 and blue 0.
    Vec4 Colour(const json& v, const std::string& where) const {
        if (!v.is_string()) throw Fault(where + ": needs a #RRGGBB colour");
        const std::string hex = v.get<std::string>();
        // Length and digits are checked before stoul, which would otherwise accept a valid
        // beginning and ignore the rest, or throw an error without the field's path.
        if (hex.size() != 7 || hex[0] != '#' ||
            hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw Fault(where + ": \"" + hex + "\" is not a #RRGGBB colour");
        const unsigned long c = std::stoul(hex.substr(1), nullptr, 16);
        return {float((c >> 16) & 255) / 255, float((c >> 8) & 255) / 255, float(c & 255) / 255, 1};
    }
    // Calls fn with each element and its indexed path, so nested lists build up names like
    // "cars[0].route[2]". A missing key means no calls unless required is set; required asks for
    // the key, not for a minimum number of elements.
    template <typename F>
    void Each(const json& node, const std::string& key, const std::string& where, F&& fn,
              bool required = false) const {
        if (!node.contains(key)) {
            if (required) throw Fault(where + key + ": is missing");
            return;
        }
        const json& list = node[key];
        if (!list.is_array()) throw Fault(where + key + ": needs a list");
        for (size_t i = 0; i < list.size(); ++i)
            fn(list[i], where + key + "[" + std::to_string(i) + "]");
    }
    const json& root() const { return root_; }

private:
    // A reference, not a copy: the parsed document must outlive the Reader.
    const json& root_;
};

// The match is exact, including upper and lower case.
EnemyState StateNamed(const std::string& name, const std::string& where) {
    static const std::map<std::string, EnemyState> kStates = {
        {"Stand", EnemyState::Stand},         {"ByVehicle", EnemyState::ByVehicle},
        {"Patrol", EnemyState::Patrol},       {"WatchHostage", EnemyState::WatchHostage},
        {"Combat", EnemyState::Combat},       {"RunAway", EnemyState::RunAway}};
    auto it = kStates.find(name);
    if (it == kStates.end()) throw Fault(where + ": \"" + name + "\" is no behaviour state");
    return it->second;
}

// The keys double as the list of valid prop kinds: ReadProp refuses a kind that is not here. A new
// prop therefore needs an entry before a city file can use it.
const std::map<std::string, Vec3>& PropSizes() {
    // Half sizes of each prop's footprint box (the art is modelled to these).
    static const std::map<std::string, Vec3> kSizes = {
        {"bench", {0.9f, 0.45f, 0.3f}},      {"tree", {0.3f, 1.5f, 0.3f}},
        {"lamp", {0.15f, 2.2f, 0.15f}},      {"drum", {0.3f, 0.45f, 0.3f}},
        {"parked_car", {0.95f, 0.75f, 2.1f}}, {"crate", {0.6f, 0.6f, 0.6f}},
        {"kiosk", {1.3f, 1.4f, 1.0f}},       {"fountain", {2.2f, 0.45f, 2.2f}},
        {"stall", {1.4f, 1.2f, 0.9f}},       {"barrier", {1.0f, 0.5f, 0.2f}},
        {"planter", {0.6f, 0.4f, 0.6f}},     {"bollard", {0.12f, 0.45f, 0.12f}}};
    return kSizes;
}

// Shared by the city's own props and those of obstacle sets, so both obey the same rules. Checking
// the kind here means PropBox gets a real size for props read from a file.
CityLayout::Prop ReadProp(const Reader& r, const json& v, const std::string& where) {
    CityLayout::Prop p;
    p.kind = r.Text(v, "kind", where + ".", "");
    if (!PropSizes().count(p.kind)) throw Fault(where + ".kind: \"" + p.kind + "\" is no prop");
    p.at = r.Point2(r.At(v, "at", where + "."), where + ".at");
    p.yaw = r.Number(v, "yaw", where + ".", 0);
    p.color = r.Int(v, "color", where + ".", -1);
    return p;
}

engine::NavBox PropBox(const CityLayout::Prop& p) {
    const Vec3 h = PropHalfExtents(p.kind);
    return {.center = {p.at.x, h.y, p.at.y}, .halfExtents = h, .yawDegrees = p.yaw};
}

// Builds the layout section by section and throws at the first fault, so a half-filled layout is
// never returned. The look must be read before the buildings, whose colour indices are checked
// against its facade list.
CityLayout Read(const json& root) {
    Reader r(root);
    CityLayout c;
    c.name = r.Text(root, "name", "", "");
    if (c.name.empty()) throw Fault("name: is missing");
    if (root.contains("look")) {
        const json& l = root["look"];
        CityLayout::Look& k = c.look;
        // A colour that is not given keeps the default from CityLayout::Look; the numbers below do
        // the same by passing the current value as fallback.
        auto colour = [&](const char* key, Vec4& out) {
            if (l.contains(key)) out = r.Colour(l[key], std::string("look.") + key);
        };
        colour("sky", k.sky);
        colour("fog", k.fog);
        colour("ambient", k.ambient);
        colour("sun", k.sun);
        colour("ground", k.ground);
        colour("pavement", k.pavement);
        colour("plaza", k.plaza);
        colour("road", k.road);
        colour("roadLine", k.roadLine);
        colour("water", k.water);
        colour("window", k.window);
        colour("roof", k.roof);
        colour("accent", k.accent);
        k.fogStart = r.Number(l, "fogStart", "look.", k.fogStart);
        k.fogEnd = r.Number(l, "fogEnd", "look.", k.fogEnd);
        k.sunIntensity = r.Number(l, "sunIntensity", "look.", k.sunIntensity);
        if (l.contains("sunEuler")) k.sunEuler = r.Point3(l["sunEuler"], "look.sunEuler");
        r.Each(l, "buildings", "look.", [&](const json& v, const std::string& w) {
            k.buildings.push_back(r.Colour(v, w));
        });
    }
    // Guarantees at least one facade colour, so the default index 0 of a building is valid even in
    // a file without a look.
    if (c.look.buildings.empty()) c.look.buildings.push_back({0.8f, 0.78f, 0.72f, 1});
    c.bounds = r.Rect(r.At(root, "bounds", ""), "bounds");
    // The walkable list must be present, since it is the main ground of the navigation source; the
    // other three may be left out.
    auto rects = [&](const char* key, std::vector<GroundRect>& out, bool required) {
        r.Each(root, key, "", [&](const json& v, const std::string& w) { out.push_back(r.Rect(v, w)); },
               required);
    };
    rects("walkable", c.walkable, true);
    rects("crossings", c.crossings, false);
    rects("roads", c.roads, false);
    rects("water", c.water, false);
    r.Each(root, "buildings", "", [&](const json& v, const std::string& w) {
        CityLayout::Building b;
        b.box = r.Rect(r.At(v, "box", w + "."), w + ".box");
        b.height = r.Number(v, "height", w + ".", b.height);
        b.color = r.Int(v, "color", w + ".", 0);
        // With three facade colours the valid indices are 0 to 2. Unlike a prop, a building has no
        // -1 for a colour of its own.
        if (b.color < 0 || b.color >= int(c.look.buildings.size()))
            throw Fault(w + ".color: " + std::to_string(b.color) + " is no colour of look.buildings");
        b.style = r.Text(v, "style", w + ".", b.style);
        c.buildings.push_back(b);
    });
    r.Each(root, "props", "", [&](const json& v, const std::string& w) {
        c.props.push_back(ReadProp(r, v, w));
    });
    r.Each(root, "landmarks", "", [&](const json& v, const std::string& w) {
        CityLayout::Landmark l;
        l.kind = r.Text(v, "kind", w + ".", "");
        if (l.kind != "lighthouse" && l.kind != "clock_tower" && l.kind != "glass_tower")
            throw Fault(w + ".kind: \"" + l.kind + "\" is no landmark");
        l.at = r.Point2(r.At(v, "at", w + "."), w + ".at");
        l.yaw = r.Number(v, "yaw", w + ".", 0);
        c.landmarks.push_back(l);
    });
    r.Each(root, "cars", "", [&](const json& v, const std::string& w) {
        CityLayout::Car car;
        r.Each(v, "route", w + ".", [&](const json& p, const std::string& pw) {
            car.route.push_back(r.Point2(p, pw));
        }, true);
        // Two corners give a loop that goes out and back. CarRoute does not move with fewer.
        if (car.route.size() < 2) throw Fault(w + ".route: needs at least two corners");
        if (v.contains("color")) car.color = r.Colour(v["color"], w + ".color");
        car.speed = r.Number(v, "speed", w + ".", car.speed);
        car.start = r.Number(v, "start", w + ".", car.start);
        c.cars.push_back(car);
    });
    // These props are kept apart from the city's own, grouped under the url of their set, but
    // Obstacles counts both.
    r.Each(root, "obstacles", "", [&](const json& v, const std::string& w) {
        CityLayout::ObstacleSet set;
        set.url = r.Text(v, "url", w + ".", "");
        if (set.url.empty()) throw Fault(w + ".url: is missing");
        r.Each(v, "props", w + ".", [&](const json& p, const std::string& pw) {
            set.props.push_back(ReadProp(r, p, pw));
        });
        c.obstacles.push_back(set);
    });
    // Camera and look point are required; the zoom and speed values fall back to the defaults of
    // PlayerPosition.
    r.Each(root, "playerPositions", "", [&](const json& v, const std::string& w) {
        CityLayout::PlayerPosition p;
        p.camera = r.Point3(r.At(v, "camera", w + "."), w + ".camera");
        p.look = r.Point3(r.At(v, "look", w + "."), w + ".look");
        p.posSpeed = r.Number(v, "posSpeed", w + ".", p.posSpeed);
        p.startView = r.Number(v, "startView", w + ".", p.startView);
        p.endView = r.Number(v, "endView", w + ".", p.endView);
        p.viewSpeed = r.Number(v, "viewSpeed", w + ".", p.viewSpeed);
        c.playerPositions.push_back(p);
    }, true);
    r.Each(root, "spawns", "", [&](const json& v, const std::string& w) {
        CityLayout::Spawn s;
        // The defaults pass through StateNamed as well, so they must stay names in its table.
        s.start = StateNamed(r.Text(v, "start", w + ".", "Patrol"), w + ".start");
        s.combat = StateNamed(r.Text(v, "combat", w + ".", "RunAway"), w + ".combat");
        r.Each(v, "patrol", w + ".", [&](const json& p, const std::string& pw) {
            s.patrol.push_back(r.Point2(p, pw));
        });
        r.Each(v, "escape", w + ".", [&](const json& p, const std::string& pw) {
            s.escape.push_back(r.Point2(p, pw));
        });
        // An explicit point wins over the patrol route. Otherwise the first patrol point is used,
        // which is why the patrol list has to be read before this.
        if (v.contains("at"))
            s.at = r.Point2(v["at"], w + ".at");
        else if (!s.patrol.empty())
            s.at = s.patrol.front();
        else
            throw Fault(w + ".at: a spawn without patrol points needs its point");
        s.yaw = r.Number(v, "yaw", w + ".", 0);
        c.spawns.push_back(s);
    }, true);
    return c;
}

}  // namespace

Vec3 PropHalfExtents(const std::string& kind) {
    auto it = PropSizes().find(kind);
    return it == PropSizes().end() ? Vec3(0) : it->second;
}

// The last size applies to whatever is not one of the first two kinds; Read lets only the three
// known kinds through. As with props, y is half the height, so a lighthouse stands 18 metres tall.
engine::NavBox LandmarkBox(const CityLayout::Landmark& l) {
    Vec3 h = l.kind == "lighthouse"    ? Vec3(2.2f, 9.0f, 2.2f)
             : l.kind == "clock_tower" ? Vec3(3.0f, 12.0f, 3.0f)
                                       : Vec3(7.0f, 25.0f, 7.0f);
    return {.center = {l.at.x, h.y, l.at.y}, .halfExtents = h, .yawDegrees = l.yaw};
}

// Turns corner pairs into centre and half size. A building from (0,0) to (10,20) with height 10
// gets centre (5,5,10) and half extents (5,5,10). Buildings stay aligned to the axes, while props
// and landmarks bring their yaw.
std::vector<engine::NavBox> CityLayout::Obstacles() const {
    std::vector<engine::NavBox> boxes;
    for (const Building& b : buildings)
        boxes.push_back({.center = {(b.box.min.x + b.box.max.x) / 2, b.height / 2,
                                    (b.box.min.y + b.box.max.y) / 2},
                         .halfExtents = {(b.box.max.x - b.box.min.x) / 2, b.height / 2,
                                         (b.box.max.y - b.box.min.y) / 2}});
    for (const Prop& p : props) boxes.push_back(PropBox(p));
    for (const Landmark& l : landmarks) boxes.push_back(LandmarkBox(l));
    for (const ObstacleSet& set : obstacles)
        for (const Prop& p : set.props) boxes.push_back(PropBox(p));
    return boxes;
}

// Each ground rectangle becomes four vertices and two triangles at height 0. Roads and water are
// not added, so a road can be crossed only where a crossing or walkable rectangle covers it.
engine::NavMeshSource CityLayout::NavSource() const {
    engine::NavMeshSource s;
    auto add = [&](const GroundRect& r) {
        // Taken before the vertices are pushed, so the indices point at this rectangle's own
        // corners: the second rectangle has base 4 and yields 4,6,5 and 4,7,6.
        const int base = int(s.groundVertices.size());
        s.groundVertices.push_back({r.min.x, 0, r.min.y});
        s.groundVertices.push_back({r.max.x, 0, r.min.y});
        s.groundVertices.push_back({r.max.x, 0, r.max.y});
        s.groundVertices.push_back({r.min.x, 0, r.max.y});
        // This order makes the cross product of each triangle's edges point to +Y. Reversing it
        // would turn the ground's faces downward.
        for (int i : {0, 2, 1, 0, 3, 2}) s.groundTriangles.push_back(base + i);
    };
    for (const GroundRect& r : walkable) add(r);
    for (const GroundRect& r : crossings) add(r);
    // Includes the obstacle sets, so their footprints are in the source from the start.
    s.boxes = Obstacles();
    s.agentRadius = 0.3f;
    s.agentHeight = 2.0f;
    s.cellSize = 0.25f;
    s.maxAgents = 160;
    return s;
}

std::optional<CityLayout> ParseCityLayout(const std::string& text, const std::string& file,
                                          std::string* error) {
    // With exceptions switched off, broken text yields a discarded value, which the next test
    // catches together with valid JSON whose top level is not an object.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = file + ": not a JSON object";
        return std::nullopt;
    }
    try {
        return Read(root);
    } catch (const Fault& f) {
        if (error) *error = file + ": " + f.what();
    } catch (const std::exception& e) {
        // Catches other standard exceptions, such as those of the JSON library, so they too end as
        // a message with the file name. The error pointer may be null in both handlers.
        if (error) *error = file + ": " + e.what();
    }
    return std::nullopt;
}

// Sets only what the simple format supplies and leaves the rest of the layout at its defaults. It
// reuses Reader, so faults are reported in the same way as for a normal city.
std::optional<CityLayout> ParseReferenceCity(const std::string& text, const std::string& file,
                                             std::string* error) {
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        if (error) *error = file + ": not a JSON object";
        return std::nullopt;
    }
    try {
        Reader r(root);
        CityLayout c;
        c.name = "Reference";
        const float size = r.Number(r.At(root, "city_m", ""), "city_m");
        const Vec2 origin = r.Point2(r.At(root, "origin", ""), "origin");
        c.bounds = {origin, origin + Vec2(size, size)};
        c.walkable.push_back(c.bounds);
        r.Each(root, "buildings_min_x_max_x_min_z_max_z_height", "",
               [&](const json& v, const std::string& w) {
                   if (!v.is_array() || v.size() != 5)
                       throw Fault(w + ": needs [min x, max x, min z, max z, height]");
                   CityLayout::Building b;
                   // The file lists both x values before both z values, while GroundRect wants
                   // corners. [0, 10, 20, 40, 15] becomes the box (0,20) to (10,40) with height
                   // 15.
                   b.box = {{r.Number(v[0], w), r.Number(v[2], w)}, {r.Number(v[1], w), r.Number(v[3], w)}};
                   b.height = r.Number(v[4], w);
                   c.buildings.push_back(b);
               },
               true);
        r.Each(root, "spawn_points_x_z", "", [&](const json& v, const std::string& w) {
            CityLayout::Spawn s;
            s.start = EnemyState::Stand;
            s.at = r.Point2(v, w);
            c.spawns.push_back(s);
        }, true);
        CityLayout::PlayerPosition p;
        p.camera = r.Point3(r.At(root, "camera", ""), "camera");
        // The centre of the square at ground level: origin (-50,-50) with size 100 gives (0,0,0).
        p.look = {origin.x + size / 2, 0, origin.y + size / 2};
        c.playerPositions.push_back(p);
        return c;
    } catch (const Fault& f) {
        if (error) *error = file + ": " + f.what();
    } catch (const std::exception& e) {
        if (error) *error = file + ": " + e.what();
    }
    return std::nullopt;
}

std::optional<CityLayout> LoadCityLayout(const std::string& name, std::string* error) {
    const std::string path = "Cities/" + name;
    // The resource is asked for without its extension; ".json" is added only to the name used in
    // messages.
    std::optional<std::string> text = engine::Resources::LoadText(path);
    if (!text) {
        if (error) *error = path + ".json: missing";
        return std::nullopt;
    }
    return ParseCityLayout(*text, path + ".json", error);
}

}  // namespace game
