// The renderer's mode-independent parts: overlays, pause notifications, screenshots, and the
// headless (null) renderer.
#include "engine/render/renderer.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <system_error>
#include <thread>

#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/render/gpu_hooks.h"
#include "engine/render/texture_loader.h"
#include "engine/render/window.h"

namespace engine {

namespace detail {
GpuReleaser*& ActiveGpu() {
    static GpuReleaser* gpu = nullptr;
    return gpu;
}
}  // namespace detail

namespace {

struct Overlay {
    int id;
    int order;
    std::function<const UiDrawList*()> provider;
};

std::vector<Overlay>& Overlays() {
    static std::vector<Overlay> list;
    return list;
}
int g_nextOverlay = 1;
int g_uiOverlay = 0;
const UiDrawList* g_uiList = nullptr;

std::function<void(bool)>& PauseHandler() {
    static std::function<void(bool)> handler;
    return handler;
}

Renderer* g_current = nullptr;
RenderError g_lastError = RenderError::None;
std::string g_lastMessage;

// Headless: every call works and nothing is drawn. The frame size is the configured one, so
// camera maths and the user-interface layout see the same screen as an offscreen run.
class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(const RenderConfig& c) : Renderer(c) {}
    bool PumpEvents() override { return true; }
    void RenderFrame(Scene*) override { PublishScreenSize(DrawableSize()); }
    void Present() override {}
    Vec2 DrawableSize() const override { return Vec2(config_.width, config_.height); }
    std::vector<uint8_t> ReadPixels() override { return {}; }
    std::vector<uint8_t> ReadPixels(RenderTexture&) override { return {}; }
};

}  // namespace

void Renderer::PublishScreenSize(Vec2 size) {
    const int w = int(size.x), h = int(size.y);
    if (Vec2(w, h) == Camera::screenSize() && Device::screenWidth() == w &&
        Device::screenHeight() == h)
        return;
    Camera::SetScreenSize(w, h);
    Device::SetScreenSize(w, h);
}

namespace detail {
// In render_glue.cpp: the windowed and offscreen renderers.
std::unique_ptr<Renderer> CreateGlRenderer(const RenderConfig& config, RenderError& error,
                                           std::string& message);
}  // namespace detail

namespace {

bool g_pending = false;  // a renderer is being made (Renderer::Start)

// A config that can make a renderer now; false with the error set (and logged) otherwise.
bool CanMake(const RenderConfig& config) {
    g_lastError = RenderError::None;
    g_lastMessage.clear();
    if (g_current || g_pending) {
        g_lastError = RenderError::BadConfig;
        g_lastMessage = "a renderer already exists; destroy it before making another";
        Log::Error("Renderer: ", g_lastMessage);
        return false;
    }
    if (config.width < 1 || config.height < 1 || config.width > 16384 || config.height > 16384) {
        g_lastError = RenderError::BadConfig;
        g_lastMessage =
            Cat("frame size ", config.width, " x ", config.height, " is outside 1..16384");
        Log::Error("Renderer: ", g_lastMessage);
        return false;
    }
    return true;
}

// Makes the renderer (any thread: it touches nothing but its own state and the GL driver).
std::unique_ptr<Renderer> Make(const RenderConfig& config, RenderError& error,
                               std::string& message) {
    if (config.mode == RenderMode::Headless) return std::make_unique<NullRenderer>(config);
    return detail::CreateGlRenderer(config, error, message);
}

// Takes a made renderer into use on the calling thread; null, logged, when it was not made.
std::unique_ptr<Renderer> Adopt(std::unique_ptr<Renderer> r, RenderError error,
                                std::string message) {
    if (!r) {
        g_lastError = error;
        g_lastMessage = std::move(message);
        // No display is the caller's to tell the player (it may choose another mode).
        if (g_lastError == RenderError::NoDisplay)
            Log::Debug("Renderer: ", g_lastMessage);
        else
            Log::Error("Renderer: ", g_lastMessage);
        return nullptr;
    }
    Renderer::PublishScreenSize(r->DrawableSize());
    g_current = r.get();
    return r;
}

}  // namespace

std::unique_ptr<Renderer> Renderer::Create(const RenderConfig& config) {
    if (!CanMake(config)) return nullptr;
    RegisterTextureLoader();
    RenderError error = RenderError::None;
    std::string message;
    std::unique_ptr<Renderer> r = Make(config, error, message);
    return Adopt(std::move(r), error, std::move(message));
}

struct PendingRenderer::State {
    RenderConfig config;
    std::thread thread;  // making an offscreen renderer
    std::unique_ptr<Renderer> made;
    RenderError error = RenderError::None;
    std::string message;
    bool done = false;  // handed over (or never started)
};

PendingRenderer::PendingRenderer() : s_(std::make_unique<State>()) {
    s_->done = true;
}
PendingRenderer::PendingRenderer(PendingRenderer&& other) noexcept = default;

PendingRenderer& PendingRenderer::operator=(PendingRenderer&& other) noexcept {
    if (this != &other) {
        Drop();
        s_ = std::move(other.s_);
    }
    return *this;
}

PendingRenderer::~PendingRenderer() {
    Drop();
}

void PendingRenderer::Drop() {
    if (!s_) return;
    if (s_->thread.joinable()) s_->thread.join();
    if (!s_->done) {
        g_pending = false;
        // Its GL objects go with the context current here.
        if (s_->made) s_->made->BindContext(true);
    }
    s_.reset();
}

Vec2 PendingRenderer::DrawableSize() const {
    if (!s_) return Vec2(0);  // moved from
    if (!s_->thread.joinable() && s_->made) return s_->made->DrawableSize();
    const Rect canvas =
        detail::FitCanvas(Vec2(s_->config.width, s_->config.height), s_->config.canvasAspect);
    return Vec2(canvas.width, canvas.height);
}

std::unique_ptr<Renderer> PendingRenderer::Finish() {
    if (!s_ || s_->done) return nullptr;
    if (s_->thread.joinable()) s_->thread.join();
    s_->done = true;
    g_pending = false;
    if (s_->made) s_->made->BindContext(true);
    return Adopt(std::move(s_->made), s_->error, std::move(s_->message));
}

PendingRenderer Renderer::Start(const RenderConfig& config) {
    PendingRenderer p;
    PendingRenderer::State& s = *p.s_;
    s.config = config;
    if (!CanMake(config)) return p;
    RegisterTextureLoader();
    s.done = false;
    if (config.mode == RenderMode::Offscreen) {
        g_pending = true;
        try {
            s.thread = std::thread([&s] {
                s.made = Make(s.config, s.error, s.message);
                if (s.made) s.made->BindContext(false);  // for the thread that draws
                detail::EndWindowThread();
            });
            return p;
        } catch (const std::system_error&) {
            // No thread to be had: made here and now.
        }
    }
    s.made = Make(config, s.error, s.message);
    return p;
}

RenderError Renderer::LastError() {
    return g_lastError;
}
const std::string& Renderer::LastErrorMessage() {
    return g_lastMessage;
}
Renderer* Renderer::Current() {
    return g_current;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
}

bool Renderer::SaveScreenshotPng(const std::string& path) {
    Vec2 size;
    std::vector<uint8_t> px = ReadWindowPixels(size);
    if (px.empty()) {
        Log::Error("Renderer: no frame to save as ", path, " (headless renderers draw nothing)");
        return false;
    }
    int w = int(size.x), h = int(size.y);
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4)) {
        Log::Error("Renderer: cannot write the screenshot ", path);
        return false;
    }
    return true;
}

void Renderer::SetPauseHandler(std::function<void(bool)> handler) {
    PauseHandler() = std::move(handler);
}

void Renderer::NotifyPause(bool paused) {
    if (PauseHandler())
        PauseHandler()(paused);
    else
        Device::NotifyPause(paused);  // the scene's OnApplicationPause, then device listeners
}

int Renderer::AddOverlay(int order, std::function<const UiDrawList*()> provider) {
    auto& list = Overlays();
    const int id = g_nextOverlay++;
    Overlay o{id, order, std::move(provider)};
    // Kept sorted by order, then by registration, so drawing just walks the list.
    auto at = std::upper_bound(list.begin(), list.end(), order,
                               [](int ord, const Overlay& x) { return ord < x.order; });
    list.insert(at, std::move(o));
    return id;
}

void Renderer::RemoveOverlay(int id) {
    std::erase_if(Overlays(), [id](const Overlay& o) { return o.id == id; });
    if (id == g_uiOverlay) g_uiOverlay = 0;
}

void Renderer::SetUiDrawList(const UiDrawList* list) {
    g_uiList = list;
    if (list && !g_uiOverlay) g_uiOverlay = AddOverlay(kOverlayUi, [] { return g_uiList; });
    if (!list && g_uiOverlay) RemoveOverlay(g_uiOverlay);
}

void Renderer::CollectOverlays(std::vector<const UiDrawList*>& out) {
    out.clear();
    for (const Overlay& o : Overlays())
        if (o.provider)
            if (const UiDrawList* l = o.provider()) out.push_back(l);
}

}  // namespace engine
