// Hand items: rigid meshes in the hand anchor's space (origin in the palm, hanging along -Y),
// each a clear silhouette at scope distance. Sub-mesh 0 takes the item's colour, 1 a dark trim.
#include <map>

#include "game/art/world/figure_art.h"
#include "game/art/world/shape_builder.h"

namespace game::art::world {
namespace {

ShapeBuilder Rigid() {
    ShapeBuilder s;
    s.skinned = false;
    return s;
}
const Bones kNone = Bones::Of(0);

std::shared_ptr<engine::Mesh> Briefcase() {
    ShapeBuilder s = Rigid();
    s.Box({0, -0.20f, 0}, {0.15f, 0.30f, 0.42f}, kNone);
    s.sub = 1;
    s.Box({0, -0.035f, 0}, {0.03f, 0.03f, 0.13f}, kNone);    // handle
    s.Box({0, -0.06f, 0.0f}, {0.16f, 0.02f, 0.43f}, kNone);  // clasp line
    return s.Build("briefcase", 2);
}

std::shared_ptr<engine::Mesh> Umbrella() {
    ShapeBuilder s = Rigid();
    // A long closed umbrella: folded canopy tapering to the tip near the ground.
    s.Loft({{Vec3(0, -0.18f, 0.02f), 0.02f, 0.02f, kNone},
            {Vec3(0, -0.30f, 0.02f), 0.065f, 0.065f, kNone},
            {Vec3(0, -0.62f, 0.02f), 0.03f, 0.03f, kNone}},
           8);
    s.sub = 1;
    s.Cylinder({0, 0.02f, 0.02f}, {0, -0.72f, 0.02f}, 0.012f, kNone, 6);
    s.Box({0, 0.04f, 0.06f}, {0.025f, 0.025f, 0.10f}, kNone);  // crook handle
    return s.Build("umbrella", 2);
}

std::shared_ptr<engine::Mesh> Phone() {
    ShapeBuilder s = Rigid();
    // Held up in front of the chest, screen towards the face: larger than life so it reads.
    s.Box({0, 0.06f, 0.07f}, {0.10f, 0.19f, 0.025f}, kNone, 0, -25);
    s.sub = 1;
    s.Box({0, 0.065f, 0.084f}, {0.085f, 0.165f, 0.006f}, kNone, 0, -25);
    return s.Build("phone", 2);
}

std::shared_ptr<engine::Mesh> ShoppingBag() {
    ShapeBuilder s = Rigid();
    s.Box({0, -0.27f, 0}, {0.16f, 0.34f, 0.32f}, kNone);
    s.sub = 1;
    for (float z : {-0.07f, 0.07f}) s.Box({0, -0.07f, z}, {0.012f, 0.12f, 0.012f}, kNone);
    s.Box({0, -0.01f, 0}, {0.012f, 0.012f, 0.15f}, kNone);
    return s.Build("shopping_bag", 2);
}

std::shared_ptr<engine::Mesh> CoffeeCup() {
    ShapeBuilder s = Rigid();
    // A big takeaway cup held up in front.
    s.Loft({{Vec3(0, -0.05f, 0.06f), 0.045f, 0.045f, kNone},
            {Vec3(0, 0.12f, 0.06f), 0.058f, 0.058f, kNone}},
           10);
    s.sub = 1;
    s.Loft({{Vec3(0, 0.04f, 0.06f), 0.056f, 0.056f, kNone},
            {Vec3(0, 0.08f, 0.06f), 0.058f, 0.058f, kNone}},
           10);  // sleeve
    s.Loft({{Vec3(0, 0.12f, 0.06f), 0.062f, 0.062f, kNone},
            {Vec3(0, 0.145f, 0.06f), 0.05f, 0.05f, kNone}},
           10);  // lid
    return s.Build("coffee_cup", 2);
}

std::shared_ptr<engine::Mesh> Newspaper() {
    ShapeBuilder s = Rigid();
    // Folded under the arm's hand, upright.
    s.Box({0, -0.17f, 0.02f}, {0.08f, 0.38f, 0.30f}, kNone);
    s.sub = 1;
    for (int k = 0; k < 4; ++k)
        s.Box({0, -0.05f - 0.08f * float(k), 0.02f}, {0.085f, 0.025f, 0.22f}, kNone);
    return s.Build("newspaper", 2);
}

std::shared_ptr<engine::Mesh> GuitarCase() {
    ShapeBuilder s = Rigid();
    // Tall case carried by its handle: the neck up, the wide body near the ground.
    s.Taper({0, -0.45f, 0.0f}, {0.12f, 0.40f, 0.40f}, 1, 0.65f, kNone);
    s.Taper({0, -0.12f, 0.0f}, {0.11f, 0.28f, 0.26f}, 1, 0.55f, kNone);
    s.Box({0, 0.10f, 0.0f}, {0.09f, 0.20f, 0.12f}, kNone);
    s.sub = 1;
    s.Box({0, -0.25f, 0.0f}, {0.13f, 0.03f, 0.30f}, kNone);
    return s.Build("guitar_case", 2);
}

}  // namespace

std::shared_ptr<engine::Mesh> HandItemMesh(std::string_view name) {
    static const std::map<std::string_view, std::shared_ptr<engine::Mesh> (*)()> kMakers = {
        {"briefcase", Briefcase},      {"umbrella", Umbrella},    {"phone", Phone},
        {"shopping_bag", ShoppingBag}, {"coffee_cup", CoffeeCup}, {"newspaper", Newspaper},
        {"guitar_case", GuitarCase}};
    auto it = kMakers.find(name);
    return it == kMakers.end() ? nullptr : it->second();
}

}  // namespace game::art::world
