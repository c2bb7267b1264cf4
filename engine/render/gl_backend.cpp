// The GLES 3 backend: one frame is the cameras of the scene in depth order (the scene pass,
// gl_scene_pass_private.h), then the user-interface overlays (the interface pass,
// gl_ui_pass_private.h), over GL objects that the uploads keep in step with their assets
// (gl_uploads_private.h). Offscreen frames wait for the frame before them (EndFrame), so that
// the rasteriser shades one frame while the next is set up.
#include "engine/render/gl_backend_private.h"

#include <GLES3/gl3.h>

#include <malloc.h>

#include <cstring>

#include "engine/render/gl_scene_pass_private.h"
#include "engine/render/gl_state_private.h"
#include "engine/render/gl_ui_pass_private.h"
#include "engine/render/gl_uploads_private.h"

namespace engine::detail {
namespace {

class Gles3Backend final : public GlBackend {
public:
    bool Init(std::string& error) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
            error = std::string("an OpenGL ES 3 context is needed, got ") +
                    (version ? version : "none");
            return false;
        }
        // The interface programs prove that this driver builds our shaders. The mesh programs
        // are built when a draw first needs each one (a failure is logged then): compiling them
        // here would hold up the first frame, which shows only the interface, by ~8 ms.
        if (!ui_.Init(error)) return false;
        uploads_.Init();
        ActiveGpu() = &uploads_;
        return true;
    }

    ~Gles3Backend() override {
        DeleteCanvas();
        if (ActiveGpu() == &uploads_) ActiveGpu() = nullptr;
        if (frameFence_) glDeleteSync(frameFence_);
    }

    void RenderFrame(Scene* scene, Vec2 drawable,
                     const std::vector<const UiDrawList*>& overlays) override {
        state_.drawCalls = 0;
        state_.triangles = 0;
        cameras_.clear();
        for (Camera* c : Camera::allCameras())
            if (scene && c->gameObject()->scene() == scene) cameras_.push_back(c);
        // Insertion sort: stable (equal depths keep enable order) and, unlike std::stable_sort,
        // free of temporary buffers, so a steady frame allocates nothing.
        for (size_t i = 1; i < cameras_.size(); ++i)
            for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
                std::swap(cameras_[j], cameras_[j - 1]);

        // The frame starts from black so that a scene with no camera shows nothing stale,
        // unless the first camera on the screen clears all of it anyway (a second full clear
        // costs a software rasteriser a whole pass over the frame).
        glBindFramebuffer(GL_FRAMEBUFFER, state_.screen);
        glViewport(0, 0, GLsizei(drawable.x), GLsizei(drawable.y));
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        const Camera* firstOnScreen = nullptr;
        for (const Camera* c : cameras_)
            if (!c->targetTexture) {
                firstOnScreen = c;
                break;
            }
        if (!firstOnScreen || firstOnScreen->clearFlags != CameraClearFlags::SolidColor ||
            !CoversTarget(*firstOnScreen, drawable)) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        const Light* light = nullptr;
        if (Light* l = Light::main(); l && l->gameObject()->scene() == scene) light = l;
        for (Camera* c : cameras_) scene_.DrawCamera(*scene, *c, drawable, light);

        glBindFramebuffer(GL_FRAMEBUFFER, state_.screen);
        glViewport(0, 0, GLsizei(drawable.x), GLsizei(drawable.y));
        for (const UiDrawList* list : overlays)
            if (list) ui_.Draw(*list, drawable);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        state_.vao = 0;
        if (state_.screen) CopyCanvasToWindow();
    }

    void SetCanvas(Vec2 window, Rect canvas) override {
        window_ = window;
        canvas_ = canvas;
        const int w = int(canvas.width), h = int(canvas.height);
        const bool fills =
            canvas.x == 0 && canvas.y == 0 && w == int(window.x) && h == int(window.y);
        if (fills || w <= 0 || h <= 0) {
            DeleteCanvas();
            return;
        }
        if (state_.screen && canvasW_ == w && canvasH_ == h) return;
        DeleteCanvas();
        glGenRenderbuffers(1, &canvasColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, canvasColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &canvasDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, canvasDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glGenFramebuffers(1, &state_.screen);
        glBindFramebuffer(GL_FRAMEBUFFER, state_.screen);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  canvasColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                  canvasDepth_);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: the ", w, " x ", h,
                       " canvas framebuffer is incomplete; drawing over the whole window");
            DeleteCanvas();
            return;
        }
        canvasW_ = w;
        canvasH_ = h;
    }

    std::vector<uint8_t> ReadPixels(Vec2 drawable) override {
        glBindFramebuffer(GL_FRAMEBUFFER, state_.screen);
        auto px = ReadBound(int(drawable.x), int(drawable.y));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }

    std::vector<uint8_t> ReadWindowPixels(Vec2 window) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ReadBound(int(window.x), int(window.y));
    }

    std::vector<uint8_t> ReadPixels(RenderTexture& rt) override {
        if (!rt.gpuFramebuffer) return {};
        glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
        auto px = ReadBound(rt.width(), rt.height());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return px;
    }

    void Finish() override { glFinish(); }

    void EndFrame() override {
        GLsync previous = frameFence_;
        frameFence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (previous) {
            glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, GL_TIMEOUT_IGNORED);
            glDeleteSync(previous);
        }
    }

    void FrameStats(int& drawCalls, size_t& triangles) const override {
        drawCalls = state_.drawCalls;
        triangles = state_.triangles;
    }

private:
    // The bars are cleared and the canvas copied pixel for pixel to its place in the window.
    void CopyCanvasToWindow() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glViewport(0, 0, GLsizei(window_.x), GLsizei(window_.y));
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, state_.screen);
        const GLint x = GLint(canvas_.x), y = GLint(canvas_.y);
        glBlitFramebuffer(0, 0, canvasW_, canvasH_, x, y, x + canvasW_, y + canvasH_,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void DeleteCanvas() {
        if (state_.screen) glDeleteFramebuffers(1, &state_.screen);
        if (canvasColor_) glDeleteRenderbuffers(1, &canvasColor_);
        if (canvasDepth_) glDeleteRenderbuffers(1, &canvasDepth_);
        state_.screen = canvasColor_ = canvasDepth_ = 0;
        canvasW_ = canvasH_ = 0;
    }

    std::vector<uint8_t> ReadBound(int w, int h) {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        // GL rows run from the bottom; images run from the top.
        const size_t row = size_t(w) * 4;
        std::vector<uint8_t> tmp(row);
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* a = px.data() + size_t(y) * row;
            uint8_t* b = px.data() + size_t(h - 1 - y) * row;
            std::memcpy(tmp.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, tmp.data(), row);
        }
        return px;
    }

    // The passes are declared after the uploads whose GL objects they draw, so they go first.
    GlState state_;
    GlUploads uploads_{state_};
    GlScenePass scene_{state_, uploads_};
    GlUiPass ui_{state_, uploads_};
    std::vector<Camera*> cameras_;
    GLsync frameFence_ = nullptr;  // the last frame ended, until the next one ends
    // The letterboxed canvas (state_.screen is its framebuffer), or none.
    Vec2 window_{0, 0};
    Rect canvas_{};
    GLuint canvasColor_ = 0, canvasDepth_ = 0;
    int canvasW_ = 0, canvasH_ = 0;
};

}  // namespace

void GlBackend::PrepareAllocator() {
    // Mesa's software rasteriser allocates and frees large vertex buffers on every draw. With
    // glibc's defaults each is a fresh mapping (or a heap grown and trimmed again), so every draw
    // pays page faults; keeping freed memory for reuse removes that cost. Set before the driver
    // loads: its start (relocating LLVM, building the first shaders) grows the heaps of the
    // thread it runs on step by step otherwise, each step a system call that every thread of
    // the process feels.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

std::unique_ptr<GlBackend> GlBackend::Create(std::string& error) {
    auto b = std::make_unique<Gles3Backend>();
    if (!b->Init(error)) return nullptr;
    return b;
}

}  // namespace engine::detail
