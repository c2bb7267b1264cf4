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
    /// Sets the C allocator up for the software rasteriser (process-wide); before the window.
    static void PrepareAllocator();
    /// Needs a current GLES 3 context; null with `error` set when shaders do not build.
    static std::unique_ptr<GlBackend> Create(std::string& error);
    virtual ~GlBackend() = default;

    /// Where the canvas (the game's screen, `canvas` pixels from the window's bottom-left) sits
    /// in a window of `window` pixels. A canvas that fills the window is drawn straight into
    /// it; a smaller one into a framebuffer of its own, copied to its place at the end of each
    /// frame with black bars around it.
    virtual void SetCanvas(Vec2 window, Rect canvas) = 0;
    /// Draws a frame of the canvas's size (`drawable`).
    virtual void RenderFrame(Scene* scene, Vec2 drawable,
                             const std::vector<const UiDrawList*>& overlays) = 0;
    /// The canvas, RGBA8 rows from the top.
    virtual std::vector<uint8_t> ReadPixels(Vec2 drawable) = 0;
    /// The whole window, bars and all, RGBA8 rows from the top.
    virtual std::vector<uint8_t> ReadWindowPixels(Vec2 window) = 0;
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
