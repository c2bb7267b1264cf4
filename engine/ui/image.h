#pragma once
// Image: a sprite (or a plain colour when it has none) in its rectangle, drawn simple, 9-sliced
// or partly filled (horizontal, vertical or radial 360 with fillAmount and fillOrigin).
#include <memory>

#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
/// fillOrigin values: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
/// Radial360 0 bottom, 1 right, 2 top, 3 left.
enum FillOrigin { kOriginLeft = 0, kOriginRight = 1, kOriginBottom = 0, kOriginTop = 1 };
enum RadialOrigin { kRadialBottom = 0, kRadialRight = 1, kRadialTop = 2, kRadialLeft = 3 };

class Image : public Graphic {
public:
    Image() = default;
    explicit Image(Vec4 colour) { color = colour; }
    explicit Image(std::shared_ptr<Sprite> s, Vec4 colour = {1, 1, 1, 1}) : sprite(std::move(s)) {
        color = colour;
    }

    /// The picture; null draws a plain rectangle of `color`.
    std::shared_ptr<Sprite> sprite;
    ImageType type = ImageType::Simple;
    /// Simple and filled: shrink to the sprite's aspect inside the rectangle. = false
    bool preserveAspect = false;
    /// Sliced: draw the middle patch. = true
    bool fillCenter = true;
    /// Sliced: borders are divided by this (2 draws corners half as large). [Limit: > 0] = 1
    float pixelsPerUnitMultiplier = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Fraction shown when filled. [Limit: 0 .. 1] = 1
    float fillAmount = 1;
    /// See FillOrigin / RadialOrigin. = 0
    int fillOrigin = 0;
    /// Radial fills turn clockwise. = true
    bool fillClockwise = true;

    /// Sizes the rectangle to the sprite's native size (canvas units).
    void SetNativeSize();

protected:
    void PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext& ctx, uint32_t rgba) override;
    std::shared_ptr<Texture> mainTexture() const override {
        return sprite ? sprite->texture : nullptr;
    }

private:
    void AddSliced(UiMeshBuilder& mesh, const Rect& r, uint32_t rgba) const;
    void AddFilled(UiMeshBuilder& mesh, const Rect& r, uint32_t rgba) const;
};

/// RawImage: a whole texture (a render texture, a painted picture) with a uv rectangle.
class RawImage : public Graphic {
public:
    RawImage() = default;
    explicit RawImage(std::shared_ptr<Texture> t) : texture(std::move(t)) {}

    /// Null draws a plain rectangle of `color`.
    std::shared_ptr<Texture> texture;
    /// The part of the texture shown, in texture coordinates (v = 0 at the top row). = (0, 0, 1, 1)
    Rect uvRect{0, 0, 1, 1};

protected:
    void PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext& ctx, uint32_t rgba) override;
    std::shared_ptr<Texture> mainTexture() const override { return texture; }
};

}  // namespace engine
