#pragma once
// Private to the render module: the interface pass of the GL backend. Draws user-interface
// lists over the frame, alpha blended, grouped into few draws (UiBatcher), clipped by scissor.
#include <GLES3/gl3.h>

#include <cstddef>
#include <string>

#include "engine/render/gl_state_private.h"
#include "engine/render/gl_uploads_private.h"
#include "engine/render/ui_batcher.h"
#include "engine/render/ui_draw.h"

namespace engine::detail {

class GlUiPass {
public:
    GlUiPass(GlState& state, GlUploads& uploads) : state_(state), uploads_(uploads) {}
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    /// Builds the programs and buffers; false with `error` set when the shaders do not build.
    bool Init(std::string& error);
    /// Draws the list into the bound framebuffer of size `drawable`; a list that refers past
    /// its vertices or indices is refused (logged once while it stays the same list).
    void Draw(const UiDrawList& list, Vec2 drawable);

private:
    struct Program {
        GLuint id = 0;
        GLint screen, flipV, tex;
        Vec2 screenSet{-1};  // the uScreen it holds
    };

    static bool ListValid(const UiDrawList& list);

    GlState& state_;
    GlUploads& uploads_;
    Program programs_[2];  // plain, textured
    UiBatcher batcher_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    size_t vboSize_ = 0, iboSize_ = 0;
    const UiDrawList* warnedList_ = nullptr;
};

}  // namespace engine::detail
