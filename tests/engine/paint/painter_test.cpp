// The painting components in a scene, headless: pointer drags through a camera become strokes.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/ui/ui.h"
#include "tests/engine/paint/paint_fixture.h"

namespace engine::test {
namespace {

constexpr int W = 200, H = 200, T = 64;
const Rgba8 kWhite{255, 255, 255, 255};

// Puts a camera 5 m in front of the unit quad and a painter with its brush on a third object.
// Tests inject pointer events in screen pixels and run frames, and the painter turns them into
// strokes on the quad's canvas.
class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Input::Reset();
        // No application loop drives the input here, so the scene does it at the start of each
        // frame. That is why Drag injects an event first and runs the frame afterwards.
        scene.AddSystem(FramePhase::FrameStart, [] { Input::BeginFrame(); });
        Camera::SetScreenSize(W, H);
        GameObject* camObj = GameObject::Create("Camera");
        camObj->transform()->SetPosition({0, 0, -5});
        cam = camObj->AddComponent<Camera>();

        // Build inactive so the canvas size is set before it wakes.
        GameObject* quad = GameObject::Create("Quad", nullptr, false);
        auto material = std::make_shared<Material>();
        renderer = quad->AddComponent<MeshRenderer>(UnitQuad(), material);
        paintable = quad->AddComponent<PaintableTexture>();
        paintable->width = paintable->height = T;
        quad->SetActive(true);

        GameObject* brushObj = GameObject::Create("Brush");
        painter = brushObj->AddComponent<ScreenInputPainter>();
        painter->SetCamera(cam);
        // The brush sits on the painter's own object, and the eraser test adds its second brush
        // there too.
        brush = brushObj->AddComponent<SphereBrush>(PaintBrush{{0, 0, 1, 1}, 0.05f, 1, false});
    }
    void TearDown() override {
        scene.Clear();
        Input::Reset();
    }
    // Projects a point of the plane z = 0, so tests can aim in metres instead of pixels.
    Vec2 ScreenOf(float x, float y) { return Vec2(cam->WorldToScreenPoint({x, y, 0})); }
    // Reads by the quad's own coordinates, which differ from world space once the quad has been
    // moved.
    Rgba8 At(float x, float y) {
        int tx, ty;
        QuadTexel(x, y, T, T, tx, ty);
        return TexelAt(*paintable->texture(), tx, ty);
    }
    // Takes one frame for the press, one for each step and one for the release. Going from -0.3 to
    // 0.3 in 3 steps stops at -0.1, 0.1 and 0.3. Equal ends make a tap. `steps` must be at least 1
    // for the pointer to move, and z is ignored.
    void Drag(Vec3 from, Vec3 to, int steps) {
        Input::InjectPointerDown(ScreenOf(from.x, from.y));
        scene.RunFrame(1 / 60.0f);
        for (int i = 1; i <= steps; ++i) {
            Vec3 p = glm::mix(from, to, float(i) / float(steps));
            Input::InjectPointerMove(ScreenOf(p.x, p.y));
            scene.RunFrame(1 / 60.0f);
        }
        Input::InjectPointerUp(ScreenOf(to.x, to.y));
        scene.RunFrame(1 / 60.0f);
    }

    Scene scene;
    Camera* cam = nullptr;
    MeshRenderer* renderer = nullptr;
    PaintableTexture* paintable = nullptr;
    ScreenInputPainter* painter = nullptr;
    SphereBrush* brush = nullptr;
};

TEST_F(PainterTest, CanvasBecomesTheRenderersOwnTexture) {
    ASSERT_NE(paintable->texture(), nullptr);
    // Compares pointers, since strokes reach the screen only if the material shows the canvas's
    // own texture and not a copy.
    EXPECT_EQ(renderer->material()->mainTexture, paintable->texture());
    EXPECT_EQ(paintable->texture()->width(), T);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(PaintableTexture::All().size(), 1u);
}

TEST_F(PainterTest, DragPaintsAContinuousLineAsOneUndoState) {
    Drag({-0.3f, 0, 0}, {0.3f, 0, 0}, 3);  // big jumps between frames
    // The pointer moves 0.2 m a frame and a dab is only 0.1 m wide, so separate dabs would leave
    // white gaps that this walk in steps of 0.02 finds.
    for (float x = -0.3f; x <= 0.3f; x += 0.02f) EXPECT_NE(At(x, 0), kWhite) << x;
    EXPECT_EQ(At(0, 0.2f), kWhite);
    EXPECT_EQ(At(0, -0.2f), kWhite);
    EXPECT_EQ(paintable->canvas()->undoStateCount(), 1u);

    brush->SetColor({0, 1, 0, 1});
    Drag({0, 0.3f, 0}, {0, 0.25f, 0}, 2);
    EXPECT_EQ(At(0, 0.28f), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(paintable->canvas()->undoStateCount(), 2u);

    PaintableTexture::UndoAllOnAll();
    EXPECT_EQ(paintable->texture()->pixels(), paintable->canvas()->blank().pixels());
}

TEST_F(PainterTest, PressOffTheMeshPaintsNothingAndClearAllWipesEverything) {
    Drag({2, 2, 0}, {1.5f, 2, 0}, 2);
    // A press that misses must not leave an empty state behind.
    EXPECT_EQ(paintable->canvas()->undoStateCount(), 0u);

    Drag({0, 0, 0}, {0, 0, 0}, 1);  // a tap leaves a dot
    EXPECT_NE(At(0, 0), kWhite);
    PaintableTexture::ClearAll();
    // Has to follow ClearAll, because clearing paint is itself recorded as a state.
    PaintableTexture::ClearAllUndoStates();
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(paintable->canvas()->undoStateCount(), 0u);
}

TEST_F(PainterTest, OnlyWhatTheCameraSeesIsPainted) {
    paintable->gameObject()->SetLayer(5);
    // Takes only layer 5, the quad's, out of what the camera sees.
    cam->cullingMask = ~(1u << 5);
    Drag({0, 0, 0}, {0.1f, 0, 0}, 2);
    EXPECT_EQ(At(0, 0), kWhite);

    cam->cullingMask = ~0u;
    paintable->gameObject()->transform()->SetPosition({0.5f, 0, 0});  // follows its object
    Drag({0.5f, 0, 0}, {0.5f, 0, 0}, 1);
    // The quad's centre now stands at world x = 0.5, where the tap went, so the paint is found at
    // the quad's own (0, 0).
    EXPECT_NE(At(0, 0), kWhite);
}

TEST_F(PainterTest, EraserBrushRestoresTheBlank) {
    Drag({-0.2f, 0, 0}, {0.2f, 0, 0}, 4);
    // Otherwise both brushes on the object would act on the next tap, and the blue one could paint
    // where the eraser wipes.
    brush->SetEnabled(false);
    painter->gameObject()->AddComponent<SphereBrush>(PaintBrush{{0, 0, 0, 1}, 0.2f, 1, true});
    Drag({0, 0, 0}, {0, 0, 0}, 1);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(0.1f, 0), kWhite);
    // The line ends at -0.2 and its round tip reaches -0.25, while the eraser only reaches -0.2,
    // so -0.23 keeps its paint.
    EXPECT_NE(At(-0.23f, 0.0f), kWhite) << "outside the eraser the paint stays";
}

TEST_F(PainterTest, PressesOnTheUserInterfaceStartNoStroke) {
    Canvas::SetScreenSize(W, H);
    Canvas* canvas = ui::CreateCanvas("Canvas");
    ui::CreateImage("Palette", canvas->transform(), {200, 200}, {1, 1, 1, 1});  // the middle
    Drag({0, 0, 0}, {0.2f, 0, 0}, 2);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(0.2f, 0), kWhite);

    // The image still covers the middle, so only this switch lets the same press through.
    painter->ignorePressesOverUi = false;
    Drag({0, 0, 0}, {0, 0, 0}, 1);
    EXPECT_NE(At(0, 0), kWhite);
    // This size is static and outlives the scene, so it is set again for the tests that follow.
    Canvas::SetScreenSize(1080, 1920);
}

TEST_F(PainterTest, DestroyedPaintablesLeaveTheRegistry) {
    // After the next frame `paintable` points to a destroyed component, so the test goes on to use
    // only the static registry and the camera.
    Destroy(paintable->gameObject());
    scene.RunFrame(1 / 60.0f);
    EXPECT_TRUE(PaintableTexture::All().empty());
    Drag({0, 0, 0}, {0.1f, 0, 0}, 2);  // nothing left to paint: no harm
}

}  // namespace
}  // namespace engine::test
