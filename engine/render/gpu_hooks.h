#pragma once
// Private to the render module: how CPU-side assets tell the live GL backend that they are gone,
// so it frees their GPU objects, and how a backend that shuts down forgets them.
namespace engine {
class Texture;
class Mesh;
class RenderTexture;
}  // namespace engine

namespace engine::detail {

class GpuReleaser {
public:
    virtual void Forget(Texture& texture) = 0;
    virtual void Forget(Mesh& mesh) = 0;
    virtual void Forget(RenderTexture& target) = 0;

protected:
    ~GpuReleaser() = default;
};

/// The live GL backend, or null (headless, or before a renderer exists).
GpuReleaser*& ActiveGpu();

}  // namespace engine::detail
