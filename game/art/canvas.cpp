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
    const int w = width_, h = height_;
    std::vector<uint8_t> out(px_.size() * 4);
    if (paintedHi_.x <= paintedLo_.x || paintedHi_.y <= paintedLo_.y)
        return engine::Texture::FromPixels(w, h, std::move(out));
    // Only the painted box (and one pixel round it) can hold anything but clear pixels.
    const int x0 = std::max(0, paintedLo_.x - 1), y0 = std::max(0, paintedLo_.y - 1);
    const int x1 = std::min(w, paintedHi_.x + 1), y1 = std::min(h, paintedHi_.y + 1);
    auto to8 = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const Vec4 p = px_[i];
            if (p.a <= 0) continue;
            const float inv = 1.0f / p.a;
            out[i * 4 + 0] = to8(p.r * inv);
            out[i * 4 + 1] = to8(p.g * inv);
            out[i * 4 + 2] = to8(p.b * inv);
            out[i * 4 + 3] = to8(p.a);
        }
    // Colour bleeding: a clear pixel next to painted ones takes their mean colour (its alpha
    // stays 0), because bilinear filtering reads the 2 × 2 texels round a sample and would mix
    // in black at every edge. `near` marks the pixels with a painted pixel on their row within
    // one step; a clear pixel is bled when the rows above, at and below it are marked there.
    std::vector<uint8_t> near(size_t(w) * size_t(h));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            near[i] = uint8_t(out[i * 4 + 3] > 0 || (x > 0 && out[(i - 1) * 4 + 3] > 0) ||
                              (x + 1 < w && out[(i + 1) * 4 + 3] > 0));
        }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (out[i * 4 + 3] > 0) continue;
            if (!near[i] && !(y > 0 && near[i - size_t(w)]) && !(y + 1 < h && near[i + size_t(w)]))
                continue;
            int sum[3] = {0, 0, 0}, count = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(h - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(w - 1, x + 1); ++nx) {
                    const size_t j = size_t(ny) * size_t(w) + size_t(nx);
                    if (out[j * 4 + 3] == 0) continue;
                    for (int k = 0; k < 3; ++k) sum[k] += out[j * 4 + size_t(k)];
                    ++count;
                }
            for (int k = 0; k < 3; ++k) out[i * 4 + size_t(k)] = uint8_t(sum[k] / count);
        }
    return engine::Texture::FromPixels(w, h, std::move(out));
}

}  // namespace game::art
