#include "game/art/canvas.h"

namespace game::art {

Vec4 Hex(uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.0f, float((rgb >> 8) & 0xFF) / 255.0f,
            float(rgb & 0xFF) / 255.0f, alpha};
}

Vec4 Mix(Vec4 c, Vec4 to, float t) {
    const Vec4 m = c + (to - c) * t;
    return {m.r, m.g, m.b, c.a};
}

Canvas::Canvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      px_(size_t(width_) * size_t(height_), Vec4(0)) {}

Vec4 Canvas::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Vec4(0);
    const Vec4 p = px_[size_t(y) * size_t(width_) + size_t(x)];
    if (p.a <= 0) return Vec4(0);
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::shared_ptr<engine::Texture> Canvas::ToTexture() const {
    const size_t n = px_.size();
    std::vector<uint8_t> out(n * 4);
    auto to8 = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < n; ++i) {
        const Vec4 p = px_[i];
        const float a = p.a;
        if (a > 0) {
            const float inv = 1.0f / a;
            out[i * 4 + 0] = to8(p.r * inv);
            out[i * 4 + 1] = to8(p.g * inv);
            out[i * 4 + 2] = to8(p.b * inv);
        }
        out[i * 4 + 3] = to8(a);
    }
    // Colour bleeding: a transparent pixel next to painted ones takes their mean colour (alpha
    // stays 0). Two passes cover the reach of bilinear filtering at native and half size. Only
    // pixels within one step of the painted area are looked at: the painted mask is dilated by
    // rows, then by columns, to find them.
    const int w = width_, h = height_;
    std::vector<uint8_t> known(n), near(n);
    for (size_t i = 0; i < n; ++i) known[i] = out[i * 4 + 3] > 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* k = &known[size_t(y) * size_t(w)];
            uint8_t* r = &near[size_t(y) * size_t(w)];
            for (int x = 0; x < w; ++x)
                r[x] = uint8_t(k[x] | (x > 0 ? k[x - 1] : 0) | (x + 1 < w ? k[x + 1] : 0));
        }
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = size_t(y) * size_t(w) + size_t(x);
                if (known[i]) continue;
                const bool candidate =
                    near[i] || (y > 0 && near[i - size_t(w)]) || (y + 1 < h && near[i + size_t(w)]);
                if (!candidate) continue;
                int sum[3] = {0, 0, 0}, count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        const size_t j = size_t(ny) * size_t(w) + size_t(nx);
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += out[j * 4 + size_t(k)];
                        ++count;
                    }
                for (int k = 0; k < 3; ++k) out[i * 4 + size_t(k)] = uint8_t(sum[k] / count);
                next[i] = 1;
            }
        known.swap(next);
    }
    return engine::Texture::FromPixels(w, h, std::move(out));
}

}  // namespace game::art
