// The renderer through its public API: real pixels from the offscreen GLES context, and the
// headless renderer's behaviour.
#include "engine/render/renderer.h"

#include <filesystem>

#include "tests/engine/render/render_fixture.h"
#include "tests/fixtures/log_capture.h"

namespace engine::test {
namespace {

std::shared_ptr<Texture> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, a});
    return Texture::FromPixels(w, h, std::move(px));
}

void Quad(UiDrawList& list, float x0, float y0, float x1, float y1, uint32_t rgba,
          const std::shared_ptr<Texture>& tex = nullptr) {
    Vec2 c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    list.AddQuad(tex, c, {0, 0}, {1, 1}, rgba);
}

// ---- Camera drawing ----

TEST_F(OffscreenTest, UnlitBoxShowsItsColourAtTheCentreOverTheBackground) {
    camera->backgroundColor = {0, 0, 1, 1};
    AddMesh(meshes::Box(), {1, 0, 0, 1});
    auto px = Frame();
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2), 255, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 2, 2), 0, 0, 255));
    EXPECT_TRUE(ColourIs(At(px, W - 3, H - 3), 0, 0, 255));
}

TEST_F(OffscreenTest, NarrowerFieldOfViewMakesAnObjectCoverMoreOfTheScreen) {
    AddMesh(meshes::Box(), {1, 1, 1, 1});
    camera->fieldOfView = 60;
    int wide = Count(Frame(), 255, 255, 255);
    camera->fieldOfView = 30;
    int narrow = Count(Frame(), 255, 255, 255);
    EXPECT_GT(wide, 50);
    // Coverage grows with (tan 30° / tan 15°)² ≈ 4.6.
    EXPECT_GT(narrow, wide * 3);
}

TEST_F(OffscreenTest, DepthOnlyCameraDrawsOverTheCameraBeforeIt) {
    camera->backgroundColor = {0, 0, 1, 1};
    camera->cullingMask = 1u << 0;
    AddMesh(meshes::Box({2, 2, 2}), {1, 0, 0, 1}, {0, 0, 0}, ShaderKind::Unlit, 0);
    // Behind the red box, so only a cleared depth buffer lets it show.
    AddMesh(meshes::Box({0.5f, 0.5f, 0.5f}), {0, 1, 0, 1}, {0, 0, 3}, ShaderKind::Unlit, 8);
    GameObject* top = GameObject::Create("Overlay camera");
    top->transform()->SetPosition({0, 0, -5});
    Camera* over = top->AddComponent<Camera>();
    over->clearFlags = CameraClearFlags::Depth;
    over->cullingMask = 1u << 8;
    over->depth = 1;
    auto px = Frame();
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2), 0, 255, 0));       // the later camera's object
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2 + 20), 255, 0, 0));  // the earlier camera's object
    EXPECT_TRUE(ColourIs(At(px, 2, 2), 0, 0, 255));               // the earlier camera's clear

    // Depth order decides, not creation order: drawn first, the depth-only camera is covered.
    over->depth = -1;
    px = Frame();
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2), 255, 0, 0));
}

TEST_F(OffscreenTest, CullingMaskAndViewportRectLimitWhatACameraDraws) {
    camera->backgroundColor = {0, 0, 1, 1};
    camera->cullingMask = ~(1u << 5);
    AddMesh(meshes::Box(), {1, 0, 0, 1}, {0, 0, 0}, ShaderKind::Unlit, 5);
    auto px = Frame();
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2), 0, 0, 255));

    camera->cullingMask = 0xFFFFFFFFu;
    camera->rect = {0.5f, 0, 0.5f, 1};  // right half only
    px = Frame();
    EXPECT_TRUE(ColourIs(At(px, W * 3 / 4, H / 2), 255, 0, 0));  // centre of its viewport
    EXPECT_TRUE(ColourIs(At(px, W / 4, H / 2), 0, 0, 0));        // untouched frame clear
}

// A camera told that only part of its view shows (a scope's lens) draws the same picture
// there, leaves the rest as cleared and culls what lies wholly outside, skinned bodies too.
TEST_F(OffscreenTest, VisibleRectKeepsThePictureInsideAndDropsWhatIsOutside) {
    camera->backgroundColor = {0, 0, 1, 1};
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 3;
    RenderSettings::fogEndDistance = 9;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({30, 20, 0});
    auto lit = std::make_shared<Material>(Vec4(0.9f, 0.6f, 0.3f, 1));
    lit->flatShading = true;
    // A large sphere across the middle, a small box in the lower left corner and a skinned
    // box in the upper right one.
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<MeshRenderer>(meshes::Sphere(1.4f, 24, 16), lit);
    AddMesh(meshes::Box({0.4f, 0.4f, 0.4f}), {1, 0, 0, 1}, {-1.3f, -2.6f, 0});
    Transform* bone = GameObject::Create("bone")->transform();
    auto boxMesh = meshes::Box({0.4f, 0.4f, 0.4f});
    boxMesh->boneWeights.assign(boxMesh->positions.size(), BoneWeight{});
    GameObject::Create("body")
        ->AddComponent<SkinnedMeshRenderer>(
            boxMesh, std::make_shared<Material>(Vec4(0, 1, 0, 1), ShaderKind::Unlit))
        ->SetBonesAtCurrentPose({bone});
    bone->SetPosition({1.3f, 2.6f, 0});
    const Vec3 red = camera->WorldToScreenPoint({-1.3f, -2.6f, -0.2f});
    const Vec3 green = camera->WorldToScreenPoint({1.3f, 2.6f, -0.2f});

    const auto whole = Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
    // Both corners' objects show (through the fog).
    ASSERT_GT(At(whole, int(red.x), int(red.y)).r, 150);
    ASSERT_GT(At(whole, int(green.x), int(green.y)).g, 150);

    const Rect shown{20.4f, 50.6f, 55, 60};  // partial pixels count as shown
    camera->visibleRect = shown;
    const auto part = Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);  // the corners' objects are culled
    int inside = 0, differ = 0, outside = 0, notClear = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool in = x >= 20 && x < 76 && y >= 50 && y < 111;
            const Rgba a = At(part, x, y), b = At(whole, x, y);
            if (in) {
                ++inside;
                differ += a.r != b.r || a.g != b.g || a.b != b.b;
            } else {
                ++outside;
                notClear += !Near(a, 0, 0, 255, 0);
            }
        }
    EXPECT_EQ(differ, 0) << "of " << inside << " pixels inside";
    EXPECT_EQ(notClear, 0) << "of " << outside << " pixels outside";

    // All of the view (or more) is as none; none of it draws nothing but the clear.
    camera->visibleRect = {-10, -10, W + 20, H + 20};
    EXPECT_EQ(Frame(), whole);
    camera->visibleRect = {W + 5.0f, 0, 10, 10};
    const auto none = Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0);
    EXPECT_EQ(Count(none, 0, 0, 255), W * H);
}

TEST_F(OffscreenTest, LitSurfaceFacingTheLightIsBrighterThanAmbientAloneAndFogTakesItsColour) {
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1};
    AddMesh(meshes::Box(), {1, 1, 1, 1}, {0, 0, 0}, ShaderKind::Lit);
    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = {1, 1, 1, 1};
    sun->transform()->SetRotation(math::LookRotation({0, 0, 1}));  // shines onto the -Z face
    int lit = At(Frame(), W / 2, H / 2).r;
    sun->transform()->SetRotation(math::LookRotation({0, 0, -1}));  // from behind
    int dark = At(Frame(), W / 2, H / 2).r;
    EXPECT_GT(lit, 240);
    EXPECT_NEAR(dark, 51, 4);

    // Flat shading takes the face's own normal, whatever the vertex normals say.
    sun->transform()->SetRotation(math::LookRotation({0, 0, 1}));
    MeshRenderer* box = MeshRenderer::All().front();
    for (Vec3& n : box->mesh()->normals) n = Vec3(0, 0, 1);  // all pointing away from the light
    box->mesh()->MarkDirty();
    EXPECT_NEAR(At(Frame(), W / 2, H / 2).r, 51, 4);
    box->sharedMaterial()->flatShading = true;
    EXPECT_GT(At(Frame(), W / 2, H / 2).r, 240);

    RenderSettings::fog = true;
    RenderSettings::fogColor = {0, 1, 0, 1};
    RenderSettings::fogStartDistance = 0.5f;
    RenderSettings::fogEndDistance = 1;
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
}

// A flat-shaded mesh that lies in one plane is lit once for the draw; it looks as when each
// pixel finds its face's normal, from either side of the plane.
TEST_F(OffscreenTest, AFlatShadedPlaneLooksTheSameLitOnceAsLitPerPixel) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 2;
    RenderSettings::fogEndDistance = 9;
    RenderSettings::ambientLight = {0.3f, 0.25f, 0.35f, 1};
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({40, 30, 0});
    auto material = std::make_shared<Material>(Vec4(0.8f, 0.6f, 0.4f, 1));
    material->flatShading = true;
    material->cullBackFaces = false;
    // A grid of panels in one sloping plane, and the same with one more small triangle off the
    // plane (far outside the view), which makes it no plane.
    auto panels = [](bool spoilt) {
        auto m = std::make_shared<Mesh>();
        for (int i = 0; i <= 4; ++i)
            for (int k = 0; k <= 4; ++k) m->positions.push_back({float(i) - 2, float(k) - 2, 0});
        for (int i = 0; i < 4; ++i)
            for (int k = 0; k < 4; ++k) {
                const uint32_t a = uint32_t(i * 5 + k);
                m->indices.insert(m->indices.end(), {a, a + 1, a + 6, a, a + 6, a + 5});
            }
        if (spoilt) {
            const uint32_t n = uint32_t(m->positions.size());
            m->positions.insert(m->positions.end(), {{90, 0, 0}, {90, 1, 0}, {90, 0, 1}});
            m->indices.insert(m->indices.end(), {n, n + 1, n + 2});
        }
        return m;
    };
    GameObject* go = GameObject::Create("Plane");
    go->transform()->SetEulerAngles({35, -20, 10});
    auto* r = go->AddComponent<MeshRenderer>(panels(false), material);
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side > 0 ? "front" : "back");
        go->transform()->SetPosition({0, 0, side > 0 ? 0.5f : -9.5f});
        camera->transform()->SetEulerAngles({0, side > 0 ? 0.0f : 180.0f, 0});
        r->SetMesh(panels(false));
        const auto once = Frame();
        r->SetMesh(panels(true));
        const auto perPixel = Frame();
        int covered = 0, differ = 0;
        for (size_t i = 0; i < once.size(); i += 4) {
            covered += perPixel[i] > 0;
            for (size_t c = 0; c < 3; ++c) differ += std::abs(once[i + c] - perPixel[i + c]) > 1;
        }
        EXPECT_GT(covered, W * H / 3);
        EXPECT_EQ(differ, 0);
    }
}

// A flat-shaded mesh whose vertices carry their faces' normals is lit per triangle; it looks as
// when each pixel finds its face's normal.
TEST_F(OffscreenTest, FlatPanelsLitPerTriangleLookAsLitPerPixel) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 3;
    RenderSettings::fogEndDistance = 9;
    RenderSettings::ambientLight = {0.3f, 0.25f, 0.35f, 1};
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({40, 30, 0});
    auto material = std::make_shared<Material>(Vec4(0.8f, 0.6f, 0.4f, 1));
    material->flatShading = true;
    GameObject* go = GameObject::Create("Block");
    go->transform()->SetEulerAngles({25, 40, 15});
    go->transform()->SetLocalScale({1.6f, 0.7f, 1.1f});
    auto panels = meshes::Box({1.5f, 1.5f, 1.5f});
    auto* r = go->AddComponent<MeshRenderer>(panels, material);
    const auto perTriangle = Frame();
    auto other = std::make_shared<Mesh>(*panels);
    // Normals that are no face's own: each pixel finds its face's normal.
    for (Vec3& n : other->normals) n = glm::normalize(n + Vec3(0.3f, 0.2f, 0.1f));
    r->SetMesh(other);
    const auto perPixel = Frame();
    int covered = 0, differ = 0;
    for (size_t i = 0; i < perPixel.size(); i += 4) {
        covered += perPixel[i] > 0;
        for (size_t c = 0; c < 3; ++c) differ += std::abs(perTriangle[i + c] - perPixel[i + c]) > 1;
    }
    EXPECT_GT(covered, W * H / 8);
    EXPECT_EQ(differ, 0);
}

TEST_F(OffscreenTest, BackFacesAreCulledUnlessTheMaterialTurnsItOff) {
    // A plane facing +Y tipped to face +Z: the camera at -Z sees its back.
    MeshRenderer* plane = AddMesh(meshes::Plane(2, 2), {1, 0, 0, 1});
    plane->transform()->SetEulerAngles({90, 0, 0});
    EXPECT_NEAR(plane->transform()->TransformDirection({0, 1, 0}).z, 1, 1e-4f);
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 0, 0));
    plane->sharedMaterial()->cullBackFaces = false;
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 255, 0, 0));
}

TEST_F(OffscreenTest, TransparentObjectsBlendOverOpaqueOnesBackToFront) {
    AddMesh(meshes::Box(), {1, 0, 0, 1}, {0, 0, 2});
    auto glass = std::make_shared<Material>(Vec4(0, 0, 1, 0.5f), ShaderKind::Unlit);
    glass->transparent = true;
    auto nearGlass = std::make_shared<Material>(Vec4(0, 1, 0, 0.5f), ShaderKind::Unlit);
    nearGlass->transparent = true;
    // Created near first: sorting, not creation order, must put the far pane first.
    GameObject::Create("near")
        ->AddComponent<MeshRenderer>(meshes::Box({1, 1, 0.1f}), nearGlass)
        ->transform()
        ->SetPosition({0, 0, -1});
    GameObject::Create("far")
        ->AddComponent<MeshRenderer>(meshes::Box({1, 1, 0.1f}), glass)
        ->transform()
        ->SetPosition({0, 0, 0});
    // red, then blue at half: (128, 0, 128); then green at half: (64, 128, 64).
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 64, 128, 64, 8));
}

TEST_F(OffscreenTest, TextureIsMultipliedWithColourAndReuploadedWhenChanged) {
    auto tex = Solid(4, 4, 255, 255, 0);
    auto mat = std::make_shared<Material>(Vec4(1, 0.5f, 1, 1), ShaderKind::Unlit);
    mat->mainTexture = tex;
    GameObject::Create("box")->AddComponent<MeshRenderer>(meshes::Box(), mat);
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 255, 128, 0));
    for (size_t i = 0; i < tex->mutablePixels().size(); i += 4) tex->mutablePixels()[i] = 0;
    tex->MarkDirty();
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 128, 0));
    // Changed every frame while the frame before is still being drawn: each shows its own.
    for (int frame = 0; frame < 5; ++frame) {
        const uint8_t red = frame % 2 ? 255 : uint8_t(40 * frame);
        for (size_t i = 0; i < tex->mutablePixels().size(); i += 4) tex->mutablePixels()[i] = red;
        tex->MarkDirty();
        EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), red, 128, 0)) << "frame " << frame;
        renderer->Present();
    }
}

TEST_F(OffscreenTest, AssetsOutliveTheirRendererAndDrawAgainUnderTheNextOne) {
    auto mat = std::make_shared<Material>(Vec4(1, 1, 1, 1), ShaderKind::Unlit);
    mat->mainTexture = Solid(2, 2, 0, 255, 0);
    GameObject::Create("box")->AddComponent<MeshRenderer>(meshes::Box(), mat);
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
    renderer.reset();  // the GL context goes; meshes and textures stay
    EXPECT_EQ(mat->mainTexture->gpuName, 0u);
    renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
    ASSERT_TRUE(renderer) << Renderer::LastErrorMessage();
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
    // Textures and meshes freed while a renderer lives give their GPU objects back.
    mat->mainTexture = Solid(2, 2, 0, 0, 255);
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 0, 255));
}

// A source of solid pixels that counts its reads (and can be made to fail).
class CountingSource : public TexturePixelSource {
public:
    CountingSource(int w, int h, std::array<uint8_t, 4> rgba) : w_(w), h_(h), rgba_(rgba) {}
    bool Read(std::vector<uint8_t>& px) const override {
        ++reads;
        if (fail) return false;
        px.clear();
        for (int i = 0; i < w_ * h_; ++i) px.insert(px.end(), rgba_.begin(), rgba_.end());
        return true;
    }
    mutable int reads = 0;
    bool fail = false;

private:
    int w_, h_;
    std::array<uint8_t, 4> rgba_;
};

TEST_F(OffscreenTest, ATextureFromASourceLetsItsPixelsGoOnceUploadedAndReadsThemAgainWhenAsked) {
    auto source = std::make_shared<CountingSource>(4, 4, std::array<uint8_t, 4>{0, 255, 0, 255});
    auto tex = Texture::FromSource(4, 4, source);
    EXPECT_FALSE(tex->holdsPixels()) << "nothing is read before it is needed";
    EXPECT_EQ(source->reads, 0);
    auto mat = std::make_shared<Material>(Vec4(1), ShaderKind::Unlit);
    mat->mainTexture = tex;
    GameObject::Create("box")->AddComponent<MeshRenderer>(meshes::Box(), mat);
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
    EXPECT_EQ(source->reads, 1);
    EXPECT_FALSE(tex->holdsPixels()) << "the GPU holds the picture: the CPU copy is let go";
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0)) << "and it still draws";
    EXPECT_EQ(source->reads, 1) << "an unchanged texture is not read again";

    // Whoever needs the pixels gets them, read again from the source.
    ASSERT_EQ(tex->pixels().size(), size_t(4 * 4 * 4));
    EXPECT_EQ(tex->pixels()[1], 255);
    EXPECT_EQ(source->reads, 2);
    // Changed pixels are the texture's own from then on, kept after the upload.
    for (size_t i = 0; i < tex->mutablePixels().size(); i += 4) tex->mutablePixels()[i] = 255;
    tex->MarkDirty();
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 255, 255, 0));
    EXPECT_TRUE(tex->holdsPixels());
    EXPECT_FALSE(tex->rereadable());
    EXPECT_FALSE(tex->ReleasePixels());

    // Under a new renderer a let-go picture is read again for its new upload.
    auto again = Texture::FromSource(4, 4, source);
    mat->mainTexture = again;
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
    renderer.reset();
    renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
    ASSERT_TRUE(renderer) << Renderer::LastErrorMessage();
    const int before = source->reads;
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
    EXPECT_EQ(source->reads, before + 1);
    EXPECT_FALSE(again->holdsPixels());
}

TEST(TextureSourceTest, APictureItsSourceCannotGiveIsTransparentWithALogLine) {
    fixtures::LogCapture log;
    auto source = std::make_shared<CountingSource>(2, 3, std::array<uint8_t, 4>{9, 9, 9, 9});
    source->fail = true;
    auto tex = Texture::FromSource(2, 3, source);
    ASSERT_EQ(tex->pixels().size(), size_t(2 * 3 * 4));
    EXPECT_EQ(std::count(tex->pixels().begin(), tex->pixels().end(), 0), 2 * 3 * 4);
    EXPECT_TRUE(log.Contains("could not be read from its source"));
    // A copy shares the source, not the pixels it has not read.
    source->fail = false;
    tex->ReleasePixels();
    Texture copy(*tex);
    EXPECT_FALSE(copy.holdsPixels());
    EXPECT_EQ(copy.pixels()[0], 9);
}

TEST(TextureSourceTest, ARenderTexturesColourHoldsNoCpuPixelsButKeepsItsSize) {
    RenderTexture rt(640, 360);
    EXPECT_EQ(rt.colorTexture()->width(), 640);
    EXPECT_EQ(rt.colorTexture()->height(), 360);
    EXPECT_TRUE(rt.colorTexture()->pixels().empty());
    EXPECT_FALSE(rt.colorTexture()->holdsPixels());
}

TEST_F(OffscreenTest, RenderTextureReceivesTheCameraImageAndShowsUprightInTheInterface) {
    auto rt = std::make_shared<RenderTexture>(32, 32);
    camera->targetTexture = rt;
    camera->backgroundColor = {0, 0, 1, 1};
    AddMesh(meshes::Box(), {1, 0, 0, 1}, {0, 1, 0});       // in the upper half of its view
    Vec3 box = camera->WorldToScreenPoint({0, 1, -0.5f});  // in the texture's pixels
    EXPECT_NEAR(box.x, 16, 0.5f);
    EXPECT_GT(box.y, 20);
    renderer->RenderFrame(&scene);
    auto img = renderer->ReadPixels(*rt);
    ASSERT_EQ(img.size(), size_t(32 * 32 * 4));
    EXPECT_TRUE(ColourIs(PixelAt(img, 32, 32, 16, int(box.y)), 255, 0, 0));
    EXPECT_TRUE(ColourIs(PixelAt(img, 32, 32, 16, 6), 0, 0, 255));

    // Shown by the interface, the top of the camera's image is at the top of the quad.
    UiDrawList ui;
    Quad(ui, 0, 0, W, H, 0xFFFFFFFFu, rt->colorTexture());
    Renderer::SetUiDrawList(&ui);
    auto px = Frame();
    Renderer::SetUiDrawList(nullptr);
    EXPECT_TRUE(ColourIs(At(px, W / 2, int(box.y / 32 * H)), 255, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 5), 0, 0, 255));
}

class SkinnedTest : public OffscreenTest, public ::testing::WithParamInterface<bool> {};

// Rigid parts (every vertex on one bone) and blended weights take different shader paths.
INSTANTIATE_TEST_SUITE_P(Weights, SkinnedTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Blended" : "OneBone"; });

TEST_P(SkinnedTest, SkinnedMeshFollowsAMovedBone) {
    const bool blended = GetParam();
    GameObject* rig = GameObject::Create("rig");
    GameObject* boneA = GameObject::Create("bone A", rig->transform());
    GameObject* boneB = GameObject::Create("bone B", rig->transform());
    boneB->transform()->SetPosition({0, 0, 0});
    // Two boxes side by side: left half on bone A, right half on bone B.
    auto left = meshes::Box({0.6f, 0.6f, 0.6f});
    auto right = meshes::Box({0.6f, 0.6f, 0.6f});
    for (auto* m : {left.get(), right.get()})
        m->boneWeights.assign(m->positions.size(), BoneWeight{});
    for (auto& bw : right->boneWeights) bw.bone = {1, 0, 0, 0};
    if (blended)  // the same placement, split over two slots naming one bone
        for (auto& bw : right->boneWeights) bw = {{1, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
    auto body = meshes::Merge({{left, glm::translate(Mat4(1), Vec3(-1, 0, 0))},
                               {right, glm::translate(Mat4(1), Vec3(1, 0, 0))}});
    ASSERT_EQ(body->boneWeights.size(), body->positions.size());
    auto* skin = GameObject::Create("body", rig->transform())
                     ->AddComponent<SkinnedMeshRenderer>(
                         body, std::make_shared<Material>(Vec4(1, 1, 0, 1), ShaderKind::Unlit));
    skin->SetBonesAtCurrentPose({boneA->transform(), boneB->transform()});

    auto px = Frame();
    auto sx = [&](Vec3 p) { return camera->WorldToScreenPoint(p); };
    Vec3 a = sx({-1, 0, 0}), b = sx({1, 0, 0}), up = sx({1, 1.5f, 0});
    EXPECT_TRUE(ColourIs(At(px, int(a.x), int(a.y)), 255, 255, 0));
    EXPECT_TRUE(ColourIs(At(px, int(b.x), int(b.y)), 255, 255, 0));
    EXPECT_TRUE(ColourIs(At(px, int(up.x), int(up.y)), 0, 0, 0));

    boneB->transform()->SetPosition({0, 1.5f, 0});
    px = Frame();
    EXPECT_TRUE(ColourIs(At(px, int(a.x), int(a.y)), 255, 255, 0));    // bone A did not move
    EXPECT_TRUE(ColourIs(At(px, int(b.x), int(b.y)), 0, 0, 0));        // the right box left...
    EXPECT_TRUE(ColourIs(At(px, int(up.x), int(up.y)), 255, 255, 0));  // ...and went up with bone B
}

// Parts of one figure on one skeleton share its matrices; a part bound in another pose, or to
// other bones, does not: each draws as it would alone.
TEST_F(OffscreenTest, PartsOnOneSkeletonDrawAsEachWouldAlone) {
    Transform* rig = GameObject::Create("rig")->transform();
    Transform* arm = GameObject::Create("arm", rig)->transform();
    Transform* other = GameObject::Create("other")->transform();
    auto box = [](Vec3 at) {
        auto m = meshes::Box({0.5f, 0.5f, 0.5f});
        for (Vec3& p : m->positions) p += at;
        m->boneWeights.assign(m->positions.size(), BoneWeight{{1, 0, 0, 0}, {1, 0, 0, 0}});
        return m;
    };
    auto part = [&](const char* name, Vec3 at, Vec4 colour, std::vector<Ref<Transform>> bones,
                    std::vector<Mat4> binds) {
        auto* r = GameObject::Create(name, rig)->AddComponent<SkinnedMeshRenderer>(
            box(at), std::make_shared<Material>(colour, ShaderKind::Unlit));
        r->SetBones(std::move(bones), std::move(binds));
        return r;
    };
    const Mat4 bind = glm::inverse(arm->localToWorldMatrix());
    // Red and green on the rig's bones as bound; blue on the same bones in another bind pose
    // (it shows 1 m lower); yellow on other bones.
    std::vector<SkinnedMeshRenderer*> parts = {
        part("red", {-1.5f, 0, 0}, {1, 0, 0, 1}, {rig, arm}, {Mat4(1), bind}),
        part("green", {-0.5f, 0, 0}, {0, 1, 0, 1}, {rig, arm}, {Mat4(1), bind}),
        part("blue", {0.5f, 0, 0}, {0, 0, 1, 1}, {rig, arm},
             {Mat4(1), glm::translate(Mat4(1), Vec3(0, -1, 0)) * bind}),
        part("yellow", {1.5f, 0, 0}, {1, 1, 0, 1}, {rig, other}, {Mat4(1), Mat4(1)})};
    arm->SetPosition({0, 0.8f, 0});
    other->SetPosition({0, -0.8f, 0});
    const auto together = Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 4);
    auto at = [&](const std::vector<uint8_t>& px, Vec3 p) {
        const Vec3 s = camera->WorldToScreenPoint(p);
        return At(px, int(s.x), int(s.y));
    };
    EXPECT_TRUE(ColourIs(at(together, {-1.5f, 0.8f, -0.3f}), 255, 0, 0));
    EXPECT_TRUE(ColourIs(at(together, {-0.5f, 0.8f, -0.3f}), 0, 255, 0));
    EXPECT_TRUE(ColourIs(at(together, {0.5f, -0.2f, -0.3f}), 0, 0, 255));
    EXPECT_TRUE(ColourIs(at(together, {1.5f, -0.8f, -0.3f}), 255, 255, 0));
    // Alone, each part draws the same pixels.
    std::vector<uint8_t> alone(together.size(), 0);
    for (SkinnedMeshRenderer* shown : parts) {
        for (SkinnedMeshRenderer* p : parts) p->gameObject()->SetActive(p == shown);
        const auto px = Frame();
        for (size_t i = 0; i < px.size(); ++i) alone[i] = std::max(alone[i], px[i]);
    }
    EXPECT_EQ(alone, together);
}

// Bodies are posed on the CPU (and their hidden triangles left out) before GL sees them: a
// lit, fogged body drawn through a turned bone looks as the same mesh placed there directly.
TEST_F(OffscreenTest, SkinnedBodyLooksLikeTheSameMeshPlacedWhereItsBoneHoldsIt) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 3;
    RenderSettings::fogEndDistance = 8;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({30, 20, 0});
    Transform* bone = GameObject::Create("bone")->transform();
    auto mesh = meshes::Sphere(1.2f, 24, 16);
    mesh->boneWeights.assign(mesh->positions.size(), BoneWeight{});
    for (bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "smooth");
        auto material = std::make_shared<Material>(Vec4(0.9f, 0.5f, 0.2f, 1));
        material->flatShading = flat;
        bone->SetPosition({0, 0, 0});
        bone->SetEulerAngles({0, 0, 0});
        GameObject* body = GameObject::Create("body");
        body->AddComponent<SkinnedMeshRenderer>(mesh, material)->SetBonesAtCurrentPose({bone});
        bone->SetPosition({0.3f, -0.2f, 1.0f});
        bone->SetEulerAngles({40, 70, 10});
        auto skinned = Frame();
        body->SetActive(false);
        GameObject* placed = GameObject::Create("placed");
        placed->transform()->SetPosition(bone->position());
        placed->transform()->SetRotation(bone->rotation());
        placed->AddComponent<MeshRenderer>(mesh, material);
        auto reference = Frame();
        int covered = 0, differ = 0;
        for (size_t i = 0; i < skinned.size(); i += 4) {
            covered += reference[i] != 0 || reference[i + 1] != 0;
            differ += std::abs(skinned[i] - reference[i]) > 3 ||
                      std::abs(skinned[i + 1] - reference[i + 1]) > 3 ||
                      std::abs(skinned[i + 2] - reference[i + 2]) > 3;
        }
        EXPECT_GT(covered, W * H / 8);
        EXPECT_LE(differ, 4) << "of " << covered << " covered pixels";  // rounding at the rim
        Destroy(body);
        Destroy(placed);
        scene.RunFrame(0);
    }
}

// Small meshes sharing a material are placed in world space and drawn as one; they look as
// when each is drawn on its own (with a material of its own), and a moved one moves at once.
TEST_F(OffscreenTest, SmallMeshesOfOneMaterialDrawTogetherAndLookAsDrawnOneByOne) {
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 3;
    RenderSettings::fogEndDistance = 12;
    GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({30, 20, 0});
    auto box = meshes::Box({0.5f, 0.8f, 0.5f});
    auto checker = std::make_shared<Texture>(2, 2);
    checker->mutablePixels() = {255, 255, 255, 255, 60,  60,  60,  255,
                                60,  60,  60,  255, 255, 255, 255, 255};
    checker->filter = false;
    checker->MarkDirty();
    struct Case {
        const char* name;
        ShaderKind shader;
        bool flat, textured;
    };
    for (const Case& c :
         {Case{"unlit", ShaderKind::Unlit, false, false},
          Case{"smooth", ShaderKind::Lit, false, false}, Case{"flat", ShaderKind::Lit, true, false},
          Case{"textured", ShaderKind::Lit, false, true}}) {
        SCOPED_TRACE(c.name);
        auto shared = std::make_shared<Material>(Vec4(0.3f, 0.8f, 0.5f, 1), c.shader);
        shared->flatShading = c.flat;
        if (c.textured) shared->mainTexture = checker;
        std::vector<MeshRenderer*> boxes;
        for (int i = 0; i < 9; ++i) {
            GameObject* go = GameObject::Create("Box");
            go->transform()->SetPosition({float(i % 3) - 1, float(i / 3) - 1, float(i % 2)});
            go->transform()->SetEulerAngles({10.0f * float(i), 35, 0});
            boxes.push_back(go->AddComponent<MeshRenderer>(box, shared));
        }
        auto together = Frame();
        EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
        for (MeshRenderer* r : boxes) r->SetSharedMaterial(shared->Clone());
        auto apart = Frame();
        EXPECT_EQ(renderer->LastFrameStats().drawCalls, 9);
        int differ = 0;
        for (size_t i = 0; i < apart.size(); ++i) differ += std::abs(apart[i] - together[i]) > 3;
        EXPECT_LE(differ, 4);

        for (MeshRenderer* r : boxes) r->SetSharedMaterial(shared);
        const Vec3 away = camera->WorldToScreenPoint(boxes[4]->transform()->position());
        EXPECT_FALSE(ColourIs(At(Frame(), int(away.x), int(away.y)), 0, 0, 0));
        boxes[4]->transform()->SetPosition({0, 0, -20});  // behind the camera
        EXPECT_TRUE(ColourIs(At(Frame(), int(away.x), int(away.y)), 0, 0, 0));
        for (MeshRenderer* r : boxes) Destroy(r->gameObject());
        scene.RunFrame(0);
    }
}

TEST_F(OffscreenTest, ObjectsOutsideTheViewAreNotDrawnButBonesCarryABodyIntoIt) {
    MeshRenderer* box = AddMesh(meshes::Box(), {1, 0, 0, 1});
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
    for (Vec3 away :
         {Vec3(0, 0, -10), Vec3(40, 0, 0), Vec3(0, 0, 2000)}) {  // behind, beside, past far
        box->transform()->SetPosition(away);
        Frame();
        EXPECT_EQ(renderer->LastFrameStats().drawCalls, 0) << away.x << " " << away.z;
    }
    // The skinned body's own object stays far off; its bone holds it in front of the camera.
    box->gameObject()->SetActive(false);
    GameObject* holder = GameObject::Create("far away");
    holder->transform()->SetPosition({0, 0, -50});
    Transform* bone = GameObject::Create("bone")->transform();
    auto mesh = meshes::Box();
    mesh->boneWeights.assign(mesh->positions.size(), BoneWeight{});
    auto* skin = GameObject::Create("body", holder->transform())
                     ->AddComponent<SkinnedMeshRenderer>(
                         mesh, std::make_shared<Material>(Vec4(0, 1, 0, 1), ShaderKind::Unlit));
    bone->SetPosition({0, 0, -50});
    skin->SetBonesAtCurrentPose({bone});
    bone->SetPosition({0, 0, 0});
    EXPECT_TRUE(ColourIs(At(Frame(), W / 2, H / 2), 0, 255, 0));
}

TEST_F(OffscreenTest, MalformedMeshIsSkippedWithAMessageAndTheRestStillDraws) {
    fixtures::LogCapture log;
    auto bad = meshes::Box();
    bad->indices.push_back(9999);
    bad->indices.push_back(0);
    bad->indices.push_back(1);
    AddMesh(bad, {0, 1, 0, 1}, {0, 0, -1});
    AddMesh(meshes::Box(), {1, 0, 0, 1});
    auto px = Frame();
    log.Stop();
    const std::vector<std::string> lines = log.Lines();
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2), 255, 0, 0));
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("index"), std::string::npos) << lines[0];
}

// ---- User interface overlays ----

TEST_F(OffscreenTest, UiQuadsShowTheirColourInTheirRectangleAndLaterOnesCoverEarlierOnes) {
    camera->backgroundColor = {0, 0, 0, 1};
    UiDrawList ui;
    Quad(ui, 10, 10, 50, 50, 0xFF0000FFu);
    Quad(ui, 30, 30, 70, 70, 0x00FF00FFu, Solid(2, 2, 255, 255, 255));
    Quad(ui, 0, 100, W, H, 0xFFFFFF80u);  // white at half alpha
    Renderer::SetUiDrawList(&ui);
    auto px = Frame();
    Renderer::SetUiDrawList(nullptr);
    EXPECT_TRUE(ColourIs(At(px, 15, 15), 255, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 40, 40), 0, 255, 0));  // overlap: the later quad
    EXPECT_TRUE(ColourIs(At(px, 65, 65), 0, 255, 0));
    EXPECT_TRUE(ColourIs(At(px, 5, 5), 0, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 80, 80), 0, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 40, 130), 128, 128, 128, 3));  // blended over black
}

TEST_F(OffscreenTest, UiCommandsDrawByKindAndNeverMovePastACommandTheyOverlap) {
    auto red = Solid(2, 2, 255, 0, 0), blue = Solid(2, 2, 0, 0, 255);
    UiDrawList ui;
    Quad(ui, 0, 0, 20, 20, 0x00FF00FFu);        // plain green
    Quad(ui, 20, 0, 40, 20, 0xFFFFFFFFu, red);  // red texture
    Quad(ui, 40, 0, 60, 20, 0xFFFFFF80u);       // plain white, half alpha
    Quad(ui, 60, 0, 80, 20, 0xFFFFFFFFu, red);
    Quad(ui, 0, 20, 20, 40, 0xFFFFFFFFu, blue);  // another texture
    Renderer::SetUiDrawList(&ui);
    auto px = Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);  // plain, red, blue
    EXPECT_TRUE(ColourIs(At(px, 10, 10), 0, 255, 0));
    EXPECT_TRUE(ColourIs(At(px, 30, 10), 255, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 50, 10), 128, 128, 128, 3));
    EXPECT_TRUE(ColourIs(At(px, 70, 10), 255, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 10, 30), 0, 0, 255));

    // A red quad over a half-white one that lies over the first red quad: drawing the second
    // red with the first would put it under the white.
    ui.Clear();
    Quad(ui, 0, 50, 40, 80, 0xFFFFFFFFu, red);
    Quad(ui, 20, 50, 60, 80, 0xFFFFFF80u);
    Quad(ui, 40, 50, 80, 80, 0xFFFFFFFFu, red);
    px = Frame();
    Renderer::SetUiDrawList(nullptr);
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
    EXPECT_TRUE(ColourIs(At(px, 30, 65), 255, 128, 128, 3));  // white over the first red
    EXPECT_TRUE(ColourIs(At(px, 50, 65), 255, 0, 0));         // the second red on top
}

TEST_F(OffscreenTest, ScissorClipsUiCommandsAndOverlaysDrawInOrder) {
    UiDrawList game, ads;
    game.SetClip(true, 0, 0, 20, 20);
    Quad(game, 0, 0, 60, 60, 0xFF0000FFu);
    game.SetClip(false);
    Quad(ads, 10, 10, 30, 30, 0x0000FFFFu);
    int adsId =
        Renderer::AddOverlay(kOverlayAds, [&] { return &ads; });  // registered first, drawn last
    Renderer::SetUiDrawList(&game);
    auto px = Frame();
    Renderer::SetUiDrawList(nullptr);
    Renderer::RemoveOverlay(adsId);
    EXPECT_TRUE(ColourIs(At(px, 5, 5), 255, 0, 0));
    EXPECT_TRUE(ColourIs(At(px, 40, 40), 0, 0, 0));    // outside the clip
    EXPECT_TRUE(ColourIs(At(px, 15, 15), 0, 0, 255));  // the advert overlay is on top
    EXPECT_TRUE(ColourIs(At(px, 25, 25), 0, 0, 255));
    EXPECT_TRUE(ColourIs(At(Frame(), 15, 15), 0, 0, 0));  // removed overlays draw nothing
}

TEST_F(OffscreenTest, UiListWithIndicesPastItsVerticesIsRefusedNotDrawn) {
    UiDrawList ui;
    Quad(ui, 0, 0, W, H, 0xFF0000FFu);
    ui.indices[2] = 500;
    Renderer::SetUiDrawList(&ui);
    auto px = Frame();
    Renderer::SetUiDrawList(nullptr);
    EXPECT_TRUE(ColourIs(At(px, W / 2, H / 2), 0, 0, 0));
}

TEST_F(OffscreenTest, ScreenshotPngHoldsTheFrameTopRowFirst) {
    UiDrawList ui;
    Quad(ui, 0, H - 10, 10, H, 0xFF0000FFu);  // top-left corner
    Renderer::SetUiDrawList(&ui);
    renderer->RenderFrame(&scene);
    Renderer::SetUiDrawList(nullptr);
    auto path = std::filesystem::temp_directory_path() /
                ("render_shot_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(renderer->SaveScreenshotPng(path.string()));
    auto png = Texture::FromPngFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->width(), W);
    ASSERT_EQ(png->height(), H);
    EXPECT_EQ(png->pixels()[0], 255);  // first pixel of the file is the top-left one
    EXPECT_EQ(png->pixels()[1], 0);
    EXPECT_FALSE(renderer->SaveScreenshotPng("/nonexistent-dir/x.png"));
}

TEST_F(OffscreenTest, DrawableSizeIsTheFrameSizeAndCamerasUseIt) {
    EXPECT_EQ(renderer->DrawableSize(), Vec2(W, H));
    EXPECT_EQ(Camera::screenSize(), Vec2(W, H));
    EXPECT_EQ(camera->pixelWidth(), W);
    EXPECT_TRUE(renderer->PumpEvents());
    EXPECT_EQ(Renderer::Current(), renderer.get());
    EXPECT_FALSE(Renderer::Create({.mode = RenderMode::Offscreen}));  // one at a time
}

// An offscreen renderer made on a thread of its own is handed over with its context current on
// the thread that finishes it, and draws there; none other can be made meanwhile, and one that is
// never handed over goes without harm.
TEST_F(OffscreenTest, ARendererMadeOnAnotherThreadDrawsOnTheOneThatFinishesIt) {
    renderer.reset();
    PendingRenderer pending = Renderer::Start(
        {.mode = RenderMode::Offscreen, .width = W, .height = H, .canvasAspect = 0.5f});
    EXPECT_EQ(pending.DrawableSize(), Vec2(H / 2, H));  // the canvas between bars at the sides
    EXPECT_FALSE(Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H}));
    renderer = pending.Finish();
    ASSERT_TRUE(renderer) << Renderer::LastErrorMessage();
    EXPECT_FALSE(pending.Finish());  // once only
    EXPECT_EQ(Renderer::Current(), renderer.get());
    EXPECT_EQ(renderer->DrawableSize(), pending.DrawableSize());
    camera->backgroundColor = {0, 1, 0, 1};
    renderer->RenderFrame(&scene);
    const auto px = renderer->ReadPixels();
    ASSERT_EQ(px.size(), size_t(H / 2 * H * 4));
    EXPECT_TRUE(ColourIs(PixelAt(px, H / 2, H, H / 4, H / 2), 0, 255, 0));

    renderer.reset();
    {
        PendingRenderer dropped =
            Renderer::Start({.mode = RenderMode::Offscreen, .width = W, .height = H});
    }
    renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
    EXPECT_TRUE(renderer);
}

// ---- Headless ----

TEST(HeadlessRendererTest, DrawsNothingAndReportsItWithoutVideo) {
    Log::SetStderr(false);
    Scene scene;
    auto r = Renderer::Create({.mode = RenderMode::Headless, .width = 1080, .height = 1920});
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->PumpEvents());
    r->RenderFrame(&scene);
    r->Present();
    EXPECT_EQ(r->DrawableSize(), Vec2(1080, 1920));
    EXPECT_EQ(Camera::screenSize(), Vec2(1080, 1920));
    EXPECT_TRUE(r->ReadPixels().empty());
    EXPECT_FALSE(r->SaveScreenshotPng("/tmp/never.png"));
    r.reset();
    EXPECT_FALSE(Renderer::Create({.mode = RenderMode::Headless, .width = 0, .height = 10}));
    EXPECT_EQ(Renderer::LastError(), RenderError::BadConfig);
    Log::SetStderr(true);
}

TEST(OverlayTest, ProvidersAreAskedInOrderThenRegistrationAndNullListsAreLeftOut) {
    UiDrawList a, b, c;
    int ib = Renderer::AddOverlay(kOverlayAds, [&] { return &b; });
    int ic = Renderer::AddOverlay(kOverlayAds, [&] { return &c; });
    int in = Renderer::AddOverlay(50, [] { return static_cast<const UiDrawList*>(nullptr); });
    Renderer::SetUiDrawList(&a);
    std::vector<const UiDrawList*> out;
    Renderer::CollectOverlays(out);
    EXPECT_EQ(out, (std::vector<const UiDrawList*>{&a, &b, &c}));
    Renderer::SetUiDrawList(nullptr);
    for (int id : {ib, ic, in}) Renderer::RemoveOverlay(id);
    Renderer::CollectOverlays(out);
    EXPECT_TRUE(out.empty());
}

struct PauseProbe : Component {
    std::vector<bool> seen;
    void OnApplicationPause(bool p) override { seen.push_back(p); }
};

TEST(PauseTest, NotificationReachesTheSceneUnlessAHandlerTakesIt) {
    Scene scene;
    auto* probe = GameObject::Create("probe")->AddComponent<PauseProbe>();
    Renderer::NotifyPause(true);
    Renderer::NotifyPause(false);
    EXPECT_EQ(probe->seen, (std::vector<bool>{true, false}));
    std::vector<bool> handled;
    Renderer::SetPauseHandler([&](bool p) { handled.push_back(p); });
    Renderer::NotifyPause(true);
    Renderer::SetPauseHandler(nullptr);
    EXPECT_EQ(handled, (std::vector<bool>{true}));
    EXPECT_EQ(probe->seen.size(), 2u);
}

}  // namespace
}  // namespace engine::test
