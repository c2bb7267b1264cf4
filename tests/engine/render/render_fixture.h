#pragma once
// Shared setup for the render tests: a scene, and for pixel tests an offscreen renderer with a
// camera looking along +Z at the origin from 5 m away.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace engine::test {

struct Rgba {
    int r, g, b, a;
};

/// Colour of pixel (x, y) counted from the bottom-left of an image whose rows run from the top.
inline Rgba PixelAt(const std::vector<uint8_t>& px, int width, int height, int x, int y) {
    size_t i = (size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

inline bool Near(Rgba c, int r, int g, int b, int tolerance = 6) {
    return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
           std::abs(c.b - b) <= tolerance;
}

inline ::testing::AssertionResult ColourIs(Rgba c, int r, int g, int b, int tolerance = 6) {
    if (Near(c, r, g, b, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel is (" << c.r << ", " << c.g << ", " << c.b
                                         << "), expected (" << r << ", " << g << ", " << b << ")";
}

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int W = 96, H = 160;

    void SetUp() override {
        Log::SetStderr(false);
        RenderSettings::Reset();
        renderer = Renderer::Create({.mode = RenderMode::Offscreen, .width = W, .height = H});
        if (!renderer) {
            RenderError e = Renderer::LastError();
            if (e == RenderError::NoVideo || e == RenderError::NoContext)
                GTEST_SKIP() << "offscreen EGL cannot start here: " << Renderer::LastErrorMessage();
            FAIL() << Renderer::LastErrorMessage();
        }
        GameObject* camObj = GameObject::Create("Camera");
        camObj->transform()->SetPosition({0, 0, -5});
        camera = camObj->AddComponent<Camera>();
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        scene.Clear();
        renderer.reset();
        Log::SetStderr(true);
    }

    /// An object with a mesh renderer of one unlit colour.
    MeshRenderer* AddMesh(std::shared_ptr<Mesh> mesh, Vec4 colour, Vec3 position = {0, 0, 0},
                          ShaderKind shader = ShaderKind::Unlit, int layer = 0) {
        GameObject* go = GameObject::Create("Mesh");
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        return go->AddComponent<MeshRenderer>(std::move(mesh),
                                              std::make_shared<Material>(colour, shader));
    }

    std::vector<uint8_t> Frame() {
        renderer->RenderFrame(&scene);
        return renderer->ReadPixels();
    }
    Rgba At(const std::vector<uint8_t>& px, int x, int y) const { return PixelAt(px, W, H, x, y); }
    /// Pixels whose colour is near (r, g, b).
    static int Count(const std::vector<uint8_t>& px, int r, int g, int b) {
        int n = 0;
        for (size_t i = 0; i + 3 < px.size(); i += 4)
            if (Near({px[i], px[i + 1], px[i + 2], px[i + 3]}, r, g, b)) ++n;
        return n;
    }

    Scene scene;
    std::unique_ptr<Renderer> renderer;
    Camera* camera = nullptr;
};

}  // namespace engine::test
