// The patterns of the figures' garments and hair: grey-scale tiles multiplied with the clue's
// colour, bold enough to read through the scope.
#include <cmath>
#include <functional>

#include "game/art/world/figure_art.h"

namespace game::art::world {
namespace {

constexpr int kTile = 64;  // pixels per 24 cm tile
constexpr float kPi = 3.14159265f;

std::shared_ptr<engine::Texture> Paint(int size, const std::function<float(int, int)>& shade) {
    std::vector<uint8_t> px(size_t(size * size * 4));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float v = std::clamp(shade(x, y), 0.0f, 1.0f);
            const uint8_t g = uint8_t(std::lround(v * 255));
            uint8_t* p = &px[size_t((y * size + x) * 4)];
            p[0] = p[1] = p[2] = g;
            p[3] = 255;
        }
    auto tex = engine::Texture::FromPixels(size, size, std::move(px));
    tex->repeat = true;
    tex->mipmaps = true;
    return tex;
}

/// Distance between two pixels on the repeating tile.
float WrapDistance(float ax, float ay, float bx, float by, float size) {
    float dx = std::abs(ax - bx), dy = std::abs(ay - by);
    dx = std::min(dx, size - dx);
    dy = std::min(dy, size - dy);
    return std::sqrt(dx * dx + dy * dy);
}

constexpr float kDark = 0.40f;  // the darker tone of every two-tone pattern

}  // namespace

std::shared_ptr<engine::Texture> GarmentTexture(std::string_view name) {
    const float n = float(kTile);
    if (name == "plain") return Paint(4, [](int, int) { return 1.0f; });
    if (name == "stripes")  // two 12 cm bands per tile
        return Paint(kTile, [](int, int y) { return y < kTile / 2 ? 1.0f : kDark; });
    if (name == "checks")  // 12 cm squares with a darker line through each
        return Paint(kTile, [](int x, int y) {
            const bool a = x < kTile / 2, b = y < kTile / 2;
            float v = a == b ? 1.0f : 0.58f;
            if (std::abs(x % (kTile / 2) - kTile / 4) < 2 ||
                std::abs(y % (kTile / 2) - kTile / 4) < 2)
                v *= 0.62f;
            return v;
        });
    if (name == "dots")  // 8 cm dots, staggered
        return Paint(kTile, [n](int x, int y) {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = std::min(WrapDistance(fx, fy, n * 0.25f, n * 0.25f, n),
                                     WrapDistance(fx, fy, n * 0.75f, n * 0.75f, n));
            return d < n / 6.0f ? 0.30f : 1.0f;
        });
    if (name == "camouflage")  // big blotches in three tones
        return Paint(kTile, [n](int x, int y) {
            const float u = 2 * kPi * float(x) / n, v = 2 * kPi * float(y) / n;
            const float f = std::sin(u + 1.3f * std::sin(v)) + std::sin(2 * v + 0.7f) * 0.8f +
                            std::sin(u * 2 + v * 3 + 2.0f) * 0.5f + std::cos(u - 2 * v) * 0.6f;
            return f > 0.9f ? 0.36f : (f > -0.4f ? 0.68f : 1.0f);
        });
    if (name == "floral")  // one big five-petal flower per tile and a small one between
        return Paint(kTile, [n](int x, int y) {
            auto flower = [&](float cx, float cy, float r) {
                float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
                dx -= n * std::round(dx / n);
                dy -= n * std::round(dy / n);
                const float d = std::sqrt(dx * dx + dy * dy);
                const float a = std::atan2(dy, dx);
                const float petal = r * (0.62f + 0.38f * std::abs(std::cos(2.5f * a)));
                if (d < r * 0.28f) return 0.95f;
                return d < petal ? 0.34f : -1.0f;
            };
            float v = flower(n * 0.32f, n * 0.34f, n * 0.25f);
            if (v < 0) v = flower(n * 0.80f, n * 0.82f, n * 0.14f);
            return v < 0 ? 1.0f : v;
        });
    return nullptr;
}

std::shared_ptr<engine::Texture> FaceTexture(std::string_view name) {
    if (name == "plain") return GarmentTexture("plain");
    return nullptr;
}

std::shared_ptr<engine::Texture> HairTexture(std::string_view name) {
    if (name == "plain") return GarmentTexture("plain");
    if (name == "knit")  // ribbed knit: narrow vertical ribs
        return Paint(kTile, [](int x, int) { return (x / 5) % 2 ? 0.70f : 1.0f; });
    return nullptr;
}

}  // namespace game::art::world
