#pragma once
// ArtModel: a low-poly model as the world's art generators hand it out: one mesh whose sub-mesh
// i is drawn in colour i. ModelBuilder puts it together from the engine's primitive shapes.
//
//   ModelBuilder b;
//   int wood = b.Colour(Hex(0x8A5A32));
//   b.Box(wood, {0.05f, 0.08f, 0.4f}, {0, 0, -0.2f});
//   ArtModel m = b.Build("Stock");
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game::art::world {

using engine::Vec3;
using engine::Vec4;

/// Colour from 0xRRGGBB and an alpha in [0, 1].
Vec4 Colour(unsigned rgb, float alpha = 1.0f);

struct ArtModel {
    std::shared_ptr<engine::Mesh> mesh;
    /// The colour of each sub-mesh, in sub-mesh order.
    std::vector<Vec4> colours;
};

class ModelBuilder {
public:
    /// A colour slot; shapes added with it are drawn in it. Equal colours share a slot.
    int Colour(Vec4 colour);

    /// A box of `size` metres centred on `centre`, turned by Euler angles in degrees.
    void Box(int colour, Vec3 size, Vec3 centre, Vec3 euler = Vec3(0));
    /// A cylinder of `radius` and `length` along the model's Z axis (the forward one) centred on
    /// `centre`, or along Y with `upright`.
    void Tube(int colour, float radius, float length, Vec3 centre, int segments = 8,
              bool upright = false, Vec3 euler = Vec3(0));
    /// A cone along +Z from its base circle at the origin (radius `radius`) to a point
    /// `length` ahead, placed by a matrix.
    void Cone(int colour, float radius, float length, const engine::Mat4& place, int segments = 8);
    void Sphere(int colour, float radius, Vec3 centre, int segments = 8, int rings = 6,
                Vec3 scale = Vec3(1));
    /// A flat outline (x, y points in order, around its centre) extruded `depth` along Z and
    /// placed by a matrix: stars, hearts, tags.
    void Prism(int colour, const std::vector<engine::Vec2>& outline, float depth,
               const engine::Mat4& place);
    /// Any mesh, placed by a matrix.
    void Mesh(int colour, std::shared_ptr<const engine::Mesh> mesh, const engine::Mat4& place);

    /// Merges every shape of a slot into its sub-mesh.
    ArtModel Build(const std::string& name) const;

private:
    struct Piece {
        int colour;
        std::shared_ptr<const engine::Mesh> mesh;
        engine::Mat4 place;
    };
    std::vector<Piece> pieces_;
    std::vector<Vec4> colours_;
};

/// The placement of a shape: translate, then turn by Euler angles in degrees, then scale.
engine::Mat4 Place(Vec3 position, Vec3 euler = Vec3(0), Vec3 scale = Vec3(1));

}  // namespace game::art::world
