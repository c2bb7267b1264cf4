#pragma once
// The user-interface draw list: the ui module fills it each frame in hierarchy order, the
// renderer draws it over the 3D scene. Coordinates are window pixels, origin at the bottom-left.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

struct UiVertex {
    Vec2 position;  ///< pixels from the bottom-left
    Vec2 uv;        ///< texture coordinates, v = 0 at the top row of the texture
    uint32_t rgba;  ///< colour multiplied with the texture, 0xRRGGBBAA
};

struct UiDrawCommand {
    std::shared_ptr<Texture> texture;  ///< null: a plain white texture
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clip = false;  ///< scissor to clipRect (pixels, bottom-left origin)
    int clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

class UiDrawList {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// A textured quad from four corners (bottom-left, top-left, top-right, bottom-right).
    void AddQuad(const std::shared_ptr<Texture>& texture, const Vec2 corners[4], Vec2 uvMin,
                 Vec2 uvMax, uint32_t rgba);
    /// Triangles with their own vertices (for sliced and filled images).
    void AddTriangles(const std::shared_ptr<Texture>& texture, const UiVertex* v,
                      size_t vertexCount, const uint32_t* idx, size_t indexCount);
    /// Scissoring for the commands that follow; pass clip=false to end it.
    void SetClip(bool clip, int x = 0, int y = 0, int w = 0, int h = 0);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

private:
    UiDrawCommand& CommandFor(const std::shared_ptr<Texture>& texture);
    bool clip_ = false;
    int cx_ = 0, cy_ = 0, cw_ = 0, ch_ = 0;
};

/// Packs a colour with components in [0, 1] into 0xRRGGBBAA.
uint32_t PackRgba(const Vec4& colour);

}  // namespace engine
