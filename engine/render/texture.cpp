#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include "engine/core/log.h"

namespace engine {

Texture::Texture(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> pixels) {
    auto t = std::make_shared<Texture>(width, height);
    if (pixels.size() == t->pixels_.size()) {
        t->pixels_ = std::move(pixels);
    } else {
        Log::Error("Texture::FromPixels: ", pixels.size(), " bytes given for ", width, " x ",
                   height, " (need ", t->pixels_.size(), ")");
    }
    return t;
}

std::shared_ptr<Texture> Texture::FromPngFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot read ", path, ": ", stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px));
}

}  // namespace engine
