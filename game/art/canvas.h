#pragma once
// Canvas: a float RGBA picture that shapes (sdf.h) are painted into with anti-aliased edges, and
// then turned into an engine Texture.
//
// Coverage of a pixel is 0.5 - d / soft, clamped (one pixel of smooth edge for soft = 1, a wide
// soft fall-off for shadows and glows). The picture is painted in 8 × 8 tiles: one distance at a
// tile's centre tells whether the whole tile is outside, wholly inside or on the edge, so only
// edge tiles are sampled pixel by pixel.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render.h"
#include "game/art/sdf.h"

namespace game::art {

/// Colour from 0xRRGGBB and an alpha in [0, 1].
Vec4 Hex(uint32_t rgb, float alpha = 1.0f);
/// `c` mixed towards `to` by `t` in [0, 1] (alpha kept from `c`).
Vec4 Mix(Vec4 c, Vec4 to, float t);
inline Vec4 Darker(Vec4 c, float t) {
    return Mix(c, {0, 0, 0, 1}, t);
}
inline Vec4 Lighter(Vec4 c, float t) {
    return Mix(c, {1, 1, 1, 1}, t);
}
inline Vec4 WithAlpha(Vec4 c, float a) {
    return {c.r, c.g, c.b, a};
}

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    /// Paints a shape in one colour (straight alpha) over what is there.
    template <typename F>
    void Fill(const Shape<F>& shape, Vec4 colour, float soft = 1.0f) {
        Paint(
            shape, [colour](Vec2) { return colour; }, soft);
    }
    /// Paints a shape whose colour depends on the point: `colourAt(Vec2) -> Vec4`.
    template <typename F, typename C>
    void Paint(const Shape<F>& shape, C&& colourAt, float soft = 1.0f);

    /// Paints every row in one colour, `colourAt(float y) -> Vec4` at the row's centre, over
    /// what is there (vertical gradients).
    template <typename C>
    void PaintRows(C&& colourAt) {
        MarkPainted(0, 0, width_, height_);
        for (int y = 0; y < height_; ++y) {
            const Vec4 c = colourAt(float(y) + 0.5f);
            for (int x = 0; x < width_; ++x) Blend(size_t(y) * size_t(width_) + size_t(x), c, 1.0f);
        }
    }

    /// The colour (straight alpha) at a pixel; tests and the contact sheet read it.
    Vec4 At(int x, int y) const;

    /// RGBA8 pixels, straight alpha, with the colour of clear pixels next to painted ones taken
    /// from those neighbours, so bilinear filtering shows no dark fringe at the edges.
    std::shared_ptr<engine::Texture> ToTexture() const;

private:
    void Blend(size_t index, Vec4 colour, float coverage) {
        const float a = colour.a * coverage;
        Vec4& d = px_[index];
        const float k = 1.0f - a;
        d = Vec4(colour.r * a + d.r * k, colour.g * a + d.g * k, colour.b * a + d.b * k,
                 a + d.a * k);
    }
    void MarkPainted(int x0, int y0, int x1, int y1) {
        paintedLo_ = glm::min(paintedLo_, glm::ivec2(x0, y0));
        paintedHi_ = glm::max(paintedHi_, glm::ivec2(x1, y1));
    }
    int width_, height_;
    std::vector<Vec4> px_;  // premultiplied alpha
    // The box that painting has touched (pixels, end exclusive); empty while nothing is painted.
    glm::ivec2 paintedLo_{1 << 30}, paintedHi_{-(1 << 30)};
};

template <typename F, typename C>
void Canvas::Paint(const Shape<F>& shape, C&& colourAt, float soft) {
    soft = std::max(soft, 1e-3f);
    const float reach = soft * 0.5f;
    const Box b = shape.box.Grown(reach + 1.0f);
    const int x0 = std::max(0, int(std::floor(b.lo.x))), y0 = std::max(0, int(std::floor(b.lo.y)));
    const int x1 = std::min(width_, int(std::ceil(b.hi.x)));
    const int y1 = std::min(height_, int(std::ceil(b.hi.y)));
    if (x1 <= x0 || y1 <= y0) return;
    MarkPainted(x0, y0, x1, y1);
    constexpr int kTile = 8;
    const float inv = 1.0f / soft;
    for (int ty = y0; ty < y1; ty += kTile)
        for (int tx = x0; tx < x1; tx += kTile) {
            const int ex = std::min(tx + kTile, x1), ey = std::min(ty + kTile, y1);
            // From the tile's centre to its farthest pixel centre.
            const Vec2 c(float(tx + ex) * 0.5f, float(ty + ey) * 0.5f);
            const float r = glm::length(Vec2(float(ex - tx - 1), float(ey - ty - 1))) * 0.5f;
            const float dc = shape(c);
            if (dc > r + reach) continue;  // the whole tile is outside
            const bool inside = dc < -(r + reach);
            for (int y = ty; y < ey; ++y)
                for (int x = tx; x < ex; ++x) {
                    const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
                    float cov = 1.0f;
                    if (!inside) {
                        cov = std::clamp(0.5f - shape(p) * inv, 0.0f, 1.0f);
                        if (cov <= 0.0f) continue;
                    }
                    Blend(size_t(y) * size_t(width_) + size_t(x), colourAt(p), cov);
                }
        }
}

}  // namespace game::art
