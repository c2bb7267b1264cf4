#pragma once
// The blank mannequin the player sketches a suspect on: a smooth, featureless figure about
// 1.75 m tall (head about a sixth of the height, as the persons of the crowd), standing with its
// arms a little away from the body so every part can be reached with the brush.
//
// Pure generator: a mesh in metres with its feet on y = 0, facing -Z (towards a camera that looks
// along +Z), one sub-mesh, smooth normals. Every part has its own island of texture space, so a
// dab of paint on one part never shows on another, and the texel density is about even over the
// figure (the brush paints the same width everywhere).
//
//   auto mesh = game::art::BuildMannequinMesh();
//   renderer = obj->AddComponent<MeshRenderer>(mesh, material);  // + PaintableTexture
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game::art {

/// One part of the mannequin and the rectangle of texture space it is painted into.
struct MannequinPart {
    std::string name;     ///< "Head", "Torso", "LeftArm" …
    engine::Rect uv;      ///< texture coordinates (v = 0 at the top row), inside [0, 1]²
    uint32_t firstIndex;  ///< its triangles in the mesh's index list
    uint32_t indexCount;
};

/// Height of the figure, metres. = 1.75
inline constexpr float kMannequinHeight = 1.75f;

/// The mannequin's mesh (built afresh each call).
std::shared_ptr<engine::Mesh> BuildMannequinMesh();
/// Its parts, in the order their triangles appear in the mesh.
const std::vector<MannequinPart>& MannequinParts();

}  // namespace game::art
