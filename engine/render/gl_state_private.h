#pragma once
// Private to the render module: what the GL backend's parts share of the one context: the
// bindings they last made (so that a repeated bind costs no GL call) and the frame's counts.
#include <GLES3/gl3.h>

#include <cstddef>

namespace engine::detail {

struct GlState {
    GLuint program = 0;  // in use
    GLuint texture = 0;  // bound to GL_TEXTURE_2D on unit 0
    GLuint vao = 0;      // bound vertex array; 0 when unknown (an upload bound its own)
    GLuint screen = 0;   // the framebuffer that is the screen: 0, or a letterboxed canvas's
    int drawCalls = 0;   // this frame
    size_t triangles = 0;

    void UseProgram(GLuint id) {
        if (program == id) return;
        glUseProgram(id);
        program = id;
    }
    void BindVertexArray(GLuint id) {
        if (vao == id) return;
        glBindVertexArray(id);
        vao = id;
    }
    void CountDraw(size_t indexCount) {
        ++drawCalls;
        triangles += indexCount / 3;
    }
};

}  // namespace engine::detail
