// Camera maths with no GL: projections, round trips, rays, viewport rectangles, Camera::main.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace engine {
namespace {

void ExpectVec3(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Camera::SetScreenSize(1080, 1920);
        cam = GameObject::Create("Camera")->AddComponent<Camera>();
    }
    Scene scene;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, PointsProjectWithTheLeftHandedConventions) {
    cam->fieldOfView = 90;  // tan(45°) = 1: at 10 m the view is 20 m tall
    const float aspect = 1080.0f / 1920.0f;
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{0, 0, 10}, {540, 960, 10}},             // straight ahead: centre, z = distance
        {{0, 10, 10}, {540, 1920, 10}},           // +Y is up: the top edge
        {{10 * aspect, 0, 10}, {1080, 960, 10}},  // +X is right
        {{-5 * aspect, -5, 10}, {270, 480, 10}},  // quarter way from the bottom-left
        {{0, 0, -4}, {540, 960, -4}},             // behind: negative z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "world (" << c.world.x << ", " << c.world.y << ", " << c.world.z << ")");
        ExpectVec3(cam->WorldToScreenPoint(c.world), c.screen, 0.05f);
        if (c.world.z > 0) ExpectVec3(cam->ScreenToWorldPoint(c.screen), c.world, 1e-3f);
    }
}

TEST_F(CameraTest, MovedAndTurnedCameraRoundTripsAndItsRaysHitWhatIsOnScreen) {
    cam->transform()->SetPosition({3, 2, -7});
    cam->transform()->SetEulerAngles({20, 35, 5});
    cam->fieldOfView = 40;
    cam->nearClipPlane = 0.5f;
    for (Vec3 p : {Vec3(1, 1, 4), Vec3(-2, 0, 9), Vec3(6, 3, 2)}) {
        Vec3 s = cam->WorldToScreenPoint(p);
        ExpectVec3(cam->ScreenToWorldPoint(s), p);
        Ray ray = cam->ScreenPointToRay(Vec2(s.x, s.y));
        EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
        // The ray starts on the near plane and passes through the point.
        Vec3 toP = p - ray.origin;
        ExpectVec3(glm::normalize(toP), ray.direction, 1e-4f);
        EXPECT_NEAR(
            glm::dot(ray.origin - cam->transform()->position(), cam->transform()->forward()), 0.5f,
            1e-4f);
    }
    // The centre ray is the camera's forward axis.
    ExpectVec3(cam->ScreenPointToRay(Vec2(540, 960)).direction, cam->transform()->forward(), 1e-4f);
    // A quarter turn about Y looks along +X.
    cam->transform()->SetEulerAngles({0, 90, 0});
    cam->transform()->SetPosition({0, 0, 0});
    ExpectVec3(cam->ViewportToWorldPoint({0.5f, 0.5f, 3}), {3, 0, 0});
}

TEST_F(CameraTest, ViewportRectAndRenderTargetDefineThePixelSpace) {
    cam->fieldOfView = 90;
    cam->rect = {0.5f, 0.25f, 0.5f, 0.5f};
    Rect r = cam->pixelRect();
    EXPECT_EQ(r.x, 540);
    EXPECT_EQ(r.y, 480);
    EXPECT_EQ(r.width, 540);
    EXPECT_EQ(r.height, 960);
    ExpectVec3(cam->WorldToScreenPoint({0, 0, 5}), {810, 960, 5}, 0.05f);
    ExpectVec3(cam->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5});

    cam->rect = {-1, -1, 5, 5};  // clamped to the target
    EXPECT_EQ(cam->pixelRect().width, 1080);
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectVec3(cam->WorldToScreenPoint({0, 0, 5}), {128, 64, 5}, 0.05f);
}

TEST_F(CameraTest, ProjectionMapsNearAndFarToTheDepthRange) {
    cam->nearClipPlane = 1;
    cam->farClipPlane = 100;
    Mat4 p = cam->projectionMatrix();
    Vec4 n = p * Vec4(0, 0, 1, 1), f = p * Vec4(0, 0, 100, 1);
    EXPECT_NEAR(n.z / n.w, -1, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1, 1e-4f);
    // Nonsense settings are clamped instead of producing NaNs.
    cam->fieldOfView = 0;
    cam->nearClipPlane = 5;
    cam->farClipPlane = 1;
    Vec3 s = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_FALSE(std::isnan(s.x) || std::isnan(s.y));
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCameraElseTheFirstEnabled) {
    Camera* second = GameObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    second->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), second);
    second->SetEnabled(false);
    EXPECT_EQ(Camera::main(), cam);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->SetEnabled(true);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    Destroy(second->gameObject());
    scene.RunFrame(0.016f);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace engine
