#pragma once
// Shapes by signed distance, for drawing the interface art in code.
//
// A shape is a distance function (pixels, negative inside) and a box that holds all of its
// inside. Coordinates are texture pixels from the top-left corner, y growing downwards, like the
// texture's rows. Every primitive is an exact distance and every combinator keeps the functions
// 1-Lipschitz (a value never changes faster than the point moves), which is what lets the canvas
// skip or fill whole tiles from one sample at their centre.
//
// The shapes are templates over lambdas, so a composed icon is inlined into the canvas loop.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/core/core.h"

namespace game::art {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

/// Bounds of a shape's inside, pixels. An unbounded shape (a half-plane) has a huge box.
struct Box {
    Vec2 lo{0, 0}, hi{0, 0};
    Box Grown(float r) const { return {lo - r, hi + r}; }
};
inline constexpr float kUnbounded = 1e7f;
inline Box BoxUnion(const Box& a, const Box& b) {
    return {glm::min(a.lo, b.lo), glm::max(a.hi, b.hi)};
}
inline Box BoxIntersect(const Box& a, const Box& b) {
    return {glm::max(a.lo, b.lo), glm::min(a.hi, b.hi)};
}

template <typename F>
struct Shape {
    F d;
    Box box;
    float operator()(Vec2 p) const { return d(p); }
};
template <typename F>
Shape<F> MakeShape(F f, Box box) {
    return Shape<F>{std::move(f), box};
}

// ---- primitives -------------------------------------------------------------------------------

inline auto Circle(Vec2 c, float r) {
    return MakeShape([=](Vec2 p) { return glm::length(p - c) - r; }, Box{c - r, c + r});
}

/// A rectangle centred on `c` with half-size `half` and corner radius `r`.
inline auto RoundBox(Vec2 c, Vec2 half, float r) {
    r = std::clamp(r, 0.0f, std::min(half.x, half.y));
    const Vec2 inner = half - r;
    return MakeShape(
        [=](Vec2 p) {
            Vec2 q = glm::abs(p - c) - inner;
            return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        Box{c - half, c + half});
}
/// A rectangle from its top-left corner and size, corner radius `r`.
inline auto RoundRect(float x, float y, float w, float h, float r) {
    return RoundBox({x + w * 0.5f, y + h * 0.5f}, {w * 0.5f, h * 0.5f}, r);
}

/// A segment from `a` to `b` with round ends, `r` thick on each side.
inline auto Capsule(Vec2 a, Vec2 b, float r) {
    return MakeShape(
        [=](Vec2 p) {
            Vec2 e = b - a, w = p - a;
            float t = std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
            return glm::length(w - e * t) - r;
        },
        Box{glm::min(a, b) - r, glm::max(a, b) + r});
}

/// A ring: the band of `thickness` centred on the circle of radius `r`.
inline auto Ring(Vec2 c, float r, float thickness) {
    const float h = thickness * 0.5f;
    return MakeShape([=](Vec2 p) { return std::abs(glm::length(p - c) - r) - h; },
                     Box{c - (r + h), c + (r + h)});
}

/// Everything on the side of the line through `p0` that `outward` points away from.
/// (Inside is where dot(p - p0, outward) < 0.)
inline auto HalfPlane(Vec2 p0, Vec2 outward) {
    const Vec2 n = glm::normalize(outward);
    return MakeShape([=](Vec2 p) { return glm::dot(p - p0, n); },
                     Box{Vec2(-kUnbounded), Vec2(kUnbounded)});
}

/// A filled polygon (any winding, not self-intersecting), exact distance to its edges within
/// kPolygonNear of its box; farther out the distance to the box, which is smaller, so tiles are
/// still classified safely and no later Grow of up to kPolygonNear can reach the point.
inline constexpr float kPolygonNear = 24.0f;
inline auto Polygon(const std::vector<Vec2>& pts) {
    struct Edge {
        Vec2 a, e;
        float invLen2, slope;  // 1 / |e|², e.x / e.y (0 for a level edge)
    };
    std::vector<Edge> edges;
    Box box{pts.empty() ? Vec2(0) : pts[0], pts.empty() ? Vec2(0) : pts[0]};
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vec2 a = pts[j], e = pts[i] - a;
        edges.push_back({a, e, 1.0f / std::max(glm::dot(e, e), 1e-12f), e.y != 0 ? e.x / e.y : 0});
        box = {glm::min(box.lo, pts[i]), glm::max(box.hi, pts[i])};
    }
    const Vec2 mid = (box.lo + box.hi) * 0.5f, half = (box.hi - box.lo) * 0.5f;
    return MakeShape(
        [edges = std::move(edges), mid, half](Vec2 p) {
            const Vec2 q = glm::abs(p - mid) - half;
            const float boxDistance = glm::length(glm::max(q, Vec2(0)));
            if (boxDistance > kPolygonNear) return boxDistance;
            float d2 = 1e30f;
            bool inside = false;
            for (const Edge& ed : edges) {
                const Vec2 w = p - ed.a;
                const float t = std::clamp(glm::dot(w, ed.e) * ed.invLen2, 0.0f, 1.0f);
                const Vec2 r = w - ed.e * t;
                d2 = std::min(d2, glm::dot(r, r));
                const float by = ed.a.y + ed.e.y;
                if ((ed.a.y > p.y) != (by > p.y) && p.x < ed.a.x + (p.y - ed.a.y) * ed.slope)
                    inside = !inside;
            }
            const float d = std::sqrt(d2);
            return inside ? -d : d;
        },
        box);
}

/// A regular star (or polygon when inner == outer) with `points` tips, the first pointing up.
inline std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points,
                                    float turnDegrees = 0) {
    std::vector<Vec2> pts;
    const int n = inner == outer ? points : points * 2;
    for (int i = 0; i < n; ++i) {
        const float r = (inner == outer || i % 2 == 0) ? outer : inner;
        const float a = glm::radians(turnDegrees) + float(i) * 6.2831853f / float(n);
        pts.push_back(c + Vec2(std::sin(a), -std::cos(a)) * r);
    }
    return pts;
}

/// The part of a ring between two directions (degrees clockwise from "up"), with flat ends.
inline auto Arc(Vec2 c, float r, float thickness, float fromDeg, float toDeg) {
    // Inside the arc: inside the ring and inside the wedge; the wedge is the intersection (span
    // up to 180) or union (span over 180) of two half-planes through the centre.
    const float a0 = glm::radians(fromDeg), a1 = glm::radians(toDeg);
    const Vec2 d0(std::sin(a0), -std::cos(a0)), d1(std::sin(a1), -std::cos(a1));
    // Outward normals: the wedge lies clockwise of d0 and anticlockwise of d1 (y down).
    const Vec2 n0(-d0.y, d0.x), n1(d1.y, -d1.x);
    const bool wide = std::fmod(toDeg - fromDeg + 720.0f, 360.0f) > 180.0f;
    const float h = thickness * 0.5f;
    return MakeShape(
        [=](Vec2 p) {
            const Vec2 q = p - c;
            const float ring = std::abs(glm::length(q) - r) - h;
            // Half-plane distances (negative inside): -dot(q, n) is inside when the point is
            // clockwise of d0, for y-down screens.
            const float s0 = -glm::dot(q, n0), s1 = -glm::dot(q, n1);
            const float wedge = wide ? std::min(s0, s1) : std::max(s0, s1);
            return std::max(ring, wedge);
        },
        Box{c - (r + h), c + (r + h)});
}

// ---- combinators ------------------------------------------------------------------------------

/// Distance from a point to a box (0 inside it).
inline float BoxDistance(const Box& b, Vec2 p) {
    return glm::length(glm::max(glm::max(b.lo - p, p - b.hi), Vec2(0)));
}
/// Both shapes. `b` is not evaluated where its box alone shows it cannot be nearer than `a`
/// (more than a pixel away and no nearer than `a`'s distance), which keeps the value exact and
/// saves most of the work in shapes of many parts.
template <typename A, typename B>
auto Union(const Shape<A>& a, const Shape<B>& b) {
    return MakeShape(
        [a, b](Vec2 p) {
            const float da = a.d(p), boxB = BoxDistance(b.box, p);
            if (boxB > 1.0f && boxB >= da) return da;
            return std::min(da, b.d(p));
        },
        BoxUnion(a.box, b.box));
}
template <typename A, typename B, typename... R>
auto Union(const Shape<A>& a, const Shape<B>& b, const R&... rest) {
    return Union(Union(a, b), rest...);
}
template <typename A, typename B>
auto Intersect(const Shape<A>& a, const Shape<B>& b) {
    return MakeShape([a, b](Vec2 p) { return std::max(a.d(p), b.d(p)); },
                     BoxIntersect(a.box, b.box));
}
/// `a` with `b` cut out of it.
template <typename A, typename B>
auto Subtract(const Shape<A>& a, const Shape<B>& b) {
    return MakeShape([a, b](Vec2 p) { return std::max(a.d(p), -b.d(p)); }, a.box);
}
/// The shape grown by `r` pixels (shrunk when negative); corners round off.
template <typename A>
auto Grow(const Shape<A>& a, float r) {
    return MakeShape([a, r](Vec2 p) { return a.d(p) - r; }, a.box.Grown(std::max(r, 0.0f)));
}
/// A band of `thickness` along the outline (centred on it).
template <typename A>
auto Outline(const Shape<A>& a, float thickness) {
    const float h = thickness * 0.5f;
    return MakeShape([a, h](Vec2 p) { return std::abs(a.d(p)) - h; }, a.box.Grown(h));
}
template <typename A>
auto Translate(const Shape<A>& a, Vec2 offset) {
    return MakeShape([a, offset](Vec2 p) { return a.d(p - offset); },
                     Box{a.box.lo + offset, a.box.hi + offset});
}
/// Turned by `degrees` clockwise (on the y-down texture) about `centre`.
template <typename A>
auto Rotate(const Shape<A>& a, Vec2 centre, float degrees) {
    const float rad = glm::radians(degrees), cs = std::cos(rad), sn = std::sin(rad);
    // Bounds: the turned corners of the box.
    Box box{Vec2(1e30f), Vec2(-1e30f)};
    const Vec2 corners[4] = {
        a.box.lo, {a.box.hi.x, a.box.lo.y}, a.box.hi, {a.box.lo.x, a.box.hi.y}};
    for (Vec2 k : corners) {
        const Vec2 q = k - centre;
        const Vec2 t = centre + Vec2(q.x * cs - q.y * sn, q.x * sn + q.y * cs);
        box = {glm::min(box.lo, t), glm::max(box.hi, t)};
    }
    return MakeShape(
        [a, centre, cs, sn](Vec2 p) {
            const Vec2 q = p - centre;
            return a.d(centre + Vec2(q.x * cs + q.y * sn, -q.x * sn + q.y * cs));
        },
        box);
}
/// Uniformly scaled by `k` about `centre` (distances scale with it, so it stays exact).
template <typename A>
auto Scale(const Shape<A>& a, Vec2 centre, float k) {
    return MakeShape([a, centre, k](Vec2 p) { return a.d(centre + (p - centre) / k) * k; },
                     Box{centre + (a.box.lo - centre) * k, centre + (a.box.hi - centre) * k});
}
/// Mirrored across the vertical line x = `axis`.
template <typename A>
auto FlipX(const Shape<A>& a, float axis) {
    return MakeShape([a, axis](Vec2 p) { return a.d(Vec2(2 * axis - p.x, p.y)); },
                     Box{{2 * axis - a.box.hi.x, a.box.lo.y}, {2 * axis - a.box.lo.x, a.box.hi.y}});
}
/// The band along the bottom of a shape that the shape, lifted by `depth`, does not cover: the
/// shadow tone of a flat icon.
template <typename A>
auto BottomRim(const Shape<A>& a, float depth) {
    return Subtract(a, Translate(a, {0, -depth}));
}
/// The band along the top of the shape shrunk by `inset`, `depth` deep: the highlight tone.
template <typename A>
auto TopShine(const Shape<A>& a, float inset, float depth) {
    auto in = Grow(a, -inset);
    return Subtract(in, Translate(in, {0, depth}));
}

}  // namespace game::art
