/*
 * Builds city geometry procedurally: buildings, props, cars and landmarks as coloured models, and
 * ground, crossings and road lines as bare meshes. Buildings and flat meshes use ShapeBuilder,
 * whose current `sub` picks the sub-mesh that the next shapes join. Props, cars and landmarks use
 * ModelBuilder, whose Colour() returns the slot that later shapes name. On both routes, sub-mesh
 * numbers and model colours must stay in the same order. Y is up, lengths are in metres and models
 * are built upward from y = 0. A kind or style string picks the branch, and no state is kept
 * between calls.
 */
#include "game/art/world/city_art.h"

#include <cmath>

#include "game/art/world/shape_builder.h"

namespace game::art::world {
namespace {

const Bones kNone = Bones::Of(0);

// Starting point for the ShapeBuilder geometry here: skinning is off, so the bone argument passed
// to Box and Taper is always kNone.
ShapeBuilder Rigid() {
    ShapeBuilder s;
    s.skinned = false;
    s.tile = 1.0f;
    return s;
}

// Scales brightness only; alpha is kept so that a darker shade is no more see-through than its
// source.
Vec4 Shade(Vec4 c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

/// Windows (or panes) on one face of a block: the face's centre, its outward normal and the
/// axis along it, its width.
void FaceWindows(ShapeBuilder& s, Vec3 centre, Vec3 normal, Vec3 along, float width,
                 float height, const std::string& style) {
    const float floor = style == "glass" ? 3.5f : 3.0f;
    // Only whole storeys get windows, so any remainder is bare wall at the top: 10 m at 3 m a
    // floor gives 3. The minimum of 1 keeps floors - 1, the warehouse's window row, a real floor
    // on very low blocks.
    const int floors = std::max(1, int(height / floor));
    // Shops leave floor 0 to the shop fronts further down, so a one-storey shop gets no ordinary
    // windows.
    const float first = style == "shops" ? 1 : 0;
    const float bay = style == "glass" ? 1.6f : 2.6f;
    const int bays = std::max(1, int(width / bay));
    // The bay width is a target, stretched so that whole bays fill the face. A 10 m wall at 2.6 m
    // gives 3 bays of 3.33 m, with centres at -3.33, 0 and 3.33.
    const float step = width / float(bays);
    const Vec3 up(0, 1, 0);
    s.sub = 1;
    for (int f = int(first); f < floors; ++f) {
        if (style == "warehouse" && f != floors - 1) continue;  // one band of high windows
        const float y = (float(f) + 0.55f) * floor;
        for (int b = 0; b < bays; ++b) {
            const float x = -width / 2 + step * (float(b) + 0.5f);
            // `centre` is at ground level, so y alone sets the height. The 3 cm push along the
            // normal keeps the pane from sharing the wall's plane and flickering.
            const Vec3 c = centre + along * x + up * y + normal * 0.03f;
            // Panel takes half-extents: 0.46 of a step makes a pane 92% of the bay wide, and the
            // wall left showing between panes reads as a mullion. Other styles stop at 1.2 m wide.
            const float w = style == "glass" ? step * 0.46f : std::min(0.6f, step * 0.32f);
            const float h = style == "glass" ? floor * 0.44f : (style == "warehouse" ? 0.5f : 0.75f);
            s.Panel(c, along * w, up * h, normal);
        }
    }
    if (style == "shops") {
        // Shop windows and a striped awning on the ground floor.
        for (int b = 0; b < bays; ++b) {
            const float x = -width / 2 + step * (float(b) + 0.5f);
            s.sub = 1;
            s.Panel(centre + along * x + up * 1.3f + normal * 0.03f, along * (step * 0.38f),
                    up * 0.95f, normal);
            s.sub = 3;
            // `along` and `normal` can point down a negative axis, but a size must be positive,
            // hence the abs. The awning is 1 m deep and centred 0.5 m out, so its back edge meets
            // the wall.
            s.Taper(centre + along * x + up * 2.55f + normal * 0.5f,
                    glm::abs(along) * (step * 0.86f) + glm::abs(normal) * 1.0f + up * 0.12f, 1, 1,
                    kNone, 0, 0, 0);
        }
    }
    if (style == "warehouse") {
        s.sub = 3;
        // Half-extents again: the door runs from the ground to 4.4 m and is 5 m wide, or half the
        // face when the face is under 10 m.
        s.Panel(centre + up * 2.2f + normal * 0.03f, along * std::min(2.5f, width * 0.25f),
                up * 2.2f, normal);
    }
}

}  // namespace

// Sub-mesh numbers are fixed across this function and FaceWindows: 0 wall, 1 window, 2 roof, 3
// accent. FaceWindows changes `s.sub` as it goes, so set it again before adding shapes after those
// calls.
ArtModel BuildingModel(float width, float height, float depth, const std::string& style,
                       const BuildingColours& colours) {
    ShapeBuilder s = Rigid();
    s.sub = 0;
    s.Box({0, height / 2, 0}, {width, height, depth}, kNone);
    // A parapet round the roof, a shade darker than the wall.
    s.sub = 2;
    // The roof sheet is inset 0.3 m on each side, exactly the parapet's thickness, and its
    // underside rests on the top of the block.
    s.Box({0, height + 0.01f, 0}, {width - 0.6f, 0.02f, depth - 0.6f}, kNone);
    s.sub = 3;
    if (style != "glass") {
        for (int side : {-1, 1}) {
            // Centred 0.15 m inside the edge, the 0.3 m thick parapet stays flush with the outer
            // wall and rises 0.5 m above it, in the accent colour.
            s.Box({side * (width / 2 - 0.15f), height + 0.25f, 0}, {0.3f, 0.5f, depth}, kNone);
            s.Box({0, height + 0.25f, side * (depth / 2 - 0.15f)}, {width, 0.5f, 0.3f}, kNone);
        }
    } else {
        // Glass blocks have no parapet; a 1.2 m high box covering 40% of each roof dimension
        // stands in the middle instead.
        s.Box({0, height + 0.6f, 0}, {width * 0.4f, 1.2f, depth * 0.4f}, kNone);
    }
    const Vec3 x(1, 0, 0), z(0, 0, 1);
    // For each face, `along` cross up points opposite to the normal, the same edge order that the
    // flat meshes below give Panel. Keep this handedness when adding a face. The side walls pass
    // depth as their width.
    FaceWindows(s, {0, 0, depth / 2}, z, -x, width, height, style);
    FaceWindows(s, {0, 0, -depth / 2}, -z, x, width, height, style);
    FaceWindows(s, {width / 2, 0, 0}, x, z, depth, height, style);
    FaceWindows(s, {-width / 2, 0, 0}, -x, -z, depth, height, style);
    ArtModel m;
    m.mesh = s.Build("Building", 4);
    // Must list the colours in the order of the sub-mesh numbers above, and the 4 given to Build
    // must match their count.
    m.colours = {colours.wall, colours.window, colours.roof, colours.accent};
    return m;
}

// Each branch registers its colours first, then places shapes by full size and centre, with
// rotations in degrees. The lamp, fountain and barrier use fixed colours and ignore `tint`.
ArtModel PropModel(const std::string& kind, Vec4 tint) {
    ModelBuilder b;
    const Vec4 metal = Colour(0x3C4048), wood = Colour(0x9A6A3C), stone = Colour(0xB8B2A6);
    if (kind == "bench") {
        const int w = b.Colour(tint), m = b.Colour(metal);
        b.Box(w, {1.8f, 0.08f, 0.45f}, {0, 0.45f, 0});
        b.Box(w, {1.8f, 0.4f, 0.06f}, {0, 0.72f, -0.22f}, {-10, 0, 0});
        for (int s : {-1, 1}) b.Box(m, {0.08f, 0.45f, 0.5f}, {s * 0.8f, 0.22f, 0});
    } else if (kind == "tree") {
        const int t = b.Colour(Colour(0x6B4A2E)), l = b.Colour(tint);
        // The last argument stands the tube upright; without it a tube lies along Z. Height 2.6
        // centred at 1.3 puts the trunk's foot on the ground.
        b.Tube(t, 0.16f, 2.6f, {0, 1.3f, 0}, 6, true);
        b.Sphere(l, 1.3f, {0, 3.3f, 0}, 8, 5, {1, 0.85f, 1});
        b.Sphere(l, 0.9f, {0.6f, 2.8f, 0.3f}, 7, 4);
        b.Sphere(l, 0.8f, {-0.6f, 2.9f, -0.3f}, 7, 4);
    } else if (kind == "lamp") {
        const int m = b.Colour(metal), g = b.Colour(Colour(0xFFF2B0));
        b.Tube(m, 0.07f, 4.2f, {0, 2.1f, 0}, 6, true);
        b.Box(m, {0.12f, 0.08f, 0.9f}, {0, 4.2f, 0.4f});
        b.Box(g, {0.26f, 0.14f, 0.4f}, {0, 4.12f, 0.8f});
        b.Tube(m, 0.14f, 0.3f, {0, 0.15f, 0}, 6, true);
    } else if (kind == "drum") {
        const int d = b.Colour(tint), r = b.Colour(Colour(0x2E2E2E));
        b.Tube(d, 0.3f, 0.9f, {0, 0.45f, 0}, 10, true);
        // The bands are 1 cm wider in radius than the drum, so they show outside it.
        for (float y : {0.2f, 0.7f}) b.Tube(r, 0.31f, 0.05f, {0, y, 0}, 10, true);
    } else if (kind == "parked_car") {
        // Returns CarModel's result directly, so parked and driving cars share one shape and the
        // builder above goes unused.
        return CarModel(tint);
    } else if (kind == "crate") {
        const int c = b.Colour(tint), d = b.Colour(Shade(tint, 0.7f));
        b.Box(c, {1.2f, 1.2f, 1.2f}, {0, 0.6f, 0});
        for (int s : {-1, 1}) {
            // Slats are 2 cm larger than the 1.2 m cube, so they stand 1 cm proud of its sides
            // instead of lying in the same plane.
            b.Box(d, {1.22f, 0.12f, 1.22f}, {0, 0.6f + s * 0.45f, 0});
            b.Box(d, {0.12f, 1.22f, 1.22f}, {s * 0.45f, 0.6f, 0});
        }
    } else if (kind == "kiosk") {
        const int k = b.Colour(tint), r = b.Colour(Colour(0xF2F2F2)), g = b.Colour(Colour(0x2F4A63));
        b.Box(k, {2.6f, 2.4f, 2.0f}, {0, 1.2f, 0});
        b.Box(r, {3.0f, 0.25f, 2.5f}, {0, 2.55f, 0.1f});
        b.Box(g, {2.0f, 0.9f, 0.05f}, {0, 1.4f, 1.01f});
    } else if (kind == "fountain") {
        const int s = b.Colour(stone), w = b.Colour(Colour(0x5BB8D6));
        b.Tube(s, 2.2f, 0.6f, {0, 0.3f, 0}, 16, true);
        // The basin is a solid cylinder, not a hollow one. The water reaches 0.63 against the
        // stone's 0.6, and would be hidden inside if its top were lower.
        b.Tube(w, 1.95f, 0.62f, {0, 0.32f, 0}, 16, true);
        b.Tube(s, 0.35f, 1.6f, {0, 0.8f, 0}, 8, true);
        b.Tube(s, 0.8f, 0.15f, {0, 1.55f, 0}, 10, true);
    } else if (kind == "stall") {
        const int t = b.Colour(tint), w = b.Colour(wood), c = b.Colour(Colour(0xF2F2F2));
        b.Box(w, {2.6f, 0.9f, 1.4f}, {0, 0.45f, 0});
        for (int sx : {-1, 1})
            for (int sz : {-1, 1}) b.Box(w, {0.08f, 2.3f, 0.08f}, {sx * 1.3f, 1.15f, sz * 0.7f});
        // Four 0.7 m strips centred at -1.05, -0.35, 0.35 and 1.05 make a continuous 2.8 m awning;
        // even strips take the tint, odd ones white.
        for (int k = 0; k < 4; ++k)
            b.Box(k % 2 ? c : t, {0.7f, 0.08f, 1.8f}, {-1.05f + 0.7f * float(k), 2.35f, 0},
                  {-8, 0, 0});
    } else if (kind == "barrier") {
        const int r = b.Colour(Colour(0xE03A2E)), w = b.Colour(Colour(0xF4F4F4)),
                  m = b.Colour(metal);
        for (int k = 0; k < 4; ++k)
            b.Box(k % 2 ? w : r, {0.5f, 0.25f, 0.08f}, {-0.75f + 0.5f * float(k), 0.8f, 0});
        for (int s : {-1, 1}) b.Box(m, {0.08f, 0.9f, 0.4f}, {s * 0.95f, 0.45f, 0});
    } else if (kind == "planter") {
        const int p = b.Colour(stone), g = b.Colour(tint);
        b.Box(p, {1.2f, 0.6f, 1.2f}, {0, 0.3f, 0});
        b.Sphere(g, 0.55f, {0, 0.8f, 0}, 7, 4, {1, 0.7f, 1});
    } else if (kind == "bollard") {
        const int m = b.Colour(tint);
        b.Tube(m, 0.11f, 0.9f, {0, 0.45f, 0}, 6, true);
    } else {
        // An unknown kind yields an empty model, so callers must cope with one that has no mesh to
        // draw.
        return {};
    }
    return b.Build(kind);
}

// The car faces +Z, where the headlights are, and its wheels touch y = 0.
ArtModel CarModel(Vec4 body) {
    ModelBuilder b;
    const int c = b.Colour(body), g = b.Colour(Colour(0x24303C)), t = b.Colour(Colour(0x1E1E1E)),
              l = b.Colour(Colour(0xFFF4C8));
    b.Box(c, {1.8f, 0.65f, 4.1f}, {0, 0.6f, 0});
    b.Box(c, {1.6f, 0.55f, 2.1f}, {0, 1.2f, -0.25f});
    // Wider than the cabin by 2 cm but shorter in length and height, so the glass shows only as a
    // band on the left and right sides.
    b.Box(g, {1.62f, 0.4f, 1.7f}, {0, 1.2f, -0.25f});
    // Tubes lie along Z by default; the 90 degree turn about Y points the axle across the car.
    // Centre height equals the radius, so the tyres rest on the ground.
    for (int sx : {-1, 1})
        for (float z : {-1.3f, 1.3f}) b.Tube(t, 0.34f, 0.25f, {sx * 0.85f, 0.34f, z}, 10, false, {0, 90, 0});
    for (int sx : {-1, 1}) b.Box(l, {0.35f, 0.15f, 0.05f}, {sx * 0.6f, 0.7f, 2.05f});
    return b.Build("Car");
}

ArtModel LandmarkModel(const std::string& kind, Vec4 accent) {
    ModelBuilder b;
    if (kind == "lighthouse") {
        const int red = b.Colour(Colour(0xD63A2F)), white = b.Colour(Colour(0xF4F1EA)),
                  stone = b.Colour(Colour(0x9A958C)), glass = b.Colour(Colour(0xFFE9A0)),
                  dark = b.Colour(Colour(0x2F3237));
        // The base ends at 1.2 m, where the first of six 2.2 m bands starts. Radii step down from
        // 1.6 to 1.0, and the bands alternate red and white from the bottom.
        b.Tube(stone, 2.2f, 1.2f, {0, 0.6f, 0}, 12, true);
        for (int k = 0; k < 6; ++k)
            b.Tube(k % 2 ? white : red, 1.6f - 0.12f * float(k), 2.2f,
                   {0, 2.3f + 2.2f * float(k), 0}, 12, true);
        b.Tube(dark, 1.35f, 0.3f, {0, 14.6f, 0}, 12, true);
        b.Tube(glass, 0.9f, 1.3f, {0, 15.4f, 0}, 10, true);
        // A cone points along +Z from its base; the -90 degree turn about X makes it point up. The
        // roof starts 5 cm below the lantern's top, leaving no gap.
        b.Cone(red, 1.1f, 1.3f, Place({0, 16.0f, 0}, {-90, 0, 0}), 10);
    } else if (kind == "clock_tower") {
        const int wall = b.Colour(Colour(0xD9B77E)), roof = b.Colour(Colour(0xA9512F)),
                  face = b.Colour(Colour(0xF7F2E3)), hand = b.Colour(Colour(0x2A2A2A));
        b.Box(wall, {5.6f, 20.0f, 5.6f}, {0, 10.0f, 0});
        b.Box(wall, {6.2f, 0.6f, 6.2f}, {0, 20.3f, 0});
        b.Box(wall, {4.6f, 3.0f, 4.6f}, {0, 22.1f, 0});
        // Four sides turn the cone into a pyramid, based at 23.6, the top of the box beneath.
        b.Cone(roof, 3.6f, 4.2f, Place({0, 23.6f, 0}, {-90, 45, 0}), 4);
        for (int k = 0; k < 4; ++k) {
            const float a = glm::radians(90.0f * float(k));
            // The outward direction for a turn of `a` about Y: k = 0 gives +Z and k = 1 gives +X.
            // Turning the dial by the same angle keeps it flat against its wall.
            const Vec3 n(std::sin(a), 0, std::cos(a));
            b.Tube(face, 1.5f, 0.1f, n * 2.85f + Vec3(0, 16.5f, 0), 16, false,
                   {0, 90.0f * float(k), 0});
            b.Box(hand, {0.12f, 1.1f, 0.05f}, n * 2.92f + Vec3(0, 16.9f, 0), {0, 90.0f * float(k), 0});
            b.Box(hand, {0.7f, 0.12f, 0.05f}, n * 2.92f + Vec3(0.25f, 16.5f, 0),
                  {0, 90.0f * float(k), 0});
        }
    } else {  // glass_tower
        // Any kind not matched above lands here, so unlike PropModel this function never returns
        // an empty model for an unknown name. Only this branch uses `accent`.
        const int glass = b.Colour(Colour(0x7FC4DB)), frame = b.Colour(Colour(0x4A5A6A)),
                  board = b.Colour(accent), text = b.Colour(Colour(0x1B2440)),
                  white = b.Colour(Colour(0xFFFFFF));
        b.Box(glass, {14.0f, 50.0f, 14.0f}, {0, 25.0f, 0});
        // Thirteen bands from 3.6 to 46.8 m, each 5 cm proud of the glass on all sides.
        for (int k = 1; k < 14; ++k) b.Box(frame, {14.1f, 0.25f, 14.1f}, {0, 3.6f * float(k), 0});
        for (int sx : {-1, 1})
            for (int sz : {-1, 1}) b.Box(frame, {0.4f, 50.2f, 0.4f}, {sx * 7.0f, 25.1f, sz * 7.0f});
        // The giant billboard on the face towards the crossing (-Z).
        b.Box(board, {12.0f, 7.0f, 0.4f}, {0, 33.0f, -7.4f});
        // The board's front is at z = -7.6; these 0.1 m thick pieces are centred 5 cm further out,
        // so they sit on its surface.
        b.Box(white, {10.0f, 1.2f, 0.1f}, {0, 34.8f, -7.65f});
        b.Box(text, {7.0f, 1.0f, 0.1f}, {0, 32.6f, -7.65f});
        b.Box(text, {4.0f, 0.8f, 0.1f}, {0, 31.0f, -7.65f});
    }
    return b.Build(kind);
}

// A rectangle packs x0, z0, x1, z1 into x, y, z, w, so `r.y` and `r.w` are Z values, not heights.
// Corners must be in ascending order, or the half-extents turn negative.
std::shared_ptr<engine::Mesh> GroundMesh(const std::vector<engine::Vec4>& rects, float y) {
    ShapeBuilder s = Rigid();
    for (const auto& r : rects) {
        const Vec3 c((r.x + r.z) / 2, y, (r.y + r.w) / 2);
        s.Panel(c, {(r.z - r.x) / 2, 0, 0}, {0, 0, (r.w - r.y) / 2}, {0, 1, 0});
    }
    return s.Build("Ground", 1);
}

std::shared_ptr<engine::Mesh> CrossingMesh(const std::vector<engine::Vec4>& rects, float y) {
    ShapeBuilder s = Rigid();
    for (const auto& r : rects) {
        const float w = r.z - r.x, d = r.w - r.y;
        // People walk along the longer side; each bar spans the shorter side, and the bars
        // follow one another along the walk.
        const bool alongX = w < d;
        const float span = alongX ? d : w;
        // About one 0.5 m bar per metre, spread evenly. A 4 by 10 m crossing gets 10 bars, 4 m
        // wide, at -4.5 to 4.5 from the centre; a 4.6 m span gets 4 bars, 1.15 m apart.
        const int n = std::max(1, int(span / 1.0f));
        for (int k = 0; k < n; ++k) {
            const float t = -span / 2 + (float(k) + 0.5f) * span / float(n);
            const Vec3 c((r.x + r.z) / 2 + (alongX ? 0 : t), y, (r.y + r.w) / 2 + (alongX ? t : 0));
            const Vec3 hu = alongX ? Vec3(w / 2, 0, 0) : Vec3(0.25f, 0, 0);
            const Vec3 hv = alongX ? Vec3(0, 0, 0.25f) : Vec3(0, 0, d / 2);
            s.Panel(c, hu, hv, {0, 1, 0});
        }
    }
    return s.Build("Crossings", 1);
}

std::shared_ptr<engine::Mesh> RoadLineMesh(const std::vector<engine::Vec4>& rects, float y) {
    ShapeBuilder s = Rigid();
    for (const auto& r : rects) {
        const float w = r.z - r.x, d = r.w - r.y;
        const bool alongX = w >= d;
        const float length = alongX ? w : d;
        // Dashes are 2 m long and 0.16 m wide, at least 4 m apart centre to centre once the road
        // is that long. A 30 m road gets 7, spaced 4.29 m, the first 12.86 m before the middle.
        // Shorter roads still get one.
        const int dashes = std::max(1, int(length / 4.0f));
        for (int k = 0; k < dashes; ++k) {
            const float t = -length / 2 + (float(k) + 0.5f) * length / float(dashes);
            const Vec3 c((r.x + r.z) / 2 + (alongX ? t : 0), y, (r.y + r.w) / 2 + (alongX ? 0 : t));
            s.Panel(c, alongX ? Vec3(1.0f, 0, 0) : Vec3(0.08f, 0, 0),
                    alongX ? Vec3(0, 0, 0.08f) : Vec3(0, 0, 1.0f), {0, 1, 0});
        }
    }
    return s.Build("RoadLines", 1);
}

}  // namespace game::art::world
