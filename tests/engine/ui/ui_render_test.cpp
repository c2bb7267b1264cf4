// Pixel tests: the interface drawn by the real renderer, offscreen (EGL, Mesa llvmpipe).
#include "engine/render/render.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine::test {
namespace {

// Channels run from 0 to 255; the alpha byte of the read-back is dropped.
struct Rgb {
    int r, g, b;
};

// Puts a real renderer and a camera behind the UiTest fixture. The base constructor sets the
// screen to 1080 x 1920, and the first Frame() brings it to W x H. A worldRect() read before that
// frame is therefore in reference units and one read after it is in pixels, which is why the tests
// take their pixel rectangles only after drawing.
class UiRenderTest : public UiTest {
protected:
    // A quarter of the reference: one pixel is four canvas units.
    static constexpr int W = 270, H = 480;

    // A skip or a fatal failure here keeps the test body from running, but gtest still calls
    // TearDown, which then runs with a null renderer and turns stderr logging back on.
    void SetUp() override {
        Log::SetStderr(false);
        renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
        if (!renderer) {
            const RenderError e = Renderer::LastError();
            // Only a machine without video or a context skips the test; another error means the
            // renderer itself failed, so it counts as a failure.
            if (e == RenderError::NoVideo || e == RenderError::NoContext)
                GTEST_SKIP() << "offscreen EGL cannot start here: " << Renderer::LastErrorMessage();
            FAIL() << Renderer::LastErrorMessage();
        }
        ui::AttachToRenderer();
        GameObject* cam = GameObject::Create("Camera");
        cam->transform()->SetPosition({0, 0, -5});
        camera = cam->AddComponent<Camera>();
        // Pure blue is what the tests expect wherever the interface leaves a pixel uncovered, and
        // white text is told from it by red and green alone.
        camera->backgroundColor = {0, 0, 1, 1};
    }
    // The interface is detached and the scene emptied while the renderer still exists; the
    // renderer goes last.
    void TearDown() override {
        ui::DetachFromRenderer();
        scene.Clear();
        renderer.reset();
        Log::SetStderr(true);
    }

    // Runs one scene frame before drawing, so changes a test has just made are in the picture. The
    // result has four bytes per pixel, top row first.
    std::vector<uint8_t> Frame() {
        Step();
        renderer->RenderFrame(&scene);
        return renderer->ReadPixels();
    }
    /// Pixel (x, y) from the bottom-left.
    static Rgb At(const std::vector<uint8_t>& px, int x, int y) {
        // The rows are stored from the top, so y is flipped: (0, 0) is in row 479 and starts at
        // byte 479 * 270 * 4 = 517320. Nothing checks the range, so x must stay below W and y
        // below H.
        const size_t i = (size_t(H - 1 - y) * size_t(W) + size_t(x)) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
    /// The pixel at a canvas point (reference units).
    static Rgb AtUnits(const std::vector<uint8_t>& px, Vec2 units) {
        // Four units make a pixel and the fraction is cut off: (450, 750) reads pixel (112, 187).
        return At(px, int(units.x / 4), int(units.y / 4));
    }
    static ::testing::AssertionResult Is(Rgb c, int r, int g, int b, int tol = 8) {
        if (std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "pixel (" << c.r << ", " << c.g << ", " << c.b << "), expected (" << r << ", "
               << g << ", " << b << ")";
    }
    /// Bright pixels inside and outside a pixel rectangle.
    static std::pair<int, int> BrightInOut(const std::vector<uint8_t>& px, const Rect& r) {
        int in = 0, out = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Rgb c = At(px, x, y);
                // White text over blue has red + green = 510 times its coverage, so edge pixels
                // less than about 59% covered are not counted on either side. The others are
                // judged by their centre, hence the added half pixel.
                if (c.r + c.g < 300) continue;  // blue background or dark
                (r.Contains({float(x) + 0.5f, float(y) + 0.5f}) ? in : out)++;
            }
        return {in, out};
    }

    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

TEST_F(UiRenderTest, CanvasTakesTheDrawableSize) {
    Frame();
    // 270 / 1080 = 0.25, while the size in canvas units stays at the reference.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.25f);
    EXPECT_EQ(canvas->size(), Vec2(1080, 1920));
}

TEST_F(UiRenderTest, ImageShowsItsColourInItsRectangleAndLaterSiblingsCoverIt) {
    // Red spans 100..500 by 400..800 and green 300..700 by 600..1000, so they share 300..500 by
    // 600..800, where the point (450, 750) lies.
    Box("Red", {300, 600}, {400, 400}, nullptr, {1, 0, 0, 1});
    Box("Green", {500, 800}, {400, 400}, nullptr, {0, 1, 0, 1});
    Image* half = Box("Half", {800, 1500}, {200, 200}, nullptr, {1, 1, 1, 0.5f});
    const auto px = Frame();
    EXPECT_TRUE(Is(AtUnits(px, {200, 500}), 255, 0, 0));
    EXPECT_TRUE(Is(AtUnits(px, {450, 750}), 0, 255, 0));  // the overlap shows the later sibling
    EXPECT_TRUE(Is(AtUnits(px, {650, 950}), 0, 255, 0));
    EXPECT_TRUE(Is(AtUnits(px, {60, 300}), 0, 0, 255));  // outside both: the 3D camera's clear
    EXPECT_TRUE(
        Is(AtUnits(px, {800, 1500}), 128, 128, 255, 4));  // half-transparent white over blue
    half->gameObject()->SetActive(false);
    EXPECT_TRUE(Is(AtUnits(Frame(), {800, 1500}), 0, 0, 255));
}

TEST_F(UiRenderTest, TextPutsGlyphPixelsInsideItsRectangleInEveryScript) {
    const char* texts[] = {"Shoot", "Цель", "目标"};
    for (int i = 0; i < 3; ++i) {
        // Each script starts from an empty scene, so the fixture's canvas is gone and has to be
        // made again before text can be put on it.
        scene.Clear();
        canvas = ui::CreateCanvas("Canvas");
        Text* t = ui::CreateText("T", canvas->transform(), texts[i], {600, 200}, 120, {1, 1, 1, 1});
        const auto px = Frame();
        Rect r = t->rectTransform()->worldRect();
        // In pixels the rectangle is 150 x 50; one pixel more on each side leaves room for the
        // text's padding and snapping.
        r = {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
        const auto [in, out] = BrightInOut(px, r);
        EXPECT_GT(in, 60) << texts[i];
        EXPECT_EQ(out, 0) << texts[i];
    }
}

TEST_F(UiRenderTest, TextLetsItsPixelsGoOnceDrawnAndAChangeShowsTheNewText) {
    Text* t = ui::CreateText("T", canvas->transform(), "12", {600, 200}, 120, {1, 1, 1, 1});
    const auto first = Frame();
    Rect r = t->rectTransform()->worldRect();
    r = {r.x - 1, r.y - 1, r.width + 2, r.height + 2};
    EXPECT_GT(BrightInOut(first, r).first, 60);
    const std::shared_ptr<Texture> tex = t->renderedTexture();
    ASSERT_TRUE(tex);
    // Asked before pixels() is called, because that call reads the text back from the GPU.
    EXPECT_FALSE(tex->holdsPixels()) << "the GPU holds the text: its CPU copy is let go";
    // Read back, it is the text as drawn at once.
    const TextLayout layout = t->ComputeLayout(canvas->scaleFactor());
    EXPECT_TRUE(tex->pixels() == RasteriseText(layout)->pixels());

    // Same width, other digits: the same texture shows the new text.
    t->text = "11";
    const auto second = Frame();
    EXPECT_EQ(t->renderedTexture(), tex);
    EXPECT_FALSE(tex->holdsPixels());
    // Compares whole frames: a texture updated only on the CPU side would leave the picture on
    // screen unchanged.
    EXPECT_NE(first, second);
    EXPECT_TRUE(tex->pixels() == RasteriseText(t->ComputeLayout(canvas->scaleFactor()))->pixels());
}

TEST_F(UiRenderTest, SlicedButtonKeepsRoundCornersAndMasksClip) {
    Button* b = ui::CreateButton("Play", canvas->transform(), "", {600, 200}, {1, 0.5f, 0, 1});
    Image* view = Box("View", {540, 300}, {400, 100}, nullptr, {0, 0, 0, 0});
    view->gameObject()->AddComponent<RectMask>();
    // The child spans 40..1040 by 150..450 but its masked parent only 340..740 by 250..350. The
    // points (800, 300) and (540, 380) tested below are inside the child and outside the mask, one
    // past each axis.
    Box("Wide", {540, 300}, {1000, 300}, view->transform(), {1, 1, 0, 1});
    const auto px = Frame();
    const Rect r =
        b->rectTransform()->worldRect();  // pixels, now that the canvas has the frame's size
    EXPECT_TRUE(Is(At(px, int(r.center().x), int(r.center().y)), 255, 128, 0));
    EXPECT_TRUE(Is(At(px, int(r.x), int(r.y + r.height - 1)), 0, 0, 255));  // rounded away
    EXPECT_TRUE(Is(At(px, int(r.x) + 1, int(r.center().y)), 255, 128, 0));  // straight side
    EXPECT_TRUE(Is(AtUnits(px, {540, 300}), 255, 255, 0));
    EXPECT_TRUE(Is(AtUnits(px, {800, 300}), 0, 0, 255));  // the child runs on but is clipped
    EXPECT_TRUE(Is(AtUnits(px, {540, 380}), 0, 0, 255));
}

// Leaving out the clear tiles of a picture changes no pixel beyond rounding.
TEST_F(UiRenderTest, APictureWithoutItsClearTilesLooksTheSame) {
    constexpr int N = 96;
    auto tex = std::make_shared<Texture>(N, N);
    std::vector<uint8_t>& px = tex->mutablePixels();
    for (int i = 0; i < N; ++i)
        for (int k = 0; k < N; ++k) {
            // The ring keeps texels whose squared distance from (48, 48) is within 60 of 900, a
            // band about two texels wide at radius 30.
            const int d = std::abs(i - k), ring = std::abs((i - 48) * (i - 48) + (k - 48) * (k - 48) - 900);
            uint8_t* p = &px[(size_t(i) * N + size_t(k)) * 4];
            p[0] = uint8_t(i * 2), p[1] = uint8_t(k * 2), p[2] = 40;
            p[3] = d < 2 ? 255 : ring < 60 ? 120 : 0;  // a diagonal line and a soft ring
        }
    // Comes after the last write through px, so that the texture is taken up with its finished
    // pixels.
    tex->MarkDirty();
    // A striped backdrop, so that what is blended over it shows.
    for (int i = 0; i < 8; ++i)
        ui::CreateImage("Stripe", canvas->transform(), {1080, 120}, {float(i % 2), 0.5f, 0, 1})
            ->rectTransform()->SetAnchoredPosition({0, float(i) * 240 - 840});
    Image* img = ui::CreateImage("Reticle", canvas->transform(), {1000, 1000}, {1, 1, 1, 1},
                                 Sprite::Create(tex));
    img->type = ImageType::Simple;
    // The fractions put the picture off the pixel grid, where seams between tiles would show most
    // easily.
    img->rectTransform()->SetAnchoredPosition({13.3f, -7.1f});
    const auto whole = Frame();
    img->skipClearTiles = true;
    const auto part = Frame();
    ASSERT_EQ(whole.size(), part.size());
    // differ counts channel bytes, not pixels, out of 270 * 480 * 4 = 518400.
    int differ = 0, worst = 0, shown = 0;
    for (size_t i = 0; i < whole.size(); ++i) {
        const int d = std::abs(int(whole[i]) - int(part[i]));
        differ += d != 0;
        worst = std::max(worst, d);
    }
    // Stripes have blue 0 and the gaps 255, so a blue of 40 marks the opaque diagonal. Without
    // this count two frames that both lack the picture would pass as equal.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) shown += At(whole, x, y).b == 40;  // the picture's own blue
    EXPECT_GT(shown, 200);
    EXPECT_LE(worst, 1);
    EXPECT_LT(differ, 40);
}

TEST_F(UiRenderTest, RawImageShowsARenderTexture) {
    auto target = std::make_shared<RenderTexture>(64, 64);
    GameObject* camObj = GameObject::Create("Scope camera");
    camObj->transform()->SetPosition({0, 0, -5});
    Camera* scope = camObj->AddComponent<Camera>();
    scope->targetTexture = target;
    // Nothing stands in front of this camera, so its magenta clear fills the texture and is what
    // the raw image must show.
    scope->backgroundColor = {1, 0, 1, 1};
    scope->depth = -1;
    GameObject* raw = GameObject::CreateUI("Scope", canvas->transform());
    raw->rectTransform()->SetSizeDelta({400, 400});
    raw->AddComponent<RawImage>(target->colorTexture());
    const auto px = Frame();
    EXPECT_TRUE(Is(AtUnits(px, {540, 960}), 255, 0, 255));
    EXPECT_TRUE(Is(AtUnits(px, {100, 100}), 0, 0, 255));
}

}  // namespace
}  // namespace engine::test
