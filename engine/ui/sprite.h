#pragma once
// Sprite: a picture for Image, a rectangle of a Texture with optional 9-slice borders.
//
// Sprites live in the resource registry by path: Resources::Load<Sprite>("UI/coin") returns a
// sprite registered in code (Resources::Register<Sprite>) or loads assets/UI/coin.png through
// the loader that Ui::Setup installs (RegisterSpriteLoader).
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite {
public:
    /// The whole texture as a sprite. Null texture gives null.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          Vec4 border = {0, 0, 0, 0}, float pixelsPerUnit = 100.0f,
                                          std::string name = {});
    /// A rectangle of the texture (pixels; x from the left, y from the top row) as a sprite.
    /// The rectangle is clamped to the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec4 border,
                                          float pixelsPerUnit = 100.0f, std::string name = {});

    std::shared_ptr<Texture> texture;
    /// Pixels of the texture: x from the left, y from the top row.
    Rect rect;
    /// 9-slice borders in pixels: x = left, y = bottom, z = right, w = top. = 0
    Vec4 border{0, 0, 0, 0};
    /// Texture pixels per 100 canvas units at native size. [Limit: > 0] = 100
    float pixelsPerUnit = 100.0f;
    std::string name;

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    /// Texture coordinates of the rectangle (v = 0 at the top row), min and max.
    Vec2 uvMin() const;
    Vec2 uvMax() const;
    /// Size in canvas units at native size: rect size × 100 / pixelsPerUnit.
    Vec2 nativeSize() const;
};

/// Installs the Resources loader that makes a Sprite from assets/<path>.png. Ui::Setup calls it.
void RegisterSpriteLoader();

}  // namespace engine
