/*
 * Turns a list of interface vertices and commands into GL draws laid over the bound framebuffer.
 * Init has to succeed first, since it builds the two programs and the vertex array that Draw
 * relies on. Draw then checks the list, lets the batcher regroup it, streams vertices and indices
 * into reused buffers and issues one GL draw per batch. Programs, the vertex array and textures
 * are recorded in the shared GlState as they are bound, so that other passes can tell what is
 * current.
 */
#include "engine/render/gl_ui_pass_private.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/core.h"
#include "engine/render/gl_shaders_private.h"

namespace engine::detail {

// User-interface vertices are uploaded as the list holds them.
static_assert(sizeof(UiVertex) == 20);

bool GlUiPass::Init(std::string& error) {
    for (int textured = 0; textured < 2; ++textured) {
        Program& p = programs_[textured];
        p.id = LinkProgram(kUiVertex, kUiFragment, textured ? "#define TEX\n" : "", error);
        if (!p.id) return false;
        p.screen = glGetUniformLocation(p.id, "uScreen");
        p.flipV = glGetUniformLocation(p.id, "uFlipV");
        p.tex = glGetUniformLocation(p.id, "uTex");
        glUseProgram(p.id);
        state_.program = p.id;
        // Unit 0 is the one whose texture GlState tracks. The plain program does not declare uTex,
        // so its location is -1 and there is nothing to set.
        if (p.tex >= 0) glUniform1i(p.tex, 0);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    // Normalised, so a byte of 255 arrives as 1.0. The shader reverses the order: 0xFF8000FF lies
    // in memory as FF 00 80 FF and comes out as red 1, green 0.5, blue 0, alpha 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
    glBindVertexArray(0);
    return true;
}

GlUiPass::~GlUiPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    for (Program& p : programs_) glDeleteProgram(p.id);
}

bool GlUiPass::ListValid(const UiDrawList& list) {
    const uint32_t nv = uint32_t(list.vertices.size());
    for (uint32_t i : list.indices)
        if (i >= nv) return false;
    // The sum is taken in 64 bits: in 32 bits, 4294967290 + 12 would wrap to 6 and pass.
    for (const UiDrawCommand& c : list.commands)
        if (uint64_t(c.firstIndex) + c.indexCount > list.indices.size()) return false;
    return true;
}

void GlUiPass::Draw(const UiDrawList& list, Vec2 drawable) {
    if (list.commands.empty() || list.indices.empty()) return;
    if (!ListValid(list)) {
        if (warnedList_ != &list)
            Log::Error(
                "Renderer: a user-interface draw list refers past its vertices or indices; not "
                "drawn");
        warnedList_ = &list;
        return;
    }
    batcher_.Build(list);
    const std::vector<uint32_t>& indices = batcher_.indices();
    if (indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a half-transparent panel
    // gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    state_.vao = vao_;
    // Buffers grow and are then reused: steady frames allocate nothing.
    const size_t vbytes = list.vertices.size() * sizeof(UiVertex);
    const size_t ibytes = indices.size() * sizeof(uint32_t);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    if (vbytes > vboSize_) {
        // With 4000 bytes held, a need of 5000 grows the buffer to 8000, a need of 9000 to 9000.
        vboSize_ = std::max(vbytes, vboSize_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboSize_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), list.vertices.data());
    // The index buffer needs no bind here: its binding belongs to the vertex array bound above.
    if (ibytes > iboSize_) {
        iboSize_ = std::max(ibytes, iboSize_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(iboSize_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices.data());

    bool scissor = false;
    for (const UiBatch& b : batcher_.batches()) {
        const UiDrawCommand& first = *b.command;
        if (first.clip) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            glScissor(first.clipX, first.clipY, first.clipW, first.clipH);
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        Program& p = programs_[b.texture ? 1 : 0];
        state_.UseProgram(p.id);
        // A program keeps its uniforms between frames, so the size is sent only when it changes,
        // separately for each program.
        if (p.screenSet != drawable) {
            p.screenSet = drawable;
            glUniform2f(p.screen, drawable.x, drawable.y);
        }
        if (b.texture) {
            bool flip = false;
            uploads_.BindTexture(const_cast<Texture*>(b.texture), flip);
            glUniform1f(p.flipV, flip ? 1.0f : 0.0f);
        }
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
        state_.CountDraw(b.indexCount);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Clearing depth obeys this mask, so leaving it off would stop later depth clears. Depth
    // testing and face culling stay disabled on return.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::detail
