/*
 * Takes a graphic's mesh from local space to screen pixels and into the draw list, and maps screen
 * points back for hit tests. Draw tints, lets the subclass fill the mesh, transforms it while
 * measuring its bounds, snaps it if asked, then clips and submits. Hit tests invert the same
 * matrix that Draw applies, but leave out its pixelOffset.
 */
#include "engine/ui/graphic.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

uint32_t UiMeshBuilder::AddVertex(Vec2 position, Vec2 uv, uint32_t rgba) {
    vertices.push_back({position, uv, rgba});
    return uint32_t(vertices.size() - 1);
}

void UiMeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void UiMeshBuilder::AddRect(Vec2 min, Vec2 max, Vec2 uvTL, Vec2 uvBR, uint32_t rgba) {
    // Positions have y up and textures have v down, so the bottom-left corner takes its v from
    // uvBR.
    uint32_t bl = AddVertex(min, {uvTL.x, uvBR.y}, rgba);
    uint32_t tl = AddVertex({min.x, max.y}, uvTL, rgba);
    uint32_t tr = AddVertex(max, {uvBR.x, uvTL.y}, rgba);
    uint32_t br = AddVertex({max.x, min.y}, uvBR, rgba);
    AddTriangle(bl, tl, tr);
    AddTriangle(bl, tr, br);
}

Canvas* Graphic::canvas() const {
    return gameObject()->GetComponentInParent<Canvas>();
}

bool ScreenPointToLocalPoint(const RectTransform& rt, Vec2 screenPoint, Vec2& local) {
    const Mat4& m = rt.localToWorldMatrix();
    // A rectangle scaled to nothing (a zoom-in animation's first frame) has no inside.
    const float det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (std::abs(det) < 1e-12f) return false;
    Vec4 p = glm::inverse(m) * Vec4(screenPoint, 0, 1);
    // A very small determinant can still give infinite results. local is written only on success.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    local = Vec2(p.x, p.y);
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screenPoint) {
    Vec2 local;
    return ScreenPointToLocalPoint(rt, screenPoint, local) && rt.rect().Contains(local);
}

bool Graphic::Raycast(Vec2 screenPoint) const {
    const RectTransform* rt = rectTransform();
    return rt && RectangleContainsScreenPoint(*rt, screenPoint);
}

void Graphic::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt || !ctx.list) return;
    Vec4 c = color * tintColor;
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    mesh_.Clear();
    PopulateMesh(mesh_, ctx, PackRgba(c));
    // Past this point there is a triangle, hence a first vertex for the snap below to read.
    if (mesh_.indices.empty()) return;

    const Mat4& m = rt->localToWorldMatrix();
    Vec2 lo(1e30f), hi(-1e30f);
    for (UiVertex& v : mesh_.vertices) {
        Vec4 w = m * Vec4(v.position, 0, 1);
        v.position = Vec2(w.x, w.y) + ctx.pixelOffset;
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    if (snapToPixels()) {
        // One shift for the whole mesh keeps its spacing: a first vertex at (10.3, 5.75) moves
        // everything by (-0.3, 0.25).
        const Vec2 p0 = mesh_.vertices[0].position;
        const Vec2 d = glm::round(p0) - p0;
        for (UiVertex& v : mesh_.vertices) v.position += d;
    }
    if (ctx.clip) {
        const Rect& r = ctx.clipRect;
        if (r.width <= 0 || r.height <= 0 || hi.x <= r.x || hi.y <= r.y || lo.x >= r.x + r.width ||
            lo.y >= r.y + r.height)
            return;  // entirely clipped away
        // Rounded outwards to keep partly covered pixels: x = 10.4 with width 20.2 clips from 10
        // to 31.
        const int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
        const int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
        ctx.list->SetClip(true, x0, y0, x1 - x0, y1 - y0);
    } else {
        ctx.list->SetClip(false);
    }
    ctx.list->AddTriangles(mainTexture(), mesh_.vertices.data(), mesh_.vertices.size(),
                           mesh_.indices.data(), mesh_.indices.size());
}

}  // namespace engine
