// Paint reaches the screen: the renderer uploads the canvas again after a stroke (offscreen EGL).
#include <gtest/gtest.h>

#include "engine/render/render.h"
#include "tests/engine/paint/paint_fixture.h"

namespace engine::test {
namespace {

TEST(PaintRenderTest, StrokeShowsOnTheRenderedMesh) {
    Log::SetStderr(false);
    const int W = 64, H = 64;
    Scene scene;
    auto renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
    if (!renderer)
        GTEST_SKIP() << "offscreen EGL cannot start here: " << Renderer::LastErrorMessage();
    GameObject* camObj = GameObject::Create("Camera");
    camObj->transform()->SetPosition({0, 0, -1.2f});
    camObj->AddComponent<Camera>();
    GameObject* quad = GameObject::Create("Quad", nullptr, false);
    quad->AddComponent<MeshRenderer>(UnitQuad(),
                                     std::make_shared<Material>(Vec4(1), ShaderKind::Unlit));
    auto* paintable = quad->AddComponent<PaintableTexture>();
    // Set while the object is still inactive, because the canvas is created at this size when it
    // wakes.
    paintable->width = paintable->height = 32;
    quad->SetActive(true);

    // Every call renders a new frame before reading, so a change of the canvas has to be uploaded
    // to be seen. The middle pixel starts at byte (32 * 64 + 32) * 4 = 8320.
    auto centre = [&] {
        renderer->RenderFrame(&scene);
        auto px = renderer->ReadPixels();
        size_t i = (size_t(H / 2) * W + W / 2) * 4;
        return std::array<int, 3>{px[i], px[i + 1], px[i + 2]};
    };
    // This call also renders the first frame, which must happen before the checks below: the
    // pixels are let go only once the GPU has them.
    EXPECT_GT(centre()[1], 240) << "blank white first";
    // A canvas nobody has painted holds no pixels once the GPU has it, nor does its blank; a
    // clear of it changes nothing.
    EXPECT_FALSE(paintable->texture()->holdsPixels());
    EXPECT_FALSE(paintable->canvas()->blank().holdsPixels());
    paintable->Clear();
    // A clear with nothing to wipe records no state, unlike the clear after paint further down.
    EXPECT_EQ(paintable->canvas()->undoStateCount(), 0u);
    EXPECT_GT(centre()[1], 240);
    paintable->canvas()->Dab({{0, 0, 1, 1}, 0.2f, 1, false}, {0, 0, 0});
    auto painted = centre();
    EXPECT_LT(painted[0], 15);
    EXPECT_LT(painted[1], 15);
    EXPECT_GT(painted[2], 240);
    EXPECT_TRUE(paintable->texture()->holdsPixels()) << "painted pixels are the canvas's own";
    // Empties the history too, so the two states counted at the end come only from the red dab and
    // the clear after it.
    paintable->UndoAll();
    EXPECT_GT(centre()[1], 240);
    paintable->canvas()->Dab({{1, 0, 0, 1}, 0.2f, 1, false}, {0, 0, 0});
    paintable->Clear();
    EXPECT_GT(centre()[1], 240) << "a clear after paint wipes it";
    EXPECT_EQ(paintable->canvas()->undoStateCount(), 2u) << "the dab and the clear";
    scene.Clear();
    renderer.reset();
    Log::SetStderr(true);
}

}  // namespace
}  // namespace engine::test
