#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Maps a local point of the drawn rectangle to the sprite's texture coordinates.
struct UvMap {
    Rect r;
    Vec2 uv0, uv1;  // top-left, bottom-right
    Vec2 operator()(Vec2 p) const {
        const float tx = r.width > 0 ? (p.x - r.x) / r.width : 0;
        const float ty = r.height > 0 ? (p.y - r.y) / r.height : 0;
        return {uv0.x + (uv1.x - uv0.x) * tx, uv1.y + (uv0.y - uv1.y) * ty};
    }
};

Rect AspectFit(const Rect& r, Vec2 spriteSize, Vec2 pivot) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float sa = spriteSize.x / spriteSize.y, ra = r.width / r.height;
    Rect out = r;
    if (sa > ra) {
        out.height = r.width / sa;
        out.y = r.y + (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * sa;
        out.x = r.x + (r.width - out.width) * pivot.x;
    }
    return out;
}

}  // namespace

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite) return;
    const Vec2 n = sprite->nativeSize();
    rt->SetSizeWithCurrentAnchors(0, n.x);
    rt->SetSizeWithCurrentAnchors(1, n.y);
}

void Image::PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext&, uint32_t rgba) {
    Rect r = rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Vec2 uv0 = sprite ? sprite->uvMin() : Vec2(0, 0),
               uv1 = sprite ? sprite->uvMax() : Vec2(1, 1);
    if (type == ImageType::Sliced && sprite && sprite->hasBorder()) {
        AddSliced(mesh, r, rgba);
        return;
    }
    if (preserveAspect && sprite)
        r = AspectFit(r, {sprite->rect.width, sprite->rect.height}, rectTransform()->pivot());
    if (type == ImageType::Filled) {
        AddFilled(mesh, r, rgba);
        return;
    }
    mesh.AddRect(r.min(), r.max(), uv0, uv1, rgba);
}

void Image::AddSliced(UiMeshBuilder& mesh, const Rect& r, uint32_t rgba) const {
    const Sprite& s = *sprite;
    const float tw = float(s.texture->width()), th = float(s.texture->height());
    // Borders in canvas units; shrunk together when the rectangle is smaller than both ends.
    const float k = (100.0f / s.pixelsPerUnit) / std::max(1e-3f, pixelsPerUnitMultiplier);
    Vec4 b = s.border * k;  // left, bottom, right, top
    if (b.x + b.z > r.width) {
        const float f = r.width / (b.x + b.z);
        b.x *= f;
        b.z *= f;
    }
    if (b.y + b.w > r.height) {
        const float f = r.height / (b.y + b.w);
        b.y *= f;
        b.w *= f;
    }
    const Vec2 uv0 = s.uvMin(), uv1 = s.uvMax();
    const float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    const float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    const float us[4] = {uv0.x, uv0.x + s.border.x / tw, uv1.x - s.border.z / tw, uv1.x};
    // v runs from the top row down: the bottom of the sprite is uv1.y.
    const float vs[4] = {uv1.y, uv1.y - s.border.y / th, uv0.y + s.border.w / th, uv0.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                         {us[i + 1], vs[j]}, rgba);
        }
}

void Image::AddFilled(UiMeshBuilder& mesh, const Rect& r, uint32_t rgba) const {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    const UvMap uv{r, sprite ? sprite->uvMin() : Vec2(0, 0), sprite ? sprite->uvMax() : Vec2(1, 1)};
    auto addRect = [&](Vec2 lo, Vec2 hi) {
        mesh.AddRect(lo, hi, uv({lo.x, hi.y}), uv({hi.x, lo.y}), rgba);
    };
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        if (fillOrigin == kOriginRight)
            addRect({r.x + r.width - w, r.y}, r.max());
        else
            addRect(r.min(), {r.x + w, r.y + r.height});
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        const float h = r.height * f;
        if (fillOrigin == kOriginTop)
            addRect({r.x, r.y + r.height - h}, r.max());
        else
            addRect(r.min(), {r.x + r.width, r.y + h});
        return;
    }
    if (f >= 1) {
        addRect(r.min(), r.max());
        return;
    }
    // Radial 360: a fan from the centre over the swept angle, in the rectangle's normalised
    // square (so the sweep is even whatever the aspect), broken at the square's corners.
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(fillOrigin, 0, 3)];
    const float dir = fillClockwise ? -1.0f : 1.0f, sweep = f * 360.0f;
    std::vector<float> rel{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        float d = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (d > 0 && d < sweep) rel.push_back(d);
    }
    rel.push_back(sweep);
    std::sort(rel.begin(), rel.end());
    const Vec2 c = r.center(), half(r.width * 0.5f, r.height * 0.5f);
    auto edge = [&](float deg) {
        const float a = (start + dir * deg) * math::Deg2Rad;
        Vec2 d(std::cos(a), std::sin(a));
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return c + d * half;
    };
    const uint32_t centre = mesh.AddVertex(c, uv(c), rgba);
    uint32_t prev = 0;
    for (size_t i = 0; i < rel.size(); ++i) {
        const Vec2 p = edge(rel[i]);
        const uint32_t v = mesh.AddVertex(p, uv(p), rgba);
        if (i > 0) mesh.AddTriangle(centre, prev, v);
        prev = v;
    }
}

void RawImage::PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext&, uint32_t rgba) {
    const Rect r = rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    mesh.AddRect(r.min(), r.max(), uvRect.min(), uvRect.max(), rgba);
}

}  // namespace engine
