#pragma once
// Texture: RGBA8 pixels kept on the CPU and uploaded to the GPU by the renderer when changed.
// Works the same with no GL at all (headless), where nothing is ever uploaded.
//
// A texture made from a pixel source (a file of pictures, say) holds no pixels until something
// reads them: the renderer reads them to upload and lets them go again once the GPU has them, so
// a picture costs memory on the CPU only while it is being uploaded, and a headless run never
// reads it at all. Reading pixels() again reads them from the source.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Where a texture's pixels can be read (again) when they are not held.
class TexturePixelSource {
public:
    virtual ~TexturePixelSource() = default;
    /// Fills `pixels` with width * height * 4 bytes of RGBA8, rows from the top; false (with a
    /// log line of its own) when they cannot be read.
    virtual bool Read(std::vector<uint8_t>& pixels) const = 0;
};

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
    /// A `width` × `height` texture whose pixels are read from `source` when first needed (and
    /// again after ReleasePixels). Pixels that cannot be read are transparent black.
    static std::shared_ptr<Texture> FromSource(int width, int height,
                                               std::shared_ptr<const TexturePixelSource> source);

    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA8, rows from the top (read from the source first when they are not held). Empty for
    /// the colour of a RenderTexture, whose image only the GPU holds.
    const std::vector<uint8_t>& pixels() const;
    /// Writable pixels; call MarkDirty() after changing them. The texture then owns them: it
    /// lets go of its source and keeps its pixels from now on.
    std::vector<uint8_t>& mutablePixels();
    /// True while the CPU copy of the pixels is held.
    bool holdsPixels() const { return !pixels_.empty(); }
    /// From now on the pixels are read from `source` (same size); what was held is let go and
    /// the texture counts as changed.
    void SetSource(std::shared_ptr<const TexturePixelSource> source);
    /// Where the pixels are read from (null: they are the texture's own).
    const std::shared_ptr<const TexturePixelSource>& source() const { return source_; }
    /// True when the pixels can be read again from a source after ReleasePixels.
    bool rereadable() const { return source_ != nullptr; }
    /// Lets go of the CPU copy of a texture that can read its pixels again (the renderer does
    /// this once the GPU holds them); false, keeping them, for any other texture.
    bool ReleasePixels();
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
    friend class RenderTexture;
    int width_, height_;
    mutable std::vector<uint8_t> pixels_;
    std::shared_ptr<const TexturePixelSource> source_;
    uint64_t version_ = 1;
};

}  // namespace engine
