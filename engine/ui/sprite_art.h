#pragma once
// Pictures drawn in code: an anti-aliased painter over a Texture, and ready-made sprites for
// buttons (rounded rectangle with a darker bottom edge, 9-sliced), cards and circles.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/ui/sprite.h"

namespace engine {

/// Colour from 0xRRGGBB (alpha 1) or components in [0, 1].
Vec4 ColorFromHex(uint32_t rgb, float alpha = 1.0f);

/// Draws anti-aliased shapes into a texture, blending over what is there (straight alpha).
/// Coordinates are pixels from the top-left corner, like the texture's rows; a pixel's centre
/// is at (x + 0.5, y + 0.5).
class TexturePainter {
public:
    explicit TexturePainter(Texture& target) : tex_(target) {}
    /// Marks the texture changed (the renderer re-uploads it). Also done by the destructor.
    ~TexturePainter() { tex_.MarkDirty(); }

    void Clear(Vec4 colour = {0, 0, 0, 0});
    void FillRect(float x, float y, float w, float h, Vec4 colour);
    /// Rounded rectangle; the radius is limited to half the shorter side.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Vec4 colour);
    void FillCircle(float cx, float cy, float radius, Vec4 colour);
    /// A ring of `thickness` pixels centred on the circle of `radius`.
    void StrokeCircle(float cx, float cy, float radius, float thickness, Vec4 colour);
    /// A filled polygon (any winding, non-self-intersecting).
    void FillPolygon(const std::vector<Vec2>& points, Vec4 colour);
    /// A line with round ends.
    void Line(Vec2 a, Vec2 b, float thickness, Vec4 colour);

    /// Any shape by its signed distance (pixels, negative inside) at a pixel centre, within
    /// the bounds given; one pixel of anti-aliasing.
    template <typename Sdf>
    void FillSdf(float x0, float y0, float x1, float y1, Sdf&& sdf, Vec4 colour);

private:
    void Blend(int x, int y, Vec4 colour, float coverage);
    Texture& tex_;
};

/// Look of a code-drawn button sprite: a rounded face with a darker edge along the bottom.
struct ButtonSpriteStyle {
    int height = 128;       ///< texture height in pixels
    float radius = 32;      ///< corner radius in pixels (about a quarter of the height)
    float edge = 10;        ///< height of the darker bottom edge in pixels
    Vec4 face{1, 1, 1, 1};  ///< white by default, so Image.color tints it
    Vec4 edgeColour{0.72f, 0.72f, 0.72f, 1};  ///< the edge, darker than the face
    float pixelsPerUnit = 100;  ///< 100: one texture pixel per canvas unit at native size
};
/// A 9-slice sprite of a rounded button; its borders keep the corners and edge when stretched.
std::shared_ptr<Sprite> MakeButtonSprite(const ButtonSpriteStyle& style = {});
/// A 9-slice rounded rectangle without an edge (cards, panels, bars).
std::shared_ptr<Sprite> MakeRoundedRectSprite(float radius, Vec4 colour = {1, 1, 1, 1},
                                              float pixelsPerUnit = 100);
/// An anti-aliased disc of `diameter` pixels.
std::shared_ptr<Sprite> MakeCircleSprite(int diameter, Vec4 colour = {1, 1, 1, 1});

/// Registers the engine's own code-drawn sprites (Ui::Setup calls it):
///   "Engine/UI/Button"  white button with a grey bottom edge (tint it)
///   "Engine/UI/Rounded" white rounded rectangle, radius 24
///   "Engine/UI/Circle"  white disc
///   "Engine/UI/Knob"    white disc with a soft grey rim (slider handles)
void RegisterBuiltinSprites();
/// One of the built-in sprites above (registering them first when needed).
std::shared_ptr<Sprite> BuiltinSprite(const std::string& path);

template <typename Sdf>
void TexturePainter::FillSdf(float x0, float y0, float x1, float y1, Sdf&& sdf, Vec4 colour) {
    int ix0 = std::max(0, int(std::floor(x0 - 1))), iy0 = std::max(0, int(std::floor(y0 - 1)));
    int ix1 = std::min(tex_.width(), int(std::ceil(x1 + 1)));
    int iy1 = std::min(tex_.height(), int(std::ceil(y1 + 1)));
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float d = sdf(Vec2(float(x) + 0.5f, float(y) + 0.5f));
            float cov = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cov > 0) Blend(x, y, colour, cov);
        }
}

}  // namespace engine
