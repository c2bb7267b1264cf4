// The glue between the window layer and the GL backend: the window makes the context current
// and reports the drawable size; the backend draws into whatever is current at that size.
#include "engine/render/camera.h"
#include "engine/render/gl_backend_private.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"

namespace engine::detail {
namespace {

class GlRenderer final : public Renderer {
public:
    GlRenderer(const RenderConfig& c, std::unique_ptr<Window> w, std::unique_ptr<GlBackend> b)
        : Renderer(c), window_(std::move(w)), backend_(std::move(b)) {}
    ~GlRenderer() override {
        backend_.reset();  // GL objects go while the context still exists
        window_.reset();
    }

    void BindContext(bool current) override { window_->MakeCurrent(current); }

    bool PumpEvents() override {
        bool open = window_->PumpEvents();
        PublishScreenSize(DrawableSize());
        return open;
    }
    void WaitEvents(int timeoutMs) override { window_->WaitEvents(timeoutMs); }
    void RenderFrame(Scene* scene) override {
        Vec2 size = DrawableSize();
        PublishScreenSize(size);
        CollectOverlays(overlays_);
        backend_->SetCanvas(window_->DrawableSize(), window_->CanvasRect());
        backend_->RenderFrame(scene, size, overlays_);
    }
    void Present() override {
        window_->Swap();
        // Nothing shows an offscreen frame, so nothing would make the driver finish it: wait
        // here, so that a frame loop is paced by real rendering work. The wait is for the
        // frame before this one, as a display's double buffering would: this frame is drawn
        // while the next is prepared. ReadPixels still sees a finished frame (it waits).
        if (config_.mode == RenderMode::Offscreen) backend_->EndFrame();
    }
    void Finish() override { backend_->Finish(); }
    // The game sees the canvas: the window's drawable, or its letterboxed middle.
    Vec2 DrawableSize() const override {
        const Rect c = window_->CanvasRect();
        return {c.width, c.height};
    }
    std::optional<WindowPlacement> windowPlacement() const override { return window_->Placement(); }
    std::vector<uint8_t> ReadPixels() override { return backend_->ReadPixels(DrawableSize()); }
    std::vector<uint8_t> ReadWindowPixels(Vec2& size) override {
        size = window_->DrawableSize();
        return backend_->ReadWindowPixels(size);
    }
    std::vector<uint8_t> ReadPixels(RenderTexture& target) override {
        return backend_->ReadPixels(target);
    }
    Stats LastFrameStats() const override {
        Stats s;
        backend_->FrameStats(s.drawCalls, s.triangles);
        return s;
    }

private:
    std::unique_ptr<Window> window_;
    std::unique_ptr<GlBackend> backend_;
    std::vector<const UiDrawList*> overlays_;
};

}  // namespace

std::unique_ptr<Renderer> CreateGlRenderer(const RenderConfig& config, RenderError& error,
                                           std::string& message) {
    GlBackend::PrepareAllocator();
    WindowResult w = CreateSdlWindow(config);
    if (!w.window) {
        error = w.error;
        message = w.message;
        return nullptr;
    }
    std::string fault;
    auto backend = GlBackend::Create(fault);
    if (!backend) {
        error = RenderError::ShaderFailed;
        message = fault;
        return nullptr;
    }
    return std::make_unique<GlRenderer>(config, std::move(w.window), std::move(backend));
}

}  // namespace engine::detail
