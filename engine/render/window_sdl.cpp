// The SDL2 window: creates the window (placed on the screen, with its icon, minimum size and
// letterboxed canvas) and its GLES 3 context, translates pointer events into engine::Input
// (pixels from the bottom-left of the canvas), keys into the back key, fullscreen and quit, and
// focus and minimising into pause notifications.
#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cmath>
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
    SdlWindow(SDL_Window* window, SDL_GLContext context, bool interactive, float canvasAspect)
        : window_(window),
          context_(context),
          interactive_(interactive),
          canvasAspect_(canvasAspect) {
        RefreshSize();
        RecordPlacement();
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
                case SDL_KEYDOWN:
                    OnKey(e.key);
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches also arrive as synthesised mouse events; the finger events carry
                    // them.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                        break;
                    if (e.type == SDL_MOUSEBUTTONDOWN) {
                        // A press on the bars around the canvas is not a press in the game.
                        if (OnCanvas(e.button.x, e.button.y))
                            Input::InjectPointerDown(FromWindow(e.button.x, e.button.y));
                    } else {
                        Input::InjectPointerUp(FromWindow(e.button.x, e.button.y));
                    }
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
    void MakeCurrent(bool current) override {
        SDL_GL_MakeCurrent(window_, current ? context_ : nullptr);
    }
    Vec2 DrawableSize() const override { return drawable_; }
    Rect CanvasRect() const override { return canvas_; }
    std::optional<WindowPlacement> Placement() const override {
        if (!interactive_) return std::nullopt;
        WindowPlacement p = placement_;
        p.fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
        return p;
    }

private:
    void OnKey(const SDL_KeyboardEvent& k) {
        const SDL_Keycode key = k.keysym.sym;
        const Uint16 mod = k.keysym.mod;
        if (key == SDLK_F11 || (key == SDLK_RETURN && (mod & KMOD_ALT))) {
            if (!k.repeat && interactive_) ToggleFullscreen();
        } else if (key == SDLK_q && (mod & KMOD_CTRL)) {
            quit_ = true;
        } else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
            // The phone's back key; held down, it does not repeat.
            if (!k.repeat) Input::InjectKeyDown(KeyCode::Escape);
        }
    }
    void ToggleFullscreen() {
        const bool on = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0;
        if (on) RecordPlacement();
        // Size and move events of the change itself arrive late (some still with the
        // fullscreen size after leaving it): they do not count as the player's placement.
        settleUntil_ = SDL_GetTicks64() + kSettleMs;
        if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning("Renderer: cannot ", on ? "enter" : "leave",
                         " fullscreen: ", SDL_GetError());
        } else {
            Log::Info("Renderer: ", on ? "fullscreen" : "windowed");
            if (!on) {  // back to the window the player had
                int top = 0, left = 0;
                SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr);
                SDL_SetWindowSize(window_, placement_.width, placement_.height);
                SDL_SetWindowPosition(window_, placement_.x + left, placement_.y + top);
            }
        }
        RefreshSize();
    }
    void OnWindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                RefreshSize();
                RecordPlacement();
                break;
            case SDL_WINDOWEVENT_MOVED:
                RecordPlacement();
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
    // The size and place to come back to: only a plain window's (not fullscreen, maximised or
    // minimised) counts.
    void RecordPlacement() {
        if (!interactive_) return;
        const Uint32 flags = SDL_GetWindowFlags(window_);
        if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
        if (SDL_GetTicks64() < settleUntil_) return;
        SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
        SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
        // A window manager places a new window by its frame: the place kept is the frame's, or
        // every session would open a border lower and to the right.
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
            placement_.x -= left;
            placement_.y -= top;
        }
    }
    // Pause notifications go out once per change, and never from the offscreen surface, which
    // has no player to leave it.
    void SetPaused(bool paused) {
        if (!interactive_ || paused == paused_) return;
        paused_ = paused;
        Log::Info("Renderer: ", paused ? "the window is minimised or out of focus; pausing"
                                       : "the window is back; resuming");
        Renderer::NotifyPause(paused);
    }
    void RefreshSize() {
        int w = 0, h = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
        if (dw <= 0 || dh <= 0) dw = w, dh = h;
        windowSize_ = Vec2(w > 0 ? w : 1, h > 0 ? h : 1);
        drawable_ = Vec2(dw > 0 ? dw : 1, dh > 0 ? dh : 1);
        canvas_ = FitCanvas(drawable_, canvasAspect_);
    }
    // Window coordinates (screen units from the top-left) → drawable pixels from the bottom-left.
    Vec2 ToDrawable(int x, int y) const {
        Vec2 scale = drawable_ / windowSize_;
        return {float(x) * scale.x, drawable_.y - float(y) * scale.y};
    }
    bool OnCanvas(int x, int y) const { return canvas_.Contains(ToDrawable(x, y)); }
    // Drawable pixels → canvas pixels from its bottom-left, held to the canvas so that a drag
    // that leaves it ends on its edge.
    Vec2 ToCanvas(Vec2 p) const {
        return {std::clamp(p.x - canvas_.x, 0.0f, canvas_.width),
                std::clamp(p.y - canvas_.y, 0.0f, canvas_.height)};
    }
    Vec2 FromWindow(int x, int y) const { return ToCanvas(ToDrawable(x, y)); }
    Vec2 FromNormalised(float x, float y) const {
        return ToCanvas({x * drawable_.x, (1.0f - y) * drawable_.y});
    }

    SDL_Window* window_;
    SDL_GLContext context_;
    bool interactive_;
    float canvasAspect_;
    bool quit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool minimised_ = false;
    SDL_FingerID finger_ = -1;
    Vec2 windowSize_{1, 1};
    Vec2 drawable_{1, 1};
    Rect canvas_{};
    WindowPlacement placement_{};
    static constexpr Uint64 kSettleMs = 500;
    Uint64 settleUntil_ = 0;
};

#if defined(__SANITIZE_ADDRESS__)
#define SS_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SS_LEAK_CHECKED 1
#endif
#endif

#ifdef SS_LEAK_CHECKED
// Mesa unloads its driver when the context goes, and what the driver still held then reads as
// leaked at exit, from frames nobody can name (so no suppression can match them). Under the
// leak checker the driver's libraries stay loaded to the end: their memory stays reachable, and
// whatever else they leave is reported with names that tools/lsan.supp can match.
int DriverLibrary(dl_phdr_info* info, size_t, void* out) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    for (const char* part : {"_dri.so", "libEGL_mesa", "libGLX_mesa", "libgallium"})
        if (name.find(part) != std::string::npos) {
            static_cast<std::vector<std::string>*>(out)->push_back(name);
            break;
        }
    return 0;
}
void KeepDriverLoaded() {
    std::vector<std::string> names;
    dl_iterate_phdr(DriverLibrary, &names);
    for (const std::string& name : names) {
        // Loaded already: this only marks it never to be unloaded.
        if (dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            Log::Debug("Renderer: ", name, " stays loaded for the leak checker");
        else
            Log::Debug("Renderer: cannot keep ", name, " loaded: ", dlerror());
    }
}
#else
void KeepDriverLoaded() {}
#endif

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

void SetIcon(SDL_Window* window, const RenderConfig& config) {
    const int n = config.iconSize;
    if (n <= 0 || config.iconRgba.size() != size_t(n) * size_t(n) * 4) return;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(config.iconRgba.data()), n, n, 32, n * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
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
    ScreenRect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config.width, config.height};
    if (!offscreen) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        std::vector<ScreenRect> usable;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect r;
            if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
                usable.push_back({r.x, r.y, r.w, r.h});
        }
        place = PlaceWindow(config, usable);
        Log::Debug("Renderer: window at ", place.x, ", ", place.y, ", ", place.width, " x ",
                   place.height, " (asked ", config.x, ", ", config.y, ", ", config.width, " x ",
                   config.height, config.fullscreen ? ", fullscreen" : "", ")");
    }
    SDL_Window* window =
        SDL_CreateWindow(config.title.c_str(), place.x, place.y, place.width, place.height, flags);
    if (!window) {
        std::string msg = std::string("cannot create the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail(offscreen ? RenderError::NoVideo : RenderError::NoWindow, msg);
    }
    if (!offscreen) {
        if (config.minWidth > 0 && config.minHeight > 0)
            SDL_SetWindowMinimumSize(window, config.minWidth, config.minHeight);
        SetIcon(window, config);
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        std::string msg = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return Fail(offscreen ? RenderError::NoVideo : RenderError::NoContext, msg);
    }
    SDL_GL_MakeCurrent(window, context);
    KeepDriverLoaded();
    if (SDL_GL_SetSwapInterval(!offscreen && config.vsync ? 1 : 0) != 0 && config.vsync &&
        !offscreen)
        Log::Info("Renderer: no vsync here (", SDL_GetError(), "); the frame cap paces frames");

    WindowResult r;
    r.window = std::make_unique<SdlWindow>(window, context, !offscreen, config.canvasAspect);
    return r;
}

void EndWindowThread() {
    SDL_TLSCleanup();
}

Rect FitCanvas(Vec2 drawable, float aspect) {
    const Rect whole{0, 0, drawable.x, drawable.y};
    if (aspect <= 0 || drawable.x <= 0 || drawable.y <= 0) return whole;
    float w = drawable.x, h = std::round(drawable.x / aspect);
    if (h > drawable.y) {
        h = drawable.y;
        w = std::round(drawable.y * aspect);
    }
    if (drawable.x - w < 2 && drawable.y - h < 2) return whole;  // rounding, not another shape
    return {std::floor((drawable.x - w) / 2), std::floor((drawable.y - h) / 2), w, h};
}

ScreenRect PlaceWindow(const RenderConfig& c, const std::vector<ScreenRect>& usableAreas) {
    ScreenRect r{0, 0, std::max(1, c.width), std::max(1, c.height)};
    const bool asked = c.x != kWindowCentred && c.y != kWindowCentred;
    if (usableAreas.empty()) {
        r.x = asked ? c.x : int(SDL_WINDOWPOS_CENTERED);
        r.y = asked ? c.y : int(SDL_WINDOWPOS_CENTERED);
        return r;
    }
    // The display that holds the top middle of the asked place (its title bar), else the first.
    const ScreenRect* area = &usableAreas[0];
    bool keep = false;
    if (asked)
        for (const ScreenRect& u : usableAreas) {
            const int px = c.x + r.width / 2, py = c.y;
            if (px >= u.x && px < u.x + u.width && py >= u.y && py < u.y + u.height) {
                area = &u;
                keep = true;
                break;
            }
        }
    const ScreenRect& u = *area;
    const double shape = double(r.width) / double(r.height);
    if (c.fitToDisplay) {
        r.height = int(u.height * 0.9);
        r.width = int(std::lround(r.height * shape));
    }
    if (r.width > u.width * 0.9 + 0.5 && c.fitToDisplay) {
        r.width = int(u.width * 0.9);
        r.height = int(std::lround(r.width / shape));
    }
    if (r.width > u.width || r.height > u.height) {  // never larger than the screen
        const double k = std::min(double(u.width) / r.width, double(u.height) / r.height);
        r.width = std::max(1, int(r.width * k));
        r.height = std::max(1, int(r.height * k));
    }
    if (c.minWidth > 0 && c.minHeight > 0) {
        r.width = std::max(r.width, std::min(c.minWidth, u.width));
        r.height = std::max(r.height, std::min(c.minHeight, u.height));
    }
    if (keep) {
        r.x = std::clamp(c.x, u.x, u.x + u.width - r.width);
        r.y = std::clamp(c.y, u.y, u.y + u.height - r.height);
    } else {
        r.x = u.x + (u.width - r.width) / 2;
        r.y = u.y + (u.height - r.height) / 2;
    }
    return r;
}

}  // namespace engine::detail
