/*
 * Builds the meshes of pictures: one quad, nine pieces, a partial fill, or just the tiles that
 * show something. Image::PopulateMesh tries a bordered sliced sprite first, then fits the aspect,
 * then tries the fill and the tiles, and ends with the plain quad. AddShownTiles scans the
 * sprite's alpha and keeps the resulting rectangles in shown_, so later draws only scale them to
 * the current rectangle until the sprite or texture changes. RawImage draws a single quad with its
 * own uvRect.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Maps a local point of the drawn rectangle to the sprite's texture coordinates.
struct UvMap {
    Rect r;
    Vec2 uv0, uv1;  // top-left, bottom-right
    // ty counts from the bottom edge while v grows downwards, so ty = 0 gives uv1.y and ty = 1
    // gives uv0.y.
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
    // Returns before the aspect fit, so preserveAspect does not affect sliced sprites. A sliced
    // image without a border carries on to the paths below.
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
    // False means the tiles are not known, so the full quad is drawn. True may also mean that
    // nothing shows, and then no quad is wanted.
    if (skipClearTiles && sprite && AddShownTiles(mesh, r, uv0, uv1, rgba)) return;
    mesh.AddRect(r.min(), r.max(), uv0, uv1, rgba);
}

bool Image::AddShownTiles(UiMeshBuilder& mesh, const Rect& r, Vec2 uv0, Vec2 uv1,
                          uint32_t rgba) {
    const Texture* tex = sprite->texture.get();
    if (!tex || tex->renderTarget) return false;
    ShownTiles& st = shown_;
    const Rect& sr = sprite->rect;
    // The key is stored before the scan, so a sprite that cannot be tiled is remembered too and is
    // not scanned again at each draw.
    if (!(st.sprite == sprite.get() && st.texture == tex && st.version == tex->version() &&
          st.texels.x == sr.x && st.texels.y == sr.y && st.texels.width == sr.width &&
          st.texels.height == sr.height)) {
        st = ShownTiles{sprite.get(), tex, tex->version(), sr};
        // Reading pixels that were let go holds them again.
        const bool held = tex->holdsPixels();
        const std::vector<uint8_t>& px = tex->pixels();
        const int tw = tex->width(), th = tex->height();
        // A sprite reaching outside the texture is cut here, then fails the equality test below
        // and is drawn as one quad.
        const int x0 = std::clamp(int(std::floor(sr.x)), 0, tw);
        const int y0 = std::clamp(int(std::floor(sr.y)), 0, th);
        const int x1 = std::clamp(int(std::ceil(sr.x + sr.width)), x0, tw);
        const int y1 = std::clamp(int(std::ceil(sr.y + sr.height)), y0, th);
        // Whole texels only, so that tile edges fall on the sprite's own texel grid.
        if (px.size() == size_t(tw) * size_t(th) * 4 && x1 > x0 && y1 > y0 &&
            float(x0) == sr.x && float(y0) == sr.y && float(x1) == sr.x + sr.width &&
            float(y1) == sr.y + sr.height) {
            const int w = x1 - x0, h = y1 - y0;
            // Rounded up, so a narrower last tile still gets its own column or row.
            st.columns = (w + kClearTile - 1) / kClearTile;
            st.rows = (h + kClearTile - 1) / kClearTile;
            // A tile shows when a texel in it, or next to it (bilinear filtering reaches one
            // texel over; clamping repeats the edge), is not wholly transparent.
            std::vector<uint8_t> shows(size_t(st.columns) * size_t(st.rows), 0);
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    if (px[(size_t(y) * size_t(tw) + size_t(x)) * 4 + 3] == 0) continue;
                    const int lx = x - x0, ly = y - y0;
                    // For lx = kClearTile, the first texel of the second tile, c0 is 0 and c1 is
                    // 1, so the tile to its left is marked as well.
                    const int c0 = std::max(0, (lx - 1) / kClearTile);
                    const int c1 = std::min(st.columns - 1, (lx + 1) / kClearTile);
                    const int r0 = std::max(0, (ly - 1) / kClearTile);
                    const int r1 = std::min(st.rows - 1, (ly + 1) / kClearTile);
                    for (int ry = r0; ry <= r1; ++ry)
                        for (int cx = c0; cx <= c1; ++cx)
                            shows[size_t(ry) * size_t(st.columns) + size_t(cx)] = 1;
                }
            // Runs of showing tiles along each row; a run that repeats the one above it
            // extends that rectangle downwards.
            std::vector<TileRect> open, next;
            // One pass more than there are rows: the last finds no runs, so every rectangle still
            // open is written out.
            for (int ry = 0; ry <= st.rows; ++ry) {
                next.clear();
                for (int cx = 0; ry < st.rows && cx < st.columns;) {
                    if (!shows[size_t(ry) * size_t(st.columns) + size_t(cx)]) {
                        ++cx;
                        continue;
                    }
                    int end = cx;
                    while (end < st.columns && shows[size_t(ry) * size_t(st.columns) + size_t(end)])
                        ++end;
                    next.push_back({cx, end, ry, ry + 1});
                    cx = end;
                }
                // A run carries on a rectangle that has the same columns and ends at this row.
                // Runs {2, 5} in rows 0, 1 and 2 become one rectangle with y0 = 0 and y1 = 3. The
                // y1 of -1 keeps the absorbed one from being written out below.
                for (TileRect& n : next)
                    for (TileRect& o : open)
                        if (o.x0 == n.x0 && o.x1 == n.x1 && o.y1 == ry) {
                            n.y0 = o.y0;
                            o.y1 = -1;  // carried on
                        }
                for (const TileRect& o : open)
                    if (o.y1 >= 0) st.rects.push_back(o);
                std::swap(open, next);
            }
            st.known = true;
            // Equal to the sprite rectangle, as tested above, so the cache key still matches at
            // the next draw.
            st.texels = {float(x0), float(y0), float(w), float(h)};
        }
        // The renderer lets go of them after its upload; one done already will not come again.
        if (!held && tex->gpuName != 0 && tex->gpuVersion == tex->version())
            sprite->texture->ReleasePixels();
    }
    if (!st.known) return false;
    // Tile edges on the rectangle and in the texture, each from one expression, so that
    // neighbouring rectangles meet exactly.
    const float w = st.texels.width, h = st.texels.height;
    // The last tile may be cut short, so its edge is held at 1: a sprite 2.5 tiles wide has edges
    // at 0, 0.4, 0.8 and 1.
    auto fx = [&](int c) { return std::min(1.0f, float(c * kClearTile) / w); };
    auto fy = [&](int row) { return std::min(1.0f, float(row * kClearTile) / h); };
    for (const TileRect& t : st.rects) {
        const float ax = fx(t.x0), bx = fx(t.x1), ay = fy(t.y0), by = fy(t.y1);
        // Rows count down from the top while y goes up, so the lower row edge, by, gives min.y and
        // ay gives max.y.
        const Vec2 min(r.x + r.width * ax, r.y + r.height * (1 - by));
        const Vec2 max(r.x + r.width * bx, r.y + r.height * (1 - ay));
        const Vec2 topLeft(uv0.x + (uv1.x - uv0.x) * ax, uv0.y + (uv1.y - uv0.y) * ay);
        const Vec2 bottomRight(uv0.x + (uv1.x - uv0.x) * bx, uv0.y + (uv1.y - uv0.y) * by);
        mesh.AddRect(min, max, topLeft, bottomRight, rgba);
    }
    return true;
}

// Corners keep their proportions unless squeezed, edge pieces stretch along one axis and the
// centre along both. The sprite and its texture must exist.
void Image::AddSliced(UiMeshBuilder& mesh, const Rect& r, uint32_t rgba) const {
    const Sprite& s = *sprite;
    const float tw = float(s.texture->width()), th = float(s.texture->height());
    // Borders in canvas units; shrunk together when the rectangle is smaller than both ends.
    const float k = (100.0f / s.pixelsPerUnit) / std::max(1e-3f, pixelsPerUnitMultiplier);
    Vec4 b = s.border * k;  // left, bottom, right, top
    // Borders of 30 and 50 in a width of 40 give f = 0.5, so they become 15 and 25 and meet; the
    // empty middle column is skipped below.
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
    // Texture cuts use the border in texels, not the shrunk one, so a squeezed corner still shows
    // its whole picture.
    const float us[4] = {uv0.x, uv0.x + s.border.x / tw, uv1.x - s.border.z / tw, uv1.x};
    // v runs from the top row down: the bottom of the sprite is uv1.y.
    const float vs[4] = {uv1.y, uv1.y - s.border.y / th, uv0.y + s.border.w / th, uv0.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            // j counts from the bottom up, so the top-left corner of a cell takes vs[j + 1].
            mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j + 1]},
                         {us[i + 1], vs[j]}, rgba);
        }
}

void Image::AddFilled(UiMeshBuilder& mesh, const Rect& r, uint32_t rgba) const {
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    // Texture coordinates follow from position within the whole rectangle, so a partial fill cuts
    // the picture instead of squeezing it.
    const UvMap uv{r, sprite ? sprite->uvMin() : Vec2(0, 0), sprite ? sprite->uvMax() : Vec2(1, 1)};
    auto addRect = [&](Vec2 lo, Vec2 hi) {
        mesh.AddRect(lo, hi, uv({lo.x, hi.y}), uv({hi.x, lo.y}), rgba);
    };
    if (fillMethod == FillMethod::Horizontal) {
        const float w = r.width * f;
        // Any origin other than kOriginRight fills from the left; likewise, below, any other than
        // kOriginTop fills from the bottom.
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
    // Angles grow anticlockwise with y up, so a clockwise sweep counts them down.
    const float dir = fillClockwise ? -1.0f : 1.0f, sweep = f * 360.0f;
    std::vector<float> rel{0.0f};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // How far into the sweep a corner lies; adding 720 keeps the value given to fmod positive.
        // From the top (90), clockwise with f = 0.5, the corners at 45 and 315 lie 45 and 135 in,
        // so rel becomes 0, 45, 135, 180 once sorted.
        float d = std::fmod((corner - start) * dir + 720.0f, 360.0f);
        if (d > 0 && d < sweep) rel.push_back(d);
    }
    rel.push_back(sweep);
    // The corners were added in a fixed order, but the fan needs rising angles to join
    // neighbouring points.
    std::sort(rel.begin(), rel.end());
    const Vec2 c = r.center(), half(r.width * 0.5f, r.height * 0.5f);
    auto edge = [&](float deg) {
        const float a = (start + dir * deg) * math::Deg2Rad;
        Vec2 d(std::cos(a), std::sin(a));
        // Dividing by the larger component moves the point from the circle onto the square:
        // (0.707, 0.707) becomes (1, 1), a corner. Scaling by half then fits the rectangle.
        d /= std::max(std::abs(d.x), std::abs(d.y));
        return c + d * half;
    };
    const uint32_t centre = mesh.AddVertex(c, uv(c), rgba);
    uint32_t prev = 0;
    for (size_t i = 0; i < rel.size(); ++i) {
        const Vec2 p = edge(rel[i]);
        const uint32_t v = mesh.AddVertex(p, uv(p), rgba);
        // The first point has no predecessor. rel holds at least 0 and sweep, so there is at least
        // one triangle.
        if (i > 0) mesh.AddTriangle(centre, prev, v);
        prev = v;
    }
}

void RawImage::PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext&, uint32_t rgba) {
    const Rect r = rectTransform()->rect();
    if (r.width <= 0 || r.height <= 0) return;
    // uvRect.min() lands on the top-left corner, so its y is measured from the texture's top row.
    mesh.AddRect(r.min(), r.max(), uvRect.min(), uvRect.max(), rgba);
}

}  // namespace engine
