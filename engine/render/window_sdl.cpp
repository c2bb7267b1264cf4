// The SDL2 window: creates the window and its GLES 3 context, translates pointer events into
// engine::Input (pixels from the bottom-left of the drawable) and window focus into pause
// notifications.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/log.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/window.h"

namespace engine::detail {
namespace {

class SdlWindow final : public Window {
public:
    SdlWindow(SDL_Window* window, SDL_GLContext context, bool interactive)
        : window_(window), context_(context), interactive_(interactive) {
        RefreshSize();
    }
    ~SdlWindow() override {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool PumpEvents() override {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT:
                    OnWindowEvent(e.window);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    SetPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    SetPaused(false);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches also arrive as synthesised mouse events; the finger events carry
                    // them.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                        break;
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        Input::InjectPointerDown(FromWindow(e.button.x, e.button.y));
                    else
                        Input::InjectPointerUp(FromWindow(e.button.x, e.button.y));
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    Input::InjectPointerMove(FromWindow(e.motion.x, e.motion.y));
                    break;
                case SDL_FINGERDOWN:
                    if (finger_ != -1) break;  // only the first touch is the pointer
                    finger_ = e.tfinger.fingerId;
                    Input::InjectPointerDown(FromNormalised(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERMOTION:
                    if (e.tfinger.fingerId == finger_)
                        Input::InjectPointerMove(FromNormalised(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    if (e.tfinger.fingerId != finger_) break;
                    finger_ = -1;
                    Input::InjectPointerUp(FromNormalised(e.tfinger.x, e.tfinger.y));
                    break;
                default:
                    break;
            }
        }
        return !quit_;
    }

    // The event stays queued for PumpEvents; the X11 driver waits on its connection, so this
    // costs no CPU.
    void WaitEvents(int timeoutMs) override { SDL_WaitEventTimeout(nullptr, timeoutMs); }
    void Swap() override { SDL_GL_SwapWindow(window_); }
    Vec2 DrawableSize() const override { return drawable_; }

private:
    void OnWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                RefreshSize();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
                minimised_ = false;
                SetPaused(!focused_);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                SetPaused(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                SetPaused(minimised_);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = true;
                break;
            default:
                break;
        }
    }
    // Pause notifications go out once per change, and never from the offscreen surface, which
    // has no player to leave it.
    void SetPaused(bool paused) {
        if (!interactive_ || paused == paused_) return;
        paused_ = paused;
        Renderer::NotifyPause(paused);
    }
    void RefreshSize() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (dw <= 0 || dh <= 0) dw = w, dh = h;
        windowSize_ = Vec2(w > 0 ? w : 1, h > 0 ? h : 1);
        drawable_ = Vec2(dw > 0 ? dw : 1, dh > 0 ? dh : 1);
    }
    // Window coordinates (screen units from the top-left) → drawable pixels from the bottom-left.
    Vec2 FromWindow(int x, int y) const {
        Vec2 scale = drawable_ / windowSize_;
        return {float(x) * scale.x, drawable_.y - float(y) * scale.y};
    }
    Vec2 FromNormalised(float x, float y) const {
        return {x * drawable_.x, (1.0f - y) * drawable_.y};
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    bool interactive_;
    bool quit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    SDL_FingerID finger_ = -1;
    Vec2 windowSize_{1, 1};
    Vec2 drawable_{1, 1};
};

// The one line a player reads when there is no display to open a window on.
std::string NoDisplayMessage() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    std::string where;
    if (w && *w) where = std::string("WAYLAND_DISPLAY=") + w;
    if (x && *x) where += (where.empty() ? "" : " or ") + std::string("DISPLAY=") + x;
    return (where.empty() ? std::string("no display to open a window on")
                          : "no display server answers at " + where) +
           " (use --offscreen or --headless to run without a window)";
}

WindowResult Fail(RenderError error, std::string message) {
    WindowResult r;
    r.error = error;
    r.message = std::move(message);
    return r;
}

}  // namespace

WindowResult CreateSdlWindow(const RenderConfig& config) {
    const bool offscreen = config.mode == RenderMode::Offscreen;
    // The offscreen driver renders through EGL into a surface of its own: real GL, no display.
    // The variable is put back afterwards so that a later windowed renderer (or a child
    // process) is not sent offscreen too.
    const char* before = std::getenv("SDL_VIDEODRIVER");
    const std::string previous = before ? before : "";
    if (offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    } else if (previous.empty()) {
        // A window goes to the display server the environment names, and nowhere else: SDL
        // would otherwise go on to its offscreen driver when the server does not answer, and
        // the game would run on with a window nobody can see.
        std::string drivers;
        if (const char* w = std::getenv("WAYLAND_DISPLAY"); w && *w) drivers = "wayland";
        if (const char* x = std::getenv("DISPLAY"); x && *x)
            drivers += drivers.empty() ? "x11" : ",x11";
        if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreen) {
        if (before)
            setenv("SDL_VIDEODRIVER", previous.c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }
    if (!offscreen && previous.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    if (started != 0) {
        if (!offscreen) return Fail(RenderError::NoDisplay, NoDisplayMessage());
        return Fail(RenderError::NoVideo,
                    std::string("SDL video did not start: ") + SDL_GetError());
    }
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !offscreen && previous.empty() && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail(RenderError::NoDisplay, NoDisplayMessage());
    }

    Device::ApplyToVideo();  // the screen-sleep switch needs video up
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         config.width, config.height, flags);
    if (!window) {
        std::string msg = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail(offscreen ? RenderError::NoVideo : RenderError::NoWindow, msg);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string msg = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail(offscreen ? RenderError::NoVideo : RenderError::NoContext, msg);
    }
    SDL_GL_MakeCurrent(window, context);
    if (SDL_GL_SetSwapInterval(!offscreen && config.vsync ? 1 : 0) != 0 && config.vsync &&
        !offscreen)
        Log::Info("Renderer: no vsync here (", SDL_GetError(), "); the frame cap paces frames");

    WindowResult r;
    r.window = std::make_unique<SdlWindow>(window, context, !offscreen);
    return r;
}

}  // namespace engine::detail
