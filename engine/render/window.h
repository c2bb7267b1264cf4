#pragma once
// The window layer (private to the render module): an SDL2 window with a current GLES 3
// context, or nothing. It knows nothing of GL drawing; render_glue.cpp joins it to the GL backend
// by passing the drawable size and the canvas's place in it across each frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine::detail {

class Window {
public:
    virtual ~Window() = default;
    /// Handles pending events (input, keys, pause, resize); false once quit was asked for.
    virtual bool PumpEvents() = 0;
    /// Sleeps until an event is queued or `timeoutMs` pass.
    virtual void WaitEvents(int timeoutMs) = 0;
    /// Shows the back buffer.
    virtual void Swap() = 0;
    /// The whole drawable in pixels.
    virtual Vec2 DrawableSize() const = 0;
    /// Where the game's canvas sits in the drawable, pixels from its bottom-left.
    virtual Rect CanvasRect() const = 0;
    /// Where the window is (its windowed size while fullscreen); none for an offscreen surface.
    virtual std::optional<WindowPlacement> Placement() const = 0;
    /// Makes the GL context current on the calling thread (true), or lets go of it (false).
    virtual void MakeCurrent(bool current) = 0;
};

struct WindowResult {
    std::unique_ptr<Window> window;
    RenderError error = RenderError::None;
    std::string message;
};

/// A window (Windowed) or an offscreen EGL surface (Offscreen) with a current GLES 3.0 context.
WindowResult CreateSdlWindow(const RenderConfig& config);
/// Frees what SDL keeps for the calling thread: for a thread of our own that made a window and
/// ends (SDL frees it by itself only for threads it started).
void EndWindowThread();

/// A rectangle in screen units, y down (as SDL places windows).
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The largest rectangle of `aspect` (width / height) in the middle of `drawable`; the whole
/// drawable when `aspect` is 0 or the shapes differ by less than a pixel.
Rect FitCanvas(Vec2 drawable, float aspect);

/// Where a new window goes, given the usable areas of the displays (the first is the primary).
/// See RenderConfig: fitted to nine tenths of its display, or kept at its size (shrunk, keeping
/// its shape, only when larger than the display); centred, or kept where it was asked when that
/// is on a display (then moved just enough to be wholly on it).
ScreenRect PlaceWindow(const RenderConfig& config, const std::vector<ScreenRect>& usableAreas);

}  // namespace engine::detail
