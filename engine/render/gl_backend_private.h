#pragma once
// The GLES 3 backend (private to the render module): draws cameras and overlays into the
// current context. It knows nothing of the window; the glue passes the drawable size in.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render_texture.h"
#include "engine/render/ui_draw.h"

namespace engine::detail {

class GlBackend {
public:
    /// Needs a current GLES 3 context; null with `error` set when shaders do not build.
    static std::unique_ptr<GlBackend> Create(std::string& error);
    virtual ~GlBackend() = default;

    virtual void RenderFrame(Scene* scene, Vec2 drawable,
                             const std::vector<const UiDrawList*>& overlays) = 0;
    /// The default framebuffer, RGBA8 rows from the top.
    virtual std::vector<uint8_t> ReadPixels(Vec2 drawable) = 0;
    /// A render texture's colour, RGBA8 rows from the top (empty when never drawn into).
    virtual std::vector<uint8_t> ReadPixels(RenderTexture& target) = 0;
    /// Waits until every queued GL command has run.
    virtual void Finish() = 0;
    /// Ends a frame: starts its remaining work and waits until the frame before it has been
    /// drawn, so that one frame is drawn while the next is prepared.
    virtual void EndFrame() = 0;
    /// Triangles and draw calls of the last frame (for the benchmark and debugging).
    virtual void FrameStats(int& drawCalls, size_t& triangles) const = 0;
};

}  // namespace engine::detail
