/*
 * Keeps an image's RGBA8 bytes in memory, or fetches them on demand from a source that can supply
 * them again. The static builders go through the sized constructor, then swap in decoded pixels or
 * a source. Apart from a render target's colour, a texture is meant to hold pixels, a source or
 * both, and reading fills an empty buffer from the source. Assignment and a new source raise the
 * version, which is how the renderer learns of a change.
 */
#include "engine/render/texture.h"

#include <stb/stb_image.h>

#include "engine/core/log.h"
#include "engine/render/gpu_hooks.h"

namespace engine {

// Sizes below 1 become 1, so the buffer is never empty: 0 x 5 gives 1 x 5 and 20 zero bytes. The
// length uses the clamped members, which must stay declared before the buffer.
Texture::Texture(int width, int height)
    : width_(width > 0 ? width : 1),
      height_(height > 0 ? height : 1),
      pixels_(size_t(width_) * size_t(height_) * 4, 0) {}

// The version starts at 1 against a GPU version of 0, so the copy counts as changed. A source is
// shared, not duplicated.
Texture::Texture(const Texture& other)
    : filter(other.filter),
      repeat(other.repeat),
      mipmaps(other.mipmaps),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      source_(other.source_) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    filter = other.filter;
    repeat = other.repeat;
    mipmaps = other.mipmaps;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    source_ = other.source_;
    // A size change needs a fresh GPU image; otherwise the new pixels are uploaded over it.
    if (gpuName && !renderTarget)
        if (auto* gpu = detail::ActiveGpu()) gpu->Forget(*this);
    // Raised rather than copied: the other texture's version could equal the GPU version already
    // recorded here.
    MarkDirty();
    return *this;
}

Texture::~Texture() {
    if (gpuName && !renderTarget)
        if (auto* gpu = detail::ActiveGpu()) gpu->Forget(*this);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> pixels) {
    auto t = std::make_shared<Texture>(width, height);
    // A wrong byte count still returns a texture, not null; it stays transparent at the clamped
    // size.
    if (pixels.size() == t->pixels_.size()) {
        t->pixels_ = std::move(pixels);
    } else {
        Log::Error("Texture::FromPixels: ", pixels.size(), " bytes given for ", width, " x ",
                   height, " (need ", t->pixels_.size(), ")");
    }
    return t;
}

std::shared_ptr<Texture> Texture::FromSource(int width, int height,
                                             std::shared_ptr<const TexturePixelSource> source) {
    auto t = std::make_shared<Texture>(width, height);
    if (source) {
        t->source_ = std::move(source);
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity.
        std::vector<uint8_t>().swap(t->pixels_);
    }
    return t;
}

const std::vector<uint8_t>& Texture::pixels() const {
    if (pixels_.empty() && source_) {
        const size_t need = size_t(width_) * size_t(height_) * 4;
        if (!source_->Read(pixels_) || pixels_.size() != need) {
            Log::Error("Texture: the ", width_, " x ", height_,
                       " picture could not be read from its source; it is transparent");
            // These zeros count as held pixels, so a failed read is not tried again until the
            // buffer is emptied.
            pixels_.assign(need, 0);
        }
    }
    return pixels_;
}

std::vector<uint8_t>& Texture::mutablePixels() {
    // Must come before the source is dropped, or released pixels could no longer be read.
    pixels();
    source_.reset();
    return pixels_;
}

void Texture::SetSource(std::shared_ptr<const TexturePixelSource> source) {
    source_ = std::move(source);
    std::vector<uint8_t>().swap(pixels_);
    if (!source_) pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    MarkDirty();
}

bool Texture::ReleasePixels() {
    if (!source_) return false;
    // The version stays as it is, since the picture itself has not changed.
    std::vector<uint8_t>().swap(pixels_);
    return true;
}

std::shared_ptr<Texture> Texture::FromPngFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file stores; n only receives the file's own
    // channel count.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot read ", path, ": ", stbi_failure_reason());
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::FromImageBytes(const void* bytes, size_t size,
                                                 const std::string& what) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = nullptr;
    // stb takes the length as an int, so larger sizes are not passed on.
    if (bytes && size > 0 && size <= size_t(INT32_MAX))
        data = stbi_load_from_memory(static_cast<const stbi_uc*>(bytes), int(size), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: cannot decode ", what, ": ",
                   size ? stbi_failure_reason() : "no bytes");
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return FromPixels(w, h, std::move(px));
}

}  // namespace engine
