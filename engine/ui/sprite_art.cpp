/*
 * Draws shapes into texture memory and wraps the results as sprites. The shape methods reduce to a
 * signed distance function and a bounding box; FillSdf turns distance into coverage and Blend
 * mixes the colour into each covered pixel. Later shapes therefore lie over earlier ones, and
 * drawing order matters. The sprite makers close the painter's scope before creating the sprite,
 * so its destructor has already marked the texture changed.
 */
#include "engine/ui/sprite_art.h"

#include "engine/res/res.h"

namespace engine {

Vec4 ColorFromHex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, alpha};
}

// Source-over blending with straight alpha. White at coverage 0.5 over opaque black gives oa = 1
// and o = 0.5, stored as 128. There is no bounds check: x and y must lie inside the texture, which
// FillSdf ensures by clipping its loops.
void TexturePainter::Blend(int x, int y, Vec4 c, float coverage) {
    uint8_t* p = &tex_.mutablePixels()[(size_t(y) * size_t(tex_.width()) + size_t(x)) * 4];
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    float da = float(p[3]) / 255.0f;
    float oa = sa + da * (1 - sa);
    // With no alpha at all the division by oa below would be undefined, so the pixel becomes
    // transparent black.
    if (oa <= 0) {
        p[0] = p[1] = p[2] = p[3] = 0;
        return;
    }
    for (int i = 0; i < 3; ++i) {
        float s = std::clamp(c[i], 0.0f, 1.0f), d = float(p[i]) / 255.0f;
        float o = (s * sa + d * da * (1 - sa)) / oa;
        p[i] = uint8_t(o * 255.0f + 0.5f);
    }
    p[3] = uint8_t(oa * 255.0f + 0.5f);
}

// Overwrites the pixels, alpha included, where the shape methods blend.
void TexturePainter::Clear(Vec4 c) {
    auto& px = tex_.mutablePixels();
    for (size_t i = 0; i < px.size(); i += 4)
        for (int k = 0; k < 4; ++k)
            px[i + size_t(k)] = uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
}

void TexturePainter::FillRect(float x, float y, float w, float h, Vec4 colour) {
    FillRoundedRect(x, y, w, h, 0, colour);
}

void TexturePainter::FillRoundedRect(float x, float y, float w, float h, float radius,
                                     Vec4 colour) {
    if (w <= 0 || h <= 0) return;
    // Limiting the radius to half the shorter side keeps both components of half from going
    // negative.
    const float r = std::clamp(radius, 0.0f, std::min(w, h) * 0.5f);
    const Vec2 c(x + w * 0.5f, y + h * 0.5f), half(w * 0.5f - r, h * 0.5f - r);
    FillSdf(
        x, y, x + w, y + h,
        [&](Vec2 p) {
            // q is measured from an inner rectangle shrunk by r. The first term is the distance
            // outside it, the second the negative depth inside. For 20 x 10 with radius 2, half is
            // (8, 3), so the centre gives 0 - 3 - 2 = -5, the distance to the nearest side.
            Vec2 q = glm::abs(p - c) - half;
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        colour);
}

void TexturePainter::FillCircle(float cx, float cy, float radius, Vec4 colour) {
    if (radius <= 0) return;
    FillSdf(
        cx - radius, cy - radius, cx + radius, cy + radius,
        [&](Vec2 p) { return glm::length(p - Vec2(cx, cy)) - radius; }, colour);
}

void TexturePainter::StrokeCircle(float cx, float cy, float radius, float thickness, Vec4 colour) {
    if (thickness <= 0) return;
    // The bounds must reach the ring's outer rim: radius 43 with thickness 2.5 covers distances
    // 41.75 to 44.25.
    float o = radius + thickness * 0.5f;
    FillSdf(
        cx - o, cy - o, cx + o, cy + o,
        [&](Vec2 p) { return std::abs(glm::length(p - Vec2(cx, cy)) - radius) - thickness * 0.5f; },
        colour);
}

void TexturePainter::FillPolygon(const std::vector<Vec2>& pts, Vec4 colour) {
    if (pts.size() < 3) return;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2& p : pts) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    FillSdf(
        lo.x, lo.y, hi.x, hi.y,
        [&](Vec2 p) {
            // Distance to the nearest edge, negative inside (crossing count).
            float d = 1e30f;
            bool inside = false;
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                Vec2 a = pts[j], b = pts[i], e = b - a, w = p - a;
                // Projects p onto the edge and clamps to its ends; the lower limit on the divisor
                // covers repeated points, whose edge has no length.
                float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
                d = std::min(d, glm::length(w - e * t));
                // The strict comparison on both ends counts a shared vertex once and skips
                // horizontal edges, so e.y is not zero in the division.
                if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * e.x / e.y)
                    inside = !inside;
            }
            return inside ? -d : d;
        },
        colour);
}

void TexturePainter::Line(Vec2 a, Vec2 b, float thickness, Vec4 colour) {
    const float r = thickness * 0.5f;
    if (r <= 0) return;
    Vec2 lo = glm::min(a, b) - r, hi = glm::max(a, b) + r;
    FillSdf(
        lo.x, lo.y, hi.x, hi.y,
        [&](Vec2 p) {
            Vec2 e = b - a, w = p - a;
            // When a equals b, t is 0 and the line becomes a disc of radius r.
            float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
            return glm::length(w - e * t) - r;
        },
        colour);
}

std::shared_ptr<Sprite> MakeButtonSprite(const ButtonSpriteStyle& st) {
    const float r = std::max(1.0f, st.radius), edge = std::max(0.0f, st.edge);
    // The height is raised if needed so that both corners and the edge fit with spare rows. With
    // the defaults the minimum is 64 + 10 + 4 = 78, so 128 stands.
    const int h = std::max(st.height, int(std::ceil(2 * r + edge + 4)));
    const int w = int(std::ceil(2 * r)) + 4;
    auto tex = std::make_shared<Texture>(w, h);
    {
        TexturePainter p(*tex);
        // The edge shape spans the whole height; the face covers all but its bottom band, so the
        // darker colour shows only below the face.
        p.FillRoundedRect(0, 0, float(w), float(h), r, st.edgeColour);
        p.FillRoundedRect(0, 0, float(w), float(h) - edge, r, st.face);
    }
    // With radius 32 the width is 68 and each side border 33, leaving 2 columns to stretch. The
    // bottom border also takes in the edge, 43 in all, so the band keeps its height.
    const float side = std::ceil(r) + 1;
    return Sprite::Create(tex, Vec4(side, side + edge, side, side), st.pixelsPerUnit, "Button");
}

std::shared_ptr<Sprite> MakeRoundedRectSprite(float radius, Vec4 colour, float pixelsPerUnit) {
    const float r = std::max(1.0f, radius);
    const int n = int(std::ceil(2 * r)) + 4;
    auto tex = std::make_shared<Texture>(n, n);
    {
        TexturePainter p(*tex);
        p.FillRoundedRect(0, 0, float(n), float(n), r, colour);
    }
    const float side = std::ceil(r) + 1;
    return Sprite::Create(tex, Vec4(side), pixelsPerUnit, "Rounded");
}

std::shared_ptr<Sprite> MakeCircleSprite(int diameter, Vec4 colour) {
    const int d = std::max(2, diameter);
    auto tex = std::make_shared<Texture>(d, d);
    {
        TexturePainter p(*tex);
        // The radius stops half a pixel short, which keeps the soft rim inside the texture.
        p.FillCircle(float(d) * 0.5f, float(d) * 0.5f, float(d) * 0.5f - 0.5f, colour);
    }
    return Sprite::Create(tex, Vec4(0), 100, "Circle");
}

void RegisterBuiltinSprites() {
    Resources::Register<Sprite>("Engine/UI/Button", MakeButtonSprite());
    Resources::Register<Sprite>("Engine/UI/Rounded", MakeRoundedRectSprite(24));
    Resources::Register<Sprite>("Engine/UI/Circle", MakeCircleSprite(128));
    auto knobTex = std::make_shared<Texture>(96, 96);
    {
        TexturePainter p(*knobTex);
        // Drawn back to front: the shadow reaches down to y = 96 and the disc only to 91, so a
        // strip stays visible below it.
        p.FillCircle(48, 50, 46, Vec4(0, 0, 0, 0.25f));  // soft shadow below
        p.FillCircle(48, 47, 44, Vec4(1, 1, 1, 1));
        p.StrokeCircle(48, 47, 43, 2.5f, Vec4(0.8f, 0.8f, 0.8f, 1));
    }
    Resources::Register<Sprite>("Engine/UI/Knob", Sprite::Create(knobTex, Vec4(0), 100, "Knob"));
}

std::shared_ptr<Sprite> BuiltinSprite(const std::string& path) {
    auto s = Resources::Load<Sprite>(path);
    // A failed first Load registers the whole built-in set, then tries once more; that second
    // result is returned even if null.
    if (!s) {
        RegisterBuiltinSprites();
        s = Resources::Load<Sprite>(path);
    }
    return s;
}

}  // namespace engine
