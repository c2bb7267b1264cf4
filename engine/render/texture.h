#pragma once
// Texture: RGBA8 pixels kept on the CPU and uploaded to the GPU by the renderer when changed.
// Works the same with no GL at all (headless), where nothing is ever uploaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture(int width, int height);
    /// A copy holds the same pixels and settings but no GPU image of its own.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);
    /// Frees its GPU image, if the renderer made one.
    ~Texture();
    /// From RGBA8 pixels, rows from the top; `pixels.size()` must be width * height * 4.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> pixels);
    /// From a PNG file; null (with a log line) when it cannot be read.
    static std::shared_ptr<Texture> FromPngFile(const std::string& path);
    /// From PNG (or JPEG, BMP, TGA) bytes in memory; null (with a log line naming `what`) when
    /// they do not decode.
    static std::shared_ptr<Texture> FromImageBytes(const void* data, size_t size,
                                                   const std::string& what = "image");

    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA8, rows from the top.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Writable pixels; call MarkDirty() after changing them.
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    void MarkDirty() { ++version_; }
    /// Grows on every change; the renderer re-uploads when it differs from what it has.
    uint64_t version() const { return version_; }
    /// Bilinear filtering (true) or nearest. = true
    bool filter = true;
    /// Repeat (true) or clamp to edge (false). = false
    bool repeat = false;
    /// Builds mipmaps on upload (with filter): smoother when a 3D surface shows it much smaller
    /// than its size, but slower to upload and to sample. Interface images drawn near 1:1 leave
    /// it off. = false
    bool mipmaps = false;

    /// Set on the colour of a RenderTexture: the GPU holds the image (bottom row first) and the
    /// CPU pixels are never uploaded over it. = false
    bool renderTarget = false;

    /// Renderer-owned GPU name (0 when never uploaded) and the version it holds.
    uint32_t gpuName = 0;
    uint64_t gpuVersion = 0;

private:
    int width_, height_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

}  // namespace engine
