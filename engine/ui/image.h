#pragma once
// Image: a sprite (or a plain colour when it has none) in its rectangle, drawn simple, 9-sliced
// or partly filled (horizontal, vertical or radial 360 with fillAmount and fillOrigin).
#include <memory>
#include <vector>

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
    /// Simple: leaves out the parts of the sprite that are wholly transparent (in tiles of
    /// kClearTile texels, each with the texels that filtering reaches around it), which look
    /// the same either way. For a large picture that is mostly clear (a reticle over the view):
    /// a software rasteriser then blends only where it shows. = false
    bool skipClearTiles = false;
    static constexpr int kClearTile = 8;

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
    /// Adds the sprite's tiles that show, as few rectangles; false when it cannot tell which
    /// do (no pixels to read).
    bool AddShownTiles(UiMeshBuilder& mesh, const Rect& r, Vec2 uv0, Vec2 uv1, uint32_t rgba);

    // The tiles that show, as rectangles of tiles (columns from the left, rows from the top,
    // ends excluded), for the sprite and texture version they were found for.
    struct TileRect {
        int x0, x1, y0, y1;
    };
    struct ShownTiles {
        const Sprite* sprite = nullptr;
        const Texture* texture = nullptr;
        uint64_t version = 0;
        Rect texels;  // the sprite's rectangle they were found for
        bool known = false;
        int columns = 0, rows = 0;
        std::vector<TileRect> rects;
    };
    ShownTiles shown_;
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
