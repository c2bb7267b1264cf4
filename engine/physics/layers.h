#pragma once
// Named physics layers (0..31) and the matrix of which layers collide. Layers are project-wide:
// the same names and matrix hold in every scene. GameObject::layer() is an object's layer.
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Number of layers; a layer mask has one bit per layer.
constexpr int kLayerCount = 32;

/// The built-in layers. Further layers are named with Physics::SetLayerName.
namespace layers {
constexpr int Default = 0;
constexpr int Player = 1;
constexpr int PlayerBullet = 2;
constexpr int Enemy = 3;
constexpr int EnemyBullet = 4;
constexpr int City = 5;
/// Objects on this layer are left out of the default ray-cast mask.
constexpr int IgnoreRaycast = 6;
constexpr int UI = 7;
}  // namespace layers

/// A set of layers, one bit per layer (bit n = layer n).
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (unsigned(value) >> layer) & 1u;
    }

    /// The mask of the named layers. An unknown name is logged as an error and left out.
    static int GetMask(std::initializer_list<std::string_view> names);
    /// The layer with this name, or -1 when none has it.
    static int NameToLayer(std::string_view name);
    /// The name of a layer, or "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
};

}  // namespace engine
