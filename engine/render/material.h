#pragma once
// Material: how a surface is drawn. Colour and main texture are multiplied; the shader is flat
// (unlit: the colour as it is) or lit (one directional light, ambient and fog).
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

enum class ShaderKind {
    Unlit,  ///< colour × texture, no light (fog still applies)
    Lit,    ///< colour × texture × (ambient + directional light), then fog
};

class Material {
public:
    Material() = default;
    explicit Material(Vec4 colour, ShaderKind shader = ShaderKind::Lit)
        : color(colour), shader(shader) {}

    std::string name;
    /// Linear RGBA in [0, 1]; alpha matters only when transparent. = white
    Vec4 color{1, 1, 1, 1};
    /// Multiplied with the colour; null: plain white.
    std::shared_ptr<Texture> mainTexture;
    /// Texture coordinate scale and offset (uv * scale + offset). = (1, 1), (0, 0)
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    ShaderKind shader = ShaderKind::Lit;
    /// Drawn after every opaque object, back to front, alpha blended, without depth writes. = false
    bool transparent = false;
    /// Hides faces seen from behind. = true (false for leaves, cards and other two-sided planes)
    bool cullBackFaces = true;
    /// Lights each triangle with its own face normal (the low-poly look) instead of the
    /// interpolated vertex normals; works on meshes that share vertices. = false
    bool flatShading = false;
    /// Whether fog applies. = true
    bool fog = true;

    /// A copy (with its own name "<name> (Instance)").
    std::shared_ptr<Material> Clone() const;
};

}  // namespace engine
