#include <stb/stb_image_write.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "engine/render/render.h"
#include "engine/res/res.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Area covered by the triangles of a draw list, and their bounds.
struct Coverage {
    float area = 0;
    Vec2 lo{1e9f}, hi{-1e9f};
};
Coverage Cover(const UiDrawList& list) {
    Coverage c;
    for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vec2 a = list.vertices[list.indices[i]].position,
                   b = list.vertices[list.indices[i + 1]].position,
                   d = list.vertices[list.indices[i + 2]].position;
        c.area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    for (const UiVertex& v : list.vertices) {
        c.lo = glm::min(c.lo, v.position);
        c.hi = glm::max(c.hi, v.position);
    }
    return c;
}

class ImageTest : public UiTest {
protected:
    Coverage Draw() {
        UiDrawList list;
        canvas->BuildDrawList(list);
        return Cover(list);
    }
};

TEST_F(ImageTest, SlicedKeepsItsBordersWhenStretched) {
    // A 64 × 64 picture with 16-pixel borders, stretched to 400 × 100.
    auto sprite = Sprite::Create(std::make_shared<Texture>(64, 64), Vec4(16));
    Image* img = ui::CreateImage("Card", canvas->transform(), {400, 100}, {1, 1, 1, 1}, sprite);
    ASSERT_EQ(img->type, ImageType::Sliced);
    UiDrawList list;
    canvas->BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 9u * 4u);
    // The bottom-left corner patch is 16 × 16 units with the corner of the texture.
    EXPECT_NEAR(list.vertices[2].position.x - list.vertices[0].position.x, 16, 1e-3f);
    EXPECT_NEAR(list.vertices[1].position.y - list.vertices[0].position.y, 16, 1e-3f);
    EXPECT_NEAR(list.vertices[0].uv.y, 1, 1e-6f);
    EXPECT_NEAR(list.vertices[2].uv.x, 0.25f, 1e-6f);
    EXPECT_NEAR(Cover(list).area, 400 * 100, 0.5f);
    // Smaller than its borders, they shrink together instead of overlapping.
    img->rectTransform()->SetSizeDelta({20, 20});
    list.Clear();
    canvas->BuildDrawList(list);
    EXPECT_NEAR(Cover(list).area, 400, 0.01f);
    img->fillCenter = false;
    img->rectTransform()->SetSizeDelta({400, 100});
    EXPECT_NEAR(Draw().area, 400 * 100 - 368 * 68, 0.5f);
}

// A mostly clear picture drawn without its clear tiles: every texel that shows, and what
// filtering reaches around it, stays inside the drawn rectangles; the rest is left out.
TEST_F(ImageTest, SkippingClearTilesKeepsEveryTexelThatShows) {
    constexpr int N = 64, T = Image::kClearTile;
    auto tex = std::make_shared<Texture>(N, N);
    auto set = [&](int x, int y, uint8_t a) { tex->mutablePixels()[(size_t(y) * N + x) * 4 + 3] = a; };
    for (int i = 10; i < 50; ++i) set(i, 31, 255);  // a line along a tile edge
    set(T * 5, T * 6 - 1, 1);                      // a faint texel at a tile corner
    tex->MarkDirty();
    auto sprite = Sprite::Create(tex);
    Image* img = ui::CreateImage("Reticle", canvas->transform(), {640, 640}, {1, 1, 1, 1}, sprite);
    img->type = ImageType::Simple;
    const float whole = Draw().area;
    EXPECT_NEAR(whole, 640 * 640, 1);
    img->skipClearTiles = true;
    UiDrawList list;
    canvas->BuildDrawList(list);
    const float part = Cover(list).area;
    // The line's tiles and those below it (it lies on their edge): 6 × 2; the faint texel's
    // corner: 2 × 2. A tile is 8 texels, 80 units.
    EXPECT_NEAR(part, 16 * 80 * 80, 1);
    // Each texel that shows, with its neighbours, lies inside a drawn rectangle: texel (x, y)
    // from the top is at canvas point (x + 0.5, N - y - 0.5) × 10 from the image's corner.
    const Vec2 corner = img->rectTransform()->worldRect().min();
    auto drawn = [&](int x, int y) {
        const Vec2 p = corner + Vec2(float(x) + 0.5f, float(N - y) - 0.5f) * 10.0f;
        for (size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
            Vec2 lo(1e9f), hi(-1e9f);
            for (size_t k = i; k < i + 4; ++k) {
                lo = glm::min(lo, list.vertices[k].position);
                hi = glm::max(hi, list.vertices[k].position);
            }
            if (p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y) return true;
        }
        return false;
    };
    int missing = 0;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x)
            if (tex->pixels()[(size_t(y) * N + x) * 4 + 3] != 0)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (x + dx >= 0 && x + dx < N && y + dy >= 0 && y + dy < N)
                            missing += !drawn(x + dx, y + dy);
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(drawn(2, 2));  // a corner far from anything

    // New pixels are looked at again; all clear draws nothing.
    std::fill(tex->mutablePixels().begin(), tex->mutablePixels().end(), 0);
    tex->MarkDirty();
    EXPECT_EQ(Draw().area, 0);
    // A picture only the GPU holds cannot be looked at: it is drawn whole.
    auto target = std::make_shared<RenderTexture>(N, N);
    img->sprite = Sprite::Create(target->colorTexture());
    EXPECT_NEAR(Draw().area, 640 * 640, 1);
}

TEST_F(ImageTest, FilledShowsTheFractionFromItsOrigin) {
    Image* img = ui::CreateImage("Bar", canvas->transform(), {400, 200}, {1, 1, 1, 1});
    img->type = ImageType::Filled;
    img->fillAmount = 0.25f;
    img->fillMethod = FillMethod::Horizontal;
    Coverage c = Draw();
    EXPECT_NEAR(c.area, 20000, 0.5f);
    EXPECT_NEAR(c.lo.x, 340, 1e-3f);  // from the left
    img->fillOrigin = kOriginRight;
    EXPECT_NEAR(Draw().hi.x, 740, 1e-3f);
    EXPECT_NEAR(Draw().lo.x, 640, 1e-3f);
    img->fillMethod = FillMethod::Vertical;
    img->fillOrigin = kOriginTop;
    c = Draw();
    EXPECT_NEAR(c.lo.y, 1060 - 50, 1e-3f);
    // Radial: the angle sweeps the rectangle's normalised square evenly, so each eighth of a
    // turn (centre to a corner to an edge's middle) covers an eighth, whatever the origin.
    img->fillMethod = FillMethod::Radial360;
    for (float f : {0.125f, 0.25f, 0.5f, 0.875f})
        for (int origin : {0, 1, 2, 3})
            for (bool cw : {true, false}) {
                img->fillAmount = f;
                img->fillOrigin = origin;
                img->fillClockwise = cw;
                c = Draw();
                EXPECT_NEAR(c.area, 80000 * f, 80000 * 0.001f) << f << " " << origin << " " << cw;
            }
    float last = 0;  // and more fill always covers more
    for (float f = 0.05f; f < 1; f += 0.05f) {
        img->fillAmount = f;
        const float a = Draw().area;
        EXPECT_GT(a, last);
        last = a;
    }
    // Half from the bottom, clockwise, is the left half.
    img->fillAmount = 0.5f;
    img->fillOrigin = kRadialBottom;
    img->fillClockwise = true;
    c = Draw();
    EXPECT_NEAR(c.hi.x, 540, 1e-3f);
    img->fillAmount = 0;
    EXPECT_EQ(Draw().area, 0);
}

TEST_F(ImageTest, PreserveAspectAndNativeSize) {
    auto sprite = Sprite::Create(std::make_shared<Texture>(200, 100));
    Image* img = ui::CreateImage("Icon", canvas->transform(), {300, 300}, {1, 1, 1, 1}, sprite);
    img->preserveAspect = true;
    Coverage c = Draw();
    EXPECT_NEAR(c.hi.x - c.lo.x, 300, 1e-3f);
    EXPECT_NEAR(c.hi.y - c.lo.y, 150, 1e-3f);
    EXPECT_NEAR((c.hi.y + c.lo.y) / 2, 960, 1e-3f);  // centred at its pivot
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->sizeDelta(), Vec2(200, 100));
    // A sprite of part of a texture maps to that part only.
    auto part = Sprite::Create(std::make_shared<Texture>(100, 100), Rect{50, 0, 50, 25}, Vec4(0));
    EXPECT_EQ(part->uvMin(), Vec2(0.5f, 0));
    EXPECT_EQ(part->uvMax(), Vec2(1, 0.25f));
    // Nonsense rectangles and borders are limited to the texture.
    auto odd = Sprite::Create(std::make_shared<Texture>(10, 10), Rect{5, 5, 50, 50}, Vec4(40));
    EXPECT_EQ(odd->rect.width, 5);
    EXPECT_LE(odd->border.x + odd->border.z, 5.0f + 1e-4f);
}

TEST_F(ImageTest, SpritesLoadFromPngsUnderAssetsAndCodeDrawnOnesAreRegistered) {
    ui::Setup();
    EXPECT_TRUE(Resources::Load<Sprite>("Engine/UI/Button"));
    EXPECT_TRUE(Resources::Load<Sprite>("Engine/UI/Button")->hasBorder());
    // A picture file under assets/ becomes a sprite of its size.
    const auto dir =
        std::filesystem::temp_directory_path() / ("ui_assets_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "UI");
    std::vector<uint8_t> px(8 * 4 * 4, 200);
    ASSERT_TRUE(stbi_write_png((dir / "UI" / "coin.png").c_str(), 8, 4, 4, px.data(), 8 * 4));
    Resources::Setup({dir});
    auto coin = Resources::Load<Sprite>("UI/coin");
    Resources::Setup({});
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->texture->width(), 8);
    EXPECT_EQ(coin->nativeSize(), Vec2(8, 4));
    Log::SetStderr(false);
    EXPECT_FALSE(Resources::Load<Sprite>("UI/no_such_picture"));
    EXPECT_FALSE(Resources::Load<Sprite>("../etc/passwd"));
    Log::SetStderr(true);
    // Button sprites: transparent rounded corners, the darker edge along the bottom.
    auto button = MakeButtonSprite();
    const Texture& t = *button->texture;
    auto alpha = [&](int x, int y) {
        return t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4 + 3];
    };
    auto red = [&](int x, int y) {
        return t.pixels()[(size_t(y) * size_t(t.width()) + size_t(x)) * 4];
    };
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(t.width() / 2, t.height() / 2), 255);
    EXPECT_LT(red(t.width() / 2, t.height() - 3), red(t.width() / 2, t.height() / 2));
}

}  // namespace
}  // namespace engine::test
