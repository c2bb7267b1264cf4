#pragma once
// RenderTexture: a target a camera draws into (RGBA8 colour + 24-bit depth). Its colour is an
// engine::Texture handle that the user interface (RawImage) and materials can show like any
// other texture; the GPU image is never overwritten from the handle's CPU pixels.
#include <cstdint>
#include <memory>

#include "engine/render/texture.h"

namespace engine {

class RenderTexture {
public:
    /// Sizes below 1 become 1; above 8192 are clamped to 8192.
    RenderTexture(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    /// The colour image as a texture (its renderTarget flag set).
    const std::shared_ptr<Texture>& colorTexture() const { return color_; }

    /// Renderer-owned GPU names (0 until a camera first draws into it).
    uint32_t gpuFramebuffer = 0;
    uint32_t gpuDepthBuffer = 0;

private:
    int width_, height_;
    std::shared_ptr<Texture> color_;
};

}  // namespace engine
