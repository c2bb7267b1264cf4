#pragma once
// A unit quad in the XY plane facing -Z, its texture coordinates spanning the whole texture:
// world point (x, y) is texture point (x + 0.5, 0.5 - y).
#include <memory>

#include "engine/paint/paint.h"

namespace engine::test {

inline std::shared_ptr<Mesh> UnitQuad() {
    auto m = std::make_shared<Mesh>();
    m->name = "Quad";
    m->positions = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
    m->uvs = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

inline Texture SolidTexture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    Texture t(w, h);
    auto& px = t.mutablePixels();
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    return t;
}

struct Rgba8 {
    int r, g, b, a;
    bool operator==(const Rgba8&) const = default;
};

inline Rgba8 TexelAt(const Texture& t, int x, int y) {
    const auto& px = t.pixels();
    size_t i = (size_t(y) * size_t(t.width()) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

/// The texel of a W × H texture under world point (x, y) of the unit quad.
inline void QuadTexel(float x, float y, int w, int h, int& tx, int& ty) {
    tx = int((x + 0.5f) * float(w));
    ty = int((0.5f - y) * float(h));
}

}  // namespace engine::test
