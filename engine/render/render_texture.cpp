#include "engine/render/render_texture.h"

#include <algorithm>

#include "engine/render/gpu_hooks.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {
    // The handle carries the full size so that layout code reads the right width and height;
    // it holds no CPU pixels (the image lives on the GPU).
    color_ = std::make_shared<Texture>(1, 1);
    color_->width_ = width_;
    color_->height_ = height_;
    std::vector<uint8_t>().swap(color_->pixels_);
    color_->renderTarget = true;
}

RenderTexture::~RenderTexture() {
    if (auto* gpu = detail::ActiveGpu()) gpu->Forget(*this);
}

}  // namespace engine
