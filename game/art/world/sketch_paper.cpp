#include "game/art/world/sketch_paper.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game::art {

namespace {

void DrawPaper(int size, std::vector<uint8_t>& px) {
    const float paper[3] = {244, 239, 230}, ink[3] = {120, 160, 205};
    const int cell = std::max(size / 16, 4);
    px.assign(size_t(size) * size_t(size) * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance in pixels to the nearest grid line, and whether it is a major one.
            auto line = [&](int v) {
                const int m = v % cell;
                const int d = std::min(m, cell - m);
                const bool major = ((v + cell / 2) / cell) % 4 == 0;
                return std::pair{d, major};
            };
            const auto [dx, mx] = line(x);
            const auto [dy, my] = line(y);
            float a = 0;
            if (dx == 0) a = std::max(a, mx ? 0.45f : 0.22f);
            if (dy == 0) a = std::max(a, my ? 0.45f : 0.22f);
            // A faint grain, so the page does not look flat.
            const float grain =
                float(((unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u)) & 7u) - 3.5f;
            uint8_t* p = &px[(size_t(y) * size_t(size) + size_t(x)) * 4];
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(std::clamp(paper[c] * (1 - a) + ink[c] * a + grain, 0.0f, 255.0f));
            p[3] = 255;
        }
}

// The page is drawn when the renderer uploads it and let go once the GPU has it (never, headless).
class PaperPixels final : public engine::TexturePixelSource {
public:
    explicit PaperPixels(int size) : size_(size) {}
    bool Read(std::vector<uint8_t>& px) const override {
        DrawPaper(size_, px);
        return true;
    }

private:
    int size_;
};

}  // namespace

std::shared_ptr<engine::Texture> BuildSketchPaperTexture(int size) {
    size = std::max(size, 16);
    auto t = engine::Texture::FromSource(size, size, std::make_shared<PaperPixels>(size));
    t->mipmaps = true;
    t->repeat = true;
    return t;
}

}  // namespace game::art
