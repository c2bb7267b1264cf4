/*
 * Holds one table of layer names and collision bits for the whole process, and decides from it
 * whether two physics objects may touch. Name lookups and masks read the names; PairAllowed reads
 * the matrix after its own tests on the pair. Changes to the matrix raise an epoch number, which
 * lets other code notice that earlier pair decisions may be out of date.
 */
#include "engine/physics/layers.h"

#include <array>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/physics/world_private.h"

namespace engine {
namespace {

std::array<std::string, kLayerCount> DefaultNames() {
    std::array<std::string, kLayerCount> n;
    n[layers::Default] = "Default";
    n[layers::Player] = "Player";
    n[layers::PlayerBullet] = "PlayerBullet";
    n[layers::Enemy] = "Enemy";
    n[layers::EnemyBullet] = "EnemyBullet";
    n[layers::City] = "City";
    n[layers::IgnoreRaycast] = "Ignore Raycast";
    n[layers::UI] = "UI";
    return n;
}

struct LayerTable {
    std::array<std::string, kLayerCount> names = DefaultNames();
    std::array<uint32_t, kLayerCount> collides;  // bit b of row a: layers a and b touch
    // Counts matrix changes only; renaming a layer leaves it alone.
    uint64_t epoch = 1;
    LayerTable() { collides.fill(~0u); }
};

// Built on first use, so it is ready even when called from another file's static initialiser.
LayerTable& Table() {
    static LayerTable t;
    return t;
}

bool ValidLayer(int layer) {
    return layer >= 0 && layer < kLayerCount;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this test an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int i = 0; i < kLayerCount; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    return ValidLayer(layer) ? Table().names[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error("LayerMask::GetMask: no layer is named \"", n,
                       "\"; name it with Physics::SetLayerName first");
            continue;
        }
        // Player (1) and Enemy (3) give 2 | 8 = 10. If no name is known the mask stays 0.
        mask |= 1 << layer;
    }
    return mask;
}

bool Physics::SetLayerName(int layer, std::string name) {
    if (!ValidLayer(layer)) {
        Log::Error("Physics::SetLayerName: layer ", layer, " is out of range 0..", kLayerCount - 1);
        return false;
    }
    if (name.empty()) {
        Log::Error("Physics::SetLayerName: layer ", layer, " needs a non-empty name");
        return false;
    }
    // Names stay unique, which lets NameToLayer stop at its first match. Giving a layer the name
    // it already has passes.
    int other = LayerMask::NameToLayer(name);
    if (other >= 0 && other != layer) {
        Log::Error("Physics::SetLayerName: \"", name, "\" already names layer ", other);
        return false;
    }
    Table().names[layer] = std::move(name);
    return true;
}

void Physics::SetLayerCollision(int a, int b, bool collides) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Physics::SetLayerCollision: layers ", a, ", ", b, " must be in 0..",
                   kLayerCount - 1);
        return;
    }
    auto& t = Table();
    // An unchanged pair keeps the epoch as it is. Looking at one direction is enough because both
    // rows are always written together.
    if (GetLayerCollision(a, b) == collides) return;
    if (collides) {
        // For layers 1 and 4 this sets bit 4 of row 1 and bit 1 of row 4, so the order of the
        // arguments never matters.
        t.collides[a] |= 1u << b;
        t.collides[b] |= 1u << a;
    } else {
        t.collides[a] &= ~(1u << b);
        t.collides[b] &= ~(1u << a);
    }
    ++t.epoch;
}

bool Physics::GetLayerCollision(int a, int b) {
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (Table().collides[a] >> b) & 1u;
}

namespace detail {

uint64_t LayerMatrixEpoch() {
    return Table().epoch;
}

void ResetLayers() {
    auto& t = Table();
    t.names = DefaultNames();
    t.collides.fill(~0u);
    // Raised rather than set back to 1, so an epoch remembered from before the reset cannot match.
    ++t.epoch;
}

// A pair must pass every test: different objects, no shared non-zero ignore group, at least one
// side dynamic or a trigger, and layers that collide. Two solid objects that are both non-dynamic
// are therefore dropped whatever the matrix says.
bool PairAllowed(const PhysObject* a, const PhysObject* b) {
    if (!a || !b) return true;  // not ours: Bullet's own rules
    if (a->go == b->go) return false;
    if (a->ignoreGroup != 0 && a->ignoreGroup == b->ignoreGroup) return false;
    if (!(a->dynamic || b->dynamic || a->trigger || b->trigger)) return false;
    return Physics::GetLayerCollision(a->layer, b->layer);
}

}  // namespace detail
}  // namespace engine
