#pragma once
// Renderer: the window (or none) and the drawing of a frame. The app's loop calls
//
//   auto r = Renderer::Create({.mode = RenderMode::Offscreen, .width = 1080, .height = 1920});
//   while (r->PumpEvents()) { scene.RunFrame(dt); r->RenderFrame(&scene); r->Present(); }
//
// Modes: Windowed (an SDL2 window, GLES 3), Offscreen (SDL's offscreen driver over EGL: real GL
// and real pixels with no display) and Headless (nothing drawn, no video at all). Renderer::Start
// makes an offscreen renderer while the caller starts other things. The user interface and
// other overlays hand over draw lists that are drawn, in order, over the cameras.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/render_texture.h"
#include "engine/render/ui_draw.h"

namespace engine {

enum class RenderMode { Windowed, Offscreen, Headless };

/// Where a window is and how large (screen units), as the player last left it.
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    /// Fullscreen on its display; the other fields are then the window it returns to.
    bool fullscreen = false;
};

/// A window position that lets the window layer centre the window on the display.
constexpr int kWindowCentred = INT32_MIN;

struct RenderConfig {
    RenderMode mode = RenderMode::Windowed;
    /// Window size in screen units (Windowed), or the frame size in pixels. = 540 × 960
    int width = 540;
    int height = 960;
    /// Waits for the display's refresh in Present (Windowed only). = true
    bool vsync = true;
    std::string title = "Sketch Shot";

    /// The canvas's width / height: the game draws in the largest such rectangle in the middle
    /// of the window (or offscreen frame), with black bars around it. 0: the canvas is the whole
    /// window. = 0
    float canvasAspect = 0;

    // ---- Windowed only ----
    /// Top-left corner in screen units; kWindowCentred centres the window in the usable area
    /// of its display. A position on no display is centred instead. = centred
    int x = kWindowCentred;
    int y = kWindowCentred;
    /// Width and height give only the window's shape: it is made as large as fits nine tenths
    /// of the display's usable area (a first window). Otherwise the size is kept, and only the
    /// position is moved so that the window's top stays on the screen. = false
    bool fitToDisplay = false;
    /// Starts fullscreen on its display. = false
    bool fullscreen = false;
    /// The smallest size the player can make the window, in screen units. = none
    int minWidth = 0;
    int minHeight = 0;
    /// The window's icon: iconSize × iconSize RGBA8 pixels, rows from the top. = none
    int iconSize = 0;
    std::vector<uint8_t> iconRgba;
};

/// Why Create failed, for callers that must tell the cases apart (tests skip on NoVideo).
enum class RenderError {
    None,
    NoVideo,       ///< SDL video (or the offscreen EGL driver) could not start
    NoDisplay,     ///< a window was asked for, but no display server answers
    NoWindow,      ///< the window could not be made
    NoContext,     ///< no OpenGL ES 3.0 context
    ShaderFailed,  ///< a built-in shader did not compile (a driver fault)
    BadConfig,     ///< width or height out of range
};

/// Overlay order of the game's user interface; adverts draw above it at a higher order.
constexpr int kOverlayUi = 0;
constexpr int kOverlayAds = 100;

class PendingRenderer;

class Renderer {
public:
    /// Makes a renderer for the mode; null (with LastError()) when it cannot. Only one renderer
    /// lives at a time (Current()).
    static std::unique_ptr<Renderer> Create(const RenderConfig& config);
    /// Starts making a renderer and hands it over at PendingRenderer::Finish. An offscreen one
    /// is made on a thread of its own, since loading the GL driver takes tens of milliseconds
    /// that the caller can spend starting other things; windowed and headless ones are made
    /// here (a window belongs to the main thread). Until Finish the caller must neither start
    /// or stop SDL subsystems nor set SDL hints: the other thread is starting SDL's video.
    static PendingRenderer Start(const RenderConfig& config);
    static RenderError LastError();
    static const std::string& LastErrorMessage();
    /// The live renderer, or null.
    static Renderer* Current();

    virtual ~Renderer();

    RenderMode mode() const { return config_.mode; }
    /// Handles window and input events; false once the player closed the window.
    virtual bool PumpEvents() = 0;
    /// Sleeps until a window event arrives or `timeoutMs` pass (a paused loop's wait; it also
    /// returns early on a signal). Returns at once when there is no window.
    virtual void WaitEvents(int timeoutMs) { (void)timeoutMs; }
    /// Draws every enabled camera of the scene in depth order, then the overlays in order.
    virtual void RenderFrame(Scene* scene) = 0;
    /// Shows the frame (swaps buffers; waits for vsync when asked).
    virtual void Present() = 0;
    /// Waits until the GPU side (a software rasteriser's threads) has drawn everything asked of
    /// it so far; nothing to wait for when headless. For measuring whole frames.
    virtual void Finish() {}
    /// The game's drawable size in pixels: the canvas (the whole window, or its letterboxed
    /// middle), in window size times the display scale.
    virtual Vec2 DrawableSize() const = 0;
    /// Where the window is now (the windowed size while fullscreen); none without a window.
    virtual std::optional<WindowPlacement> windowPlacement() const { return std::nullopt; }

    /// The last frame drawn (the canvas), RGBA8 rows from the top; empty when headless. Read it
    /// after RenderFrame (before Present in Windowed mode, where a swap may discard the frame).
    virtual std::vector<uint8_t> ReadPixels() = 0;
    /// A render texture's colour, RGBA8 rows from the top; empty when headless or never drawn.
    virtual std::vector<uint8_t> ReadPixels(RenderTexture& target) = 0;
    /// The whole window as the player sees it (a letterboxed canvas with its bars), RGBA8 rows
    /// from the top, and its size in pixels; ReadPixels() where there is no window.
    virtual std::vector<uint8_t> ReadWindowPixels(Vec2& size) {
        size = DrawableSize();
        return ReadPixels();
    }
    /// Writes ReadWindowPixels() as a PNG; false (with a log line) when there is nothing to save
    /// or the file cannot be written.
    bool SaveScreenshotPng(const std::string& path);

    /// Called with true when the window is minimised or loses focus, false when it is back.
    /// = Device::NotifyPause (the scene's OnApplicationPause, then the device's listeners)
    static void SetPauseHandler(std::function<void(bool paused)> handler);
    /// Pauses or resumes through the handler (the window's single call site).
    static void NotifyPause(bool paused);

    // ---- Overlays: user-interface draw lists drawn over the 3D scene, lowest order first ----
    /// Registers a provider asked each frame for its list (null: nothing this frame). Equal
    /// orders draw in registration order. Returns an id for RemoveOverlay.
    static int AddOverlay(int order, std::function<const UiDrawList*()> provider);
    static void RemoveOverlay(int id);
    /// The game's user-interface list (order kOverlayUi); null removes it.
    static void SetUiDrawList(const UiDrawList* list);

    /// Draw calls and triangles of the last RenderFrame (0 when headless).
    struct Stats {
        int drawCalls = 0;
        size_t triangles = 0;
    };
    virtual Stats LastFrameStats() const { return {}; }

    /// Tells the cameras and the device the drawable size (backends call it when it changes).
    static void PublishScreenSize(Vec2 size);
    /// The overlays' draw lists for this frame, in drawing order (renderer backends use it).
    static void CollectOverlays(std::vector<const UiDrawList*>& out);

protected:
    explicit Renderer(const RenderConfig& config) : config_(config) {}
    /// Makes the renderer's GL context current on the calling thread (true) or lets go of it
    /// (false), to hand it from the thread that made it to the one that draws.
    virtual void BindContext(bool current) { (void)current; }
    RenderConfig config_;

private:
    friend class PendingRenderer;
};

/// A renderer being made (Renderer::Start).
class PendingRenderer {
public:
    PendingRenderer();
    PendingRenderer(PendingRenderer&& other) noexcept;
    PendingRenderer& operator=(PendingRenderer&& other) noexcept;
    /// Waits for the making; a renderer never handed over is destroyed.
    ~PendingRenderer();

    /// The drawable size the renderer has, or will have: an offscreen frame is made at exactly
    /// the size asked for.
    Vec2 DrawableSize() const;
    /// Waits until the renderer is made and hands it over, its context current on the calling
    /// thread; null (with Renderer::LastError()) when it could not be made, or was handed over.
    std::unique_ptr<Renderer> Finish();

private:
    friend class Renderer;
    struct State;
    void Drop();  // waits for the making and destroys what was not handed over
    std::unique_ptr<State> s_;
};

}  // namespace engine
