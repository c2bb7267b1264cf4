#pragma once
// The window layer (private to the render module): an SDL2 window with a current GLES 3
// context, or nothing. It knows nothing of GL drawing; render_glue.cpp joins it to the GL backend
// by passing the drawable size across each frame.
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine::detail {

class Window {
public:
    virtual ~Window() = default;
    /// Handles pending events (input, pause, resize); false once quit was asked for.
    virtual bool PumpEvents() = 0;
    /// Sleeps until an event is queued or `timeoutMs` pass.
    virtual void WaitEvents(int timeoutMs) = 0;
    /// Shows the back buffer.
    virtual void Swap() = 0;
    /// Drawable size in pixels.
    virtual Vec2 DrawableSize() const = 0;
};

struct WindowResult {
    std::unique_ptr<Window> window;
    RenderError error = RenderError::None;
    std::string message;
};

/// A window (Windowed) or an offscreen EGL surface (Offscreen) with a current GLES 3.0 context.
WindowResult CreateSdlWindow(const RenderConfig& config);

}  // namespace engine::detail
