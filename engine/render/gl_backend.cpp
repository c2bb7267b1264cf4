// The GLES 3 backend: uploads meshes and textures when their version changes, draws each camera
// (objects outside its view skipped; opaque ones near to far, then transparent ones back to
// front), then the user-interface overlays alpha blended, grouped into few draws.
//
// A software rasteriser runs its vertex stage and sets up every triangle on the calling thread
// alone, while its own threads shade pixels. So this thread is kept for what only it can do:
// - skinned bodies are posed on a small job pool (one body per piece), into a buffer per body,
//   and drawn with the plain world-space program; small static meshes of one material are
//   placed in world space and drawn as one batch (gl_posed.h). Both leave out the triangles GL
//   would not draw (facing away, or between the pixel centres), so the pixels are the same;
// - the scenery is flushed to the rasteriser before the bodies are set up, and offscreen frames
//   wait for the frame before them (EndFrame), so shading overlaps the next frame's setup;
// - a changed texture goes into a new image rather than over one that queued frames read.
#include "engine/render/gl_backend.h"

#include <GLES3/gl3.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <unordered_set>

#include "engine/render/camera.h"
#include "engine/render/gl_posed.h"
#include "engine/render/gl_shaders.h"
#include "engine/render/gpu_hooks.h"
#include "engine/render/job_pool.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinning.h"
#include "engine/render/ui_batcher.h"

namespace engine::detail {
namespace {

struct MeshProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProj, view, texST, flipV, tex, color, lightDir, lightColor,
        ambient, fogColor, fog;
    uint64_t stamp = 0;  // camera pass whose uniforms it holds
    bool built = false;
};

struct UiProgram {
    GLuint id = 0;
    GLint screen, flipV, tex;
    Vec2 screenSet{-1};  // the uScreen it holds
};

// User-interface vertices are uploaded as the list holds them.
static_assert(sizeof(UiVertex) == 20);

struct MeshGpu {
    Mesh* mesh = nullptr;
    GLuint vao = 0, vbo = 0, ibo = 0;
    uint64_t version = 0;
    bool valid = false;
    bool skinned = false;
    bool singleBone = false;  // every vertex weighs fully on its first bone
    Vec3 centre{0};           // bounding sphere of the positions, for culling and sorting
    float radius = 0;
    std::vector<Vec3> computedNormals;  // when the mesh has none (skinning reads them)
    uint64_t buffersId = 0;             // new for every set of GL objects (GL names are reused)
};

struct DrawItem {
    const MeshRenderer* renderer;
    uint32_t vao;  // of the mesh (slots may move while a frame is gathered: no pointers)
    const Material* material;
    SubMesh sub;
    int subIndex;    // which sub-mesh (skinned bodies draw their own culled copy of it)
    int program;     // index into programs_
    int skin;        // index into skins_, or -1
    int batch;       // index into batches_, or -1
    float distance;  // squared distance from the camera, for sorting
    uint32_t order;  // gathering order, the tie-break of equal distances
};

Mat3 NormalMatrix(const Mat4& m) {
    return glm::transpose(glm::inverse(Mat3(m)));
}

class Gles3Backend final : public GlBackend, public GpuReleaser {
public:
    bool Init(std::string& error) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
            error = std::string("an OpenGL ES 3 context is needed, got ") +
                    (version ? version : "none");
            return false;
        }
        // The fullest variant proves the shaders build on this driver; the rest follow on use.
        if (!BuildProgram(kLit | kWorld | kTex | kFog | kFlat, error) || !BuildProgram(0, error))
            return false;
        for (int textured = 0; textured < 2; ++textured) {
            UiProgram& p = uiPrograms_[textured];
            p.id = LinkProgram(kUiVertex, kUiFragment, textured ? "#define TEX\n" : "", error);
            if (!p.id) return false;
            p.screen = glGetUniformLocation(p.id, "uScreen");
            p.flipV = glGetUniformLocation(p.id, "uFlipV");
            p.tex = glGetUniformLocation(p.id, "uTex");
            glUseProgram(p.id);
            currentProgram_ = p.id;
            if (p.tex >= 0) glUniform1i(p.tex, 0);
        }

        white_ = SolidTexture(0xFFFFFFFFu);
        black_ = SolidTexture(0x000000FFu);

        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVbo_);
        glGenBuffers(1, &uiIbo_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offsetof(UiVertex, rgba)));
        glBindVertexArray(0);

        meshes_.resize(1);  // slot 0 means "none"
        ActiveGpu() = this;
        // Mesa's software rasteriser allocates and frees large vertex buffers on every draw.
        // With glibc's defaults each is a fresh mapping (or a heap grown and trimmed again), so
        // every draw pays page faults; keeping freed memory for reuse removes that cost.
        mallopt(M_MMAP_THRESHOLD, 64 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
        return true;
    }

    // Feature bits of a mesh program.
    static constexpr int kLit = 1, kTex = 8, kFog = 16, kFlat = 32, kWorld = 64;
    static constexpr int kPrograms = 128;

    bool BuildProgram(int key, std::string& error) {
        std::string defines;
        if (key & kLit) defines += "#define LIT\n";
        if (key & kWorld) defines += "#define WORLD\n";
        if (key & kTex) defines += "#define TEX\n";
        if (key & kFog) defines += "#define FOG\n";
        if (key & kFlat) defines += "#define FLAT\n";
        MeshProgram& p = programs_[key];
        p.built = true;
        p.id = LinkProgram(kMeshVertex, kMeshFragment, defines, error);
        if (!p.id) return false;
        p.model = glGetUniformLocation(p.id, "uModel");
        p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
        p.viewProj = glGetUniformLocation(p.id, "uViewProj");
        p.view = glGetUniformLocation(p.id, "uView");
        p.texST = glGetUniformLocation(p.id, "uTexST");
        p.flipV = glGetUniformLocation(p.id, "uFlipV");
        p.tex = glGetUniformLocation(p.id, "uTex");
        p.color = glGetUniformLocation(p.id, "uColor");
        p.lightDir = glGetUniformLocation(p.id, "uLightDir");
        p.lightColor = glGetUniformLocation(p.id, "uLightColor");
        p.ambient = glGetUniformLocation(p.id, "uAmbient");
        p.fogColor = glGetUniformLocation(p.id, "uFogColor");
        p.fog = glGetUniformLocation(p.id, "uFog");
        glUseProgram(p.id);
        currentProgram_ = p.id;
        if (p.tex >= 0) glUniform1i(p.tex, 0);
        return true;
    }

    // The program of a feature set, built on first use; null (logged once) if it fails.
    MeshProgram* Program(int key) {
        MeshProgram& p = programs_[key];
        if (!p.built) {
            std::string error;
            if (!BuildProgram(key, error))
                Log::Error("Renderer: shader variant ", key, " failed: ", error);
        }
        return p.id ? &p : nullptr;
    }

    ~Gles3Backend() override {
        if (ActiveGpu() == this) ActiveGpu() = nullptr;
        if (frameFence_) glDeleteSync(frameFence_);
        for (Texture* t : textures_) {
            glDeleteTextures(1, &t->gpuName);
            t->gpuName = 0;
            t->gpuVersion = 0;
        }
        for (MeshGpu& m : meshes_)
            if (m.mesh) {
                m.mesh->gpuSlot = 0;
                DeleteMeshObjects(m);
            }
        for (RenderTexture* rt : targets_) DeleteTarget(*rt);
        jobs_.Wait();
        for (SkinSlot& slot : skins_) DeleteBuffers(slot.vao, slot.vbo, slot.ibo);
        for (BatchSlot& slot : batches_) DeleteBuffers(slot.vao, slot.vbo, slot.ibo);
        GLuint names[2] = {white_, black_};
        glDeleteTextures(2, names);
        glDeleteVertexArrays(1, &uiVao_);
        glDeleteBuffers(1, &uiVbo_);
        glDeleteBuffers(1, &uiIbo_);
        for (MeshProgram& p : programs_) glDeleteProgram(p.id);
        for (UiProgram& p : uiPrograms_) glDeleteProgram(p.id);
    }

    // ---- GpuReleaser ----
    void Forget(Texture& t) override {
        if (textures_.erase(&t)) glDeleteTextures(1, &t.gpuName);
        t.gpuName = 0;
        t.gpuVersion = 0;
    }
    void Forget(Mesh& mesh) override {
        uint32_t slot = mesh.gpuSlot;
        if (slot > 0 && slot < meshes_.size() && meshes_[slot].mesh == &mesh) {
            DeleteMeshObjects(meshes_[slot]);
            meshes_[slot] = MeshGpu{};
            freeSlots_.push_back(slot);
        }
        mesh.gpuSlot = 0;
    }
    void Forget(RenderTexture& rt) override {
        if (targets_.erase(&rt)) DeleteTarget(rt);
    }

    // ---- Frame ----
    void RenderFrame(Scene* scene, Vec2 drawable,
                     const std::vector<const UiDrawList*>& overlays) override {
        drawCalls_ = 0;
        triangles_ = 0;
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
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
        light_ = nullptr;
        if (Light* l = Light::main(); l && l->gameObject()->scene() == scene) light_ = l;
        for (Camera* c : cameras_) DrawCamera(*scene, *c, drawable);

        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, GLsizei(drawable.x), GLsizei(drawable.y));
        for (const UiDrawList* list : overlays)
            if (list) DrawUi(*list, drawable);
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
        boundVao_ = 0;
    }

    std::vector<uint8_t> ReadPixels(Vec2 drawable) override {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return ReadBound(int(drawable.x), int(drawable.y));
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
        drawCalls = drawCalls_;
        triangles = triangles_;
    }

private:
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

    GLuint SolidTexture(uint32_t rgba) {
        uint8_t px[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8),
                         uint8_t(rgba)};
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return t;
    }

    // The GL name to sample for a texture, uploading its pixels when they changed. `flip` is set
    // for render targets, whose image is stored bottom row first.
    GLuint TextureName(Texture* t, bool& flip) {
        flip = false;
        if (!t) return white_;
        if (t->renderTarget) {
            flip = true;
            return t->gpuName ? t->gpuName : black_;
        }
        if (t->gpuName && t->gpuVersion == t->version()) return t->gpuName;
        const size_t need = size_t(t->width()) * size_t(t->height()) * 4;
        if (t->pixels().size() != need) {
            if (t->gpuVersion != t->version())
                Log::Error("Renderer: a ", t->width(), " x ", t->height(), " texture holds ",
                           t->pixels().size(), " bytes (needs ", need, "); drawn white");
            t->gpuVersion = t->version();
            return t->gpuName ? t->gpuName : white_;
        }
        if (t->gpuName) {
            // New pixels go into a new image, the old one is let go: the rasteriser keeps it
            // for as long as queued frames read it, and writing over it would wait for them
            // (a texture that changes every frame, like a timer's label, would stall each frame).
            glDeleteTextures(1, &t->gpuName);
        } else {
            textures_.insert(t);
        }
        glGenTextures(1, &t->gpuName);
        glBindTexture(GL_TEXTURE_2D, t->gpuName);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t->pixels().data());
        GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (t->filter) {
            GLint min = GL_LINEAR;
            if (t->mipmaps) {
                glGenerateMipmap(GL_TEXTURE_2D);
                min = GL_LINEAR_MIPMAP_LINEAR;
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        t->gpuVersion = t->version();
        return t->gpuName;
    }

    void BindTexture(Texture* t, bool& flip) {
        GLuint name = TextureName(t, flip);
        if (name != boundTexture_) {
            glBindTexture(GL_TEXTURE_2D, name);
            boundTexture_ = name;
        }
    }

    // ---- Meshes ----
    static void DeleteMeshObjects(MeshGpu& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m.vao = m.vbo = m.ibo = 0;
    }

    const MeshGpu* Upload(Mesh& mesh) {
        if (mesh.gpuSlot == 0 || mesh.gpuSlot >= meshes_.size() ||
            meshes_[mesh.gpuSlot].mesh != &mesh) {
            uint32_t slot;
            if (!freeSlots_.empty()) {
                slot = freeSlots_.back();
                freeSlots_.pop_back();
            } else {
                slot = uint32_t(meshes_.size());
                meshes_.emplace_back();
            }
            meshes_[slot] = MeshGpu{};
            meshes_[slot].mesh = &mesh;
            mesh.gpuSlot = slot;
        }
        MeshGpu& g = meshes_[mesh.gpuSlot];
        if (g.version == mesh.version()) return g.valid ? &g : nullptr;
        g.version = mesh.version();
        std::string fault = mesh.Validate();
        if (!fault.empty()) {
            Log::Error("Renderer: mesh '", mesh.name, "' is not drawn: ", fault);
            g.valid = false;
            return nullptr;
        }
        const size_t n = mesh.positions.size();
        if (mesh.normals.size() != n) {
            Mesh tmp;  // smooth normals of the same triangles, without touching the asset
            tmp.positions = mesh.positions;
            tmp.indices = mesh.indices;
            tmp.RecalculateNormals();
            g.computedNormals = std::move(tmp.normals);
        } else {
            g.computedNormals.clear();
        }
        const std::vector<Vec3>& normals =
            mesh.normals.size() == n ? mesh.normals : g.computedNormals;
        g.skinned = mesh.boneWeights.size() == n && n > 0;
        g.singleBone =
            g.skinned && std::all_of(mesh.boneWeights.begin(), mesh.boneWeights.end(),
                                     [](const BoneWeight& w) { return w.weight[0] >= 0.9999f; });
        const Bounds b = mesh.bounds();
        g.centre = b.center();
        g.radius = glm::length(b.size()) * 0.5f;
        vertexScratch_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            Vertex& v = vertexScratch_[i];
            std::memcpy(v.pos, &mesh.positions[i], sizeof v.pos);
            std::memcpy(v.normal, &normals[i], sizeof v.normal);
            Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0);
            v.uv[0] = uv.x;
            v.uv[1] = uv.y;
            if (g.skinned) {
                for (int k = 0; k < 4; ++k) {
                    // Unused slots may name any bone; keep them inside the shader's array.
                    uint8_t b = mesh.boneWeights[i].bone[size_t(k)];
                    v.bones[k] = b < Mesh::kMaxBones ? b : 0;
                    v.weights[k] = mesh.boneWeights[i].weight[size_t(k)];
                }
            } else {
                std::memset(v.bones, 0, sizeof v.bones);
                v.weights[0] = 1;
                v.weights[1] = v.weights[2] = v.weights[3] = 0;
            }
        }
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            g.buffersId = ++buffersMade_;
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(n * sizeof(Vertex)), vertexScratch_.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glEnableVertexAttribArray(3);
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, pos)));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, uv)));
        glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                               reinterpret_cast<void*>(offsetof(Vertex, bones)));
        glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, weights)));
        glBindVertexArray(0);
        boundVao_ = 0;
        g.valid = true;
        return &g;
    }

    // ---- Render targets ----
    bool EnsureTarget(RenderTexture& rt) {
        if (rt.gpuFramebuffer) return true;
        GLuint tex = 0, depth = 0, fbo = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        boundTexture_ = tex;
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: a ", rt.width(), " x ", rt.height(),
                       " render texture is incomplete (status 0x", std::hex, status, std::dec,
                       "); its camera draws nothing");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &fbo);
            glDeleteRenderbuffers(1, &depth);
            glDeleteTextures(1, &tex);
            return false;
        }
        rt.gpuFramebuffer = fbo;
        rt.gpuDepthBuffer = depth;
        rt.colorTexture()->gpuName = tex;
        rt.colorTexture()->gpuVersion = rt.colorTexture()->version();
        targets_.insert(&rt);
        return true;
    }

    void DeleteTarget(RenderTexture& rt) {
        if (rt.gpuFramebuffer) glDeleteFramebuffers(1, &rt.gpuFramebuffer);
        if (rt.gpuDepthBuffer) glDeleteRenderbuffers(1, &rt.gpuDepthBuffer);
        if (rt.colorTexture()->gpuName) glDeleteTextures(1, &rt.colorTexture()->gpuName);
        if (boundTexture_ == rt.colorTexture()->gpuName) boundTexture_ = 0;
        rt.gpuFramebuffer = rt.gpuDepthBuffer = 0;
        rt.colorTexture()->gpuName = 0;
    }

    // ---- Cameras ----
    static bool CoversTarget(const Camera& cam, Vec2 target) {
        Rect px = cam.pixelRect();
        return px.x <= 0 && px.y <= 0 && px.width >= target.x && px.height >= target.y;
    }

    void DrawCamera(Scene& scene, Camera& cam, Vec2 drawable) {
        Vec2 targetSize = drawable;
        if (cam.targetTexture) {
            if (!EnsureTarget(*cam.targetTexture)) return;
            glBindFramebuffer(GL_FRAMEBUFFER, cam.targetTexture->gpuFramebuffer);
            targetSize = Vec2(cam.targetTexture->width(), cam.targetTexture->height());
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        Rect px = cam.pixelRect();
        GLint x = GLint(px.x), y = GLint(px.y);
        GLsizei w = GLsizei(px.width), h = GLsizei(px.height);
        if (w <= 0 || h <= 0) return;
        glViewport(x, y, w, h);
        // A clear of the whole target needs no scissor, and runs as a fast clear.
        if (!CoversTarget(cam, targetSize)) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
        }
        glDepthMask(GL_TRUE);
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            const Vec4& bg = cam.backgroundColor;
            glClearColor(bg.x, bg.y, bg.z, bg.w);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else if (cam.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);

        const Mat4 view = cam.worldToCameraMatrix();
        const Mat4 viewProj = cam.projectionMatrix() * view;
        const Vec3 camPos = cam.transform()->position();
        ++passStamp_;
        viewProj_ = viewProj;
        view_ = view;
        cullView_ = {viewProj, camPos, Vec4(px.x, px.y, px.width, px.height)};
        Gather(scene, cam, camPos);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW);  // left-handed: front faces wind clockwise on screen
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        // Skinned bodies come last among the opaque draws. The rasteriser's threads start on
        // the scenery (and the clear) as soon as it is flushed, while this thread waits for the
        // pool and sets up the bodies' triangles.
        bool flushed = false;
        for (const DrawItem& d : opaque_) {
            if (d.skin >= 0 && !flushed) {
                glFlush();
                flushed = true;
            }
            Draw(d);
        }
        if (!transparent_.empty()) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            for (const DrawItem& d : transparent_) Draw(d);
            glDepthMask(GL_TRUE);
            glDisable(GL_BLEND);
        }
        jobs_.Wait();  // the next pass reuses the slots
        glDisable(GL_DEPTH_TEST);
    }

    // The six planes of the view volume (inside: dot(n, p) + d >= 0), from the clip matrix.
    void ExtractFrustum(const Mat4& m) {
        auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        const Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
        for (int i = 0; i < 6; ++i) frustum_[i] = planes[i] / glm::length(Vec3(planes[i]));
    }
    bool SphereVisible(const Vec3& c, float radius) const {
        for (const Vec4& p : frustum_)
            if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
        return true;
    }

    void Gather(Scene& scene, Camera& cam, const Vec3& camPos) {
        opaque_.clear();
        transparent_.clear();
        skinUsed_ = 0;
        ExtractFrustum(viewProj_);
        for (MeshRenderer* r : MeshRenderer::All()) {
            GameObject* go = r->gameObject();
            if (go->scene() != &scene || !(cam.cullingMask & (1u << (go->layer() & 31)))) continue;
            Mesh* mesh = r->mesh().get();
            if (!mesh) continue;
            const MeshGpu* gpu = Upload(*mesh);
            if (!gpu) continue;
            int skin = -1;
            const bool skinned = r->skinned() && gpu->skinned;
            Vec3 centre;
            float radius;
            if (skinned) {
                if (skinUsed_ == skins_.size()) skins_.emplace_back();
                auto* smr = static_cast<const SkinnedMeshRenderer*>(r);
                std::vector<Mat4>& bones = skins_[skinUsed_].bones;
                smr->ComputeSkinningMatrices(bones);
                // Bones may carry the body anywhere (rag dolls): bound the mesh as each bone
                // places it.
                const size_t used = std::clamp<size_t>(smr->bones().size(), 1, bones.size());
                Vec3 sum(0);
                for (size_t i = 0; i < used; ++i) sum += Vec3(bones[i] * Vec4(gpu->centre, 1));
                centre = sum / float(used);
                float spread = 0;
                for (size_t i = 0; i < used; ++i)
                    spread = std::max(spread,
                                      glm::distance(centre, Vec3(bones[i] * Vec4(gpu->centre, 1))));
                radius = spread + gpu->radius;
            } else {
                const Mat4& m = r->transform()->localToWorldMatrix();
                centre = Vec3(m * Vec4(gpu->centre, 1));
                const float scale = std::max(
                    {glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
                radius = gpu->radius * scale;
            }
            if (!SphereVisible(centre, radius)) continue;
            const auto& mats = r->sharedMaterials();
            const int subs = mesh->subMeshCount();
            uint32_t vao = gpu->vao;
            if (skinned) {
                skin = int(skinUsed_++);
                SkinSlot& slot = skins_[size_t(skin)];
                slot.mesh = mesh;
                slot.normals = mesh->normals.size() == mesh->positions.size()
                                   ? mesh->normals.data()
                                   : gpu->computedNormals.data();
                slot.singleBone = gpu->singleBone;
                // Normals are posed only for materials that light with them.
                slot.withNormals = false;
                for (int i = 0; i < subs && i < int(mats.size()); ++i)
                    if (const Material* m = mats[size_t(i)].get())
                        slot.withNormals |= m->shader == ShaderKind::Lit && !m->flatShading;
                slot.posed.resize(mesh->positions.size() * (slot.withNormals ? 2 : 1));
                slot.indices.resize(mesh->indices.size());
                slot.ranges.resize(size_t(subs));
                slot.cull.assign(size_t(subs), 0);
                for (int i = 0; i < subs && i < int(mats.size()); ++i)
                    if (const Material* m = mats[size_t(i)].get())
                        slot.cull[size_t(i)] = m->cullBackFaces;
                slot.window.resize(mesh->positions.size());
                CreateBuffers(slot.vao, slot.vbo, slot.ibo);
                vao = slot.vao;
                WireSkin(slot, gpu->vbo, gpu->buffersId);
                boundVao_ = 0;
            }
            const Vec3 dv = centre - camPos;
            const float dist2 = glm::dot(dv, dv);
            for (int i = 0; i < subs && i < int(mats.size()); ++i) {
                const Material* m = mats[size_t(i)].get();
                if (!m) continue;
                DrawItem d{r,     vao,
                           m,     mesh->subMesh(i),
                           i,     ProgramKey(*m, skinned),
                           skin,  -1,
                           dist2, uint32_t(opaque_.size() + transparent_.size())};
                (m->transparent ? transparent_ : opaque_).push_back(d);
            }
        }
        // Opaque: near to far whatever the program, so that hidden surfaces fail the depth test
        // before their (costly) shading: a software rasteriser pays for every shaded pixel and
        // little for a program change. Skinned bodies come last: the pool poses them while the
        // rest is drawn.
        std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
            if ((a.skin >= 0) != (b.skin >= 0)) return b.skin >= 0;
            return a.distance != b.distance ? a.distance < b.distance : a.order < b.order;
        });
        // Transparent: back to front; equal distances keep enable order so that overlapping
        // planes do not flicker.
        std::sort(transparent_.begin(), transparent_.end(),
                  [](const DrawItem& a, const DrawItem& b) {
                      return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
                  });
        GatherBatches();
        if (skinUsed_ > 0) StartSkins();
    }

    // ---- Batches of small static meshes ----
    static constexpr size_t kBatchVertices = 256;  // larger meshes are drawn on their own

    bool Batchable(const DrawItem& d) const {
        return d.skin < 0 && d.renderer->mesh()->positions.size() <= kBatchVertices;
    }

    // Joins the small static opaque items of one material and program into batches (in their
    // near-to-far order), replaces each batch's items with one draw where its nearest item was,
    // and places the batches' vertices on the pool.
    void GatherBatches() {
        batchUsed_ = 0;
        for (size_t i = 0; i < opaque_.size(); ++i) {
            DrawItem& d = opaque_[i];
            if (!Batchable(d)) continue;
            size_t b = 0;
            while (b < batchUsed_ &&
                   (batches_[b].material != d.material || batches_[b].program != d.program))
                ++b;
            if (b == batchUsed_) {
                if (batchUsed_ == batches_.size()) batches_.emplace_back();
                BatchSlot& slot = batches_[batchUsed_++];
                slot.members.clear();
                slot.material = d.material;
                slot.program = d.program;
                slot.vertexCount = 0;
                slot.placed = false;
            }
            d.batch = int(b);  // a candidate; kept only if its batch has company
            const Mesh& mesh = *d.renderer->mesh();
            const MeshGpu& gpu = meshes_[mesh.gpuSlot];
            const Mat4& world = d.renderer->transform()->localToWorldMatrix();
            BatchSlot& slot = batches_[b];
            slot.members.push_back({&mesh,
                                    mesh.normals.size() == mesh.positions.size()
                                        ? mesh.normals.data()
                                        : gpu.computedNormals.data(),
                                    d.sub, world, NormalMatrix(world), slot.vertexCount});
            slot.vertexCount += uint32_t(mesh.positions.size());
        }
        if (batchUsed_ == 0) return;
        // A batch of one stays an ordinary draw; the rest become one draw each, at the place of
        // their nearest member (the list is near to far within a program).
        size_t out = 0;
        for (size_t i = 0; i < opaque_.size(); ++i) {
            DrawItem d = opaque_[i];
            if (d.batch >= 0) {
                BatchSlot& slot = batches_[size_t(d.batch)];
                if (slot.members.size() < 2) {
                    d.batch = -1;
                } else if (slot.placed) {
                    continue;  // drawn with its batch
                } else {
                    slot.placed = true;
                    d.program |= kWorld;
                    SizeBatch(slot);
                    CreateBuffers(slot.vao, slot.vbo, slot.ibo);
                    d.vao = slot.vao;
                }
            }
            opaque_[out++] = d;
        }
        opaque_.resize(out);
        // Small work: finished here, before the skinned bodies take the pool.
        jobs_.Start(batchUsed_, batchPiece_);
        jobs_.Wait();
        for (size_t i = 0; i < batchUsed_; ++i)
            if (batches_[i].placed) UploadBatch(batches_[i]);
        boundVao_ = 0;  // the uploads bound the batches' vertex arrays
    }

    // One piece of the batches' job (any thread).
    void BuildBatch(size_t i) {
        if (batches_[i].placed) PlaceBatch(batches_[i], cullView_);
    }

    // ---- Skinning ----
    // Starts posing the bodies in the order they will be drawn, so that this thread draws the
    // first while the pool poses the next.
    void StartSkins() {
        if (skinReady_.size() < skinUsed_)
            skinReady_ = std::vector<std::atomic<bool>>(skins_.size());
        // Each body once, at its first draw (skinUploaded_ marks the queued ones meanwhile).
        skinOrder_.clear();
        skinUploaded_.assign(skinUsed_, 0);
        for (const std::vector<DrawItem>* list : {&opaque_, &transparent_})
            for (const DrawItem& d : *list)
                if (d.skin >= 0 && !skinUploaded_[size_t(d.skin)]) {
                    skinUploaded_[size_t(d.skin)] = 1;
                    skinOrder_.push_back(uint32_t(d.skin));
                }
        for (size_t i = 0; i < skinUsed_; ++i) {
            skinReady_[i].store(false, std::memory_order_relaxed);
            skinUploaded_[i] = 0;
        }
        jobs_.Start(skinOrder_.size(), skinPiece_);
    }

    // One piece of the bodies' job (any thread): the i-th body in drawing order.
    void SkinBody(size_t i) {
        const uint32_t slot = skinOrder_[i];
        PoseSkin(skins_[slot], cullView_);
        skinReady_[slot].store(true, std::memory_order_release);
    }

    // Makes sure body `slot` is posed and uploaded before it is drawn; this thread poses bodies
    // still waiting meanwhile.
    void EnsureSkin(size_t slot) {
        if (skinUploaded_[slot]) return;
        while (!skinReady_[slot].load(std::memory_order_acquire))
            if (!jobs_.RunOne()) std::this_thread::yield();  // a worker is posing it
        UploadSkin(skins_[slot]);
        skinUploaded_[slot] = 1;
        boundVao_ = 0;  // the upload bound the body's vertex array
    }

    void SetPassUniforms(MeshProgram& p) {
        if (p.stamp == passStamp_) return;
        p.stamp = passStamp_;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &viewProj_[0][0]);
        glUniformMatrix4fv(p.view, 1, GL_FALSE, &view_[0][0]);
        Vec3 dir(0, -1, 0), colour(0);
        if (light_) {
            dir = light_->direction();
            colour = Vec3(light_->color) * light_->intensity;
        }
        glUniform3f(p.lightDir, dir.x, dir.y, dir.z);
        glUniform3f(p.lightColor, colour.x, colour.y, colour.z);
        const Vec4& amb = RenderSettings::ambientLight;
        glUniform3f(p.ambient, amb.x, amb.y, amb.z);
        const Vec4& fc = RenderSettings::fogColor;
        glUniform4f(p.fogColor, fc.x, fc.y, fc.z, fc.w);
        const float start = RenderSettings::fogStartDistance, end = RenderSettings::fogEndDistance;
        glUniform3f(p.fog, start, end, 1.0f / std::max(end - start, 0.0001f));
    }

    static int ProgramKey(const Material& m, bool skinned) {
        const bool lit = m.shader == ShaderKind::Lit;
        return (lit ? kLit : 0) | (skinned ? kWorld : 0) | (m.mainTexture ? kTex : 0) |
               (RenderSettings::fog && m.fog ? kFog : 0) | (lit && m.flatShading ? kFlat : 0);
    }

    void Draw(const DrawItem& d) {
        MeshProgram* program = Program(d.program);
        if (!program) return;
        MeshProgram& p = *program;
        if (currentProgram_ != p.id) {
            glUseProgram(p.id);
            currentProgram_ = p.id;
        }
        SetPassUniforms(p);
        const Material& m = *d.material;
        SubMesh sub = d.sub;
        if (d.skin >= 0) {
            EnsureSkin(size_t(d.skin));  // posed vertices are in world space: no model matrix
            sub = skins_[size_t(d.skin)].ranges[size_t(d.subIndex)];
            if (sub.indexCount == 0) return;  // it all faces away
        } else if (d.batch >= 0) {
            sub = {0, batches_[size_t(d.batch)].indexCount};  // placed in world space
            if (sub.indexCount == 0) return;
        } else {
            const Mat4& model = d.renderer->transform()->localToWorldMatrix();
            Mat3 nm = NormalMatrix(model);
            glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &nm[0][0]);
        }
        glUniform4f(p.color, m.color.x, m.color.y, m.color.z, m.color.w);
        if (d.program & kTex) {
            glUniform4f(p.texST, m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x,
                        m.mainTextureOffset.y);
            bool flip = false;
            BindTexture(m.mainTexture.get(), flip);
            glUniform1f(p.flipV, flip ? 1.0f : 0.0f);
        }
        if (m.cullBackFaces)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (boundVao_ != d.vao) {
            glBindVertexArray(d.vao);
            boundVao_ = d.vao;
        }
        glDrawElements(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(uintptr_t(sub.firstIndex) * sizeof(uint32_t)));
        ++drawCalls_;
        triangles_ += sub.indexCount / 3;
    }

    // ---- User interface ----
    bool UiListValid(const UiDrawList& list) {
        const uint32_t nv = uint32_t(list.vertices.size());
        for (uint32_t i : list.indices)
            if (i >= nv) return false;
        for (const UiDrawCommand& c : list.commands)
            if (uint64_t(c.firstIndex) + c.indexCount > list.indices.size()) return false;
        return true;
    }

    void DrawUi(const UiDrawList& list, Vec2 drawable) {
        if (list.commands.empty() || list.indices.empty()) return;
        if (!UiListValid(list)) {
            if (warnedList_ != &list)
                Log::Error(
                    "Renderer: a user-interface draw list refers past its vertices or indices; not "
                    "drawn");
            warnedList_ = &list;
            return;
        }
        uiBatcher_.Build(list);
        const std::vector<uint32_t>& indices = uiBatcher_.indices();
        if (indices.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(uiVao_);
        boundVao_ = uiVao_;
        // Buffers grow and are then reused: steady frames allocate nothing.
        const size_t vbytes = list.vertices.size() * sizeof(UiVertex);
        const size_t ibytes = indices.size() * sizeof(uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        if (vbytes > uiVboSize_) {
            uiVboSize_ = std::max(vbytes, uiVboSize_ * 2);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVboSize_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), list.vertices.data());
        if (ibytes > uiIboSize_) {
            uiIboSize_ = std::max(ibytes, uiIboSize_ * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIboSize_), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), indices.data());

        bool scissor = false;
        for (const UiBatch& b : uiBatcher_.batches()) {
            const UiDrawCommand& first = *b.command;
            if (first.clip) {
                if (!scissor) glEnable(GL_SCISSOR_TEST);
                scissor = true;
                glScissor(first.clipX, first.clipY, first.clipW, first.clipH);
            } else if (scissor) {
                glDisable(GL_SCISSOR_TEST);
                scissor = false;
            }
            UiProgram& p = uiPrograms_[b.texture ? 1 : 0];
            if (currentProgram_ != p.id) {
                glUseProgram(p.id);
                currentProgram_ = p.id;
            }
            if (p.screenSet != drawable) {
                p.screenSet = drawable;
                glUniform2f(p.screen, drawable.x, drawable.y);
            }
            if (b.texture) {
                bool flip = false;
                BindTexture(const_cast<Texture*>(b.texture), flip);
                glUniform1f(p.flipV, flip ? 1.0f : 0.0f);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(uintptr_t(b.firstIndex) * sizeof(uint32_t)));
            ++drawCalls_;
            triangles_ += b.indexCount / 3;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    MeshProgram programs_[kPrograms];
    UiProgram uiPrograms_[2];  // plain, textured
    UiBatcher uiBatcher_;
    GLuint white_ = 0, black_ = 0;
    GLuint uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    size_t uiVboSize_ = 0, uiIboSize_ = 0;
    GLuint currentProgram_ = 0, boundTexture_ = 0, boundVao_ = 0;
    const UiDrawList* warnedList_ = nullptr;

    std::unordered_set<Texture*> textures_;
    std::unordered_set<RenderTexture*> targets_;
    std::vector<MeshGpu> meshes_;
    std::vector<uint32_t> freeSlots_;
    std::vector<Vertex> vertexScratch_;

    std::vector<Camera*> cameras_;
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<SkinSlot> skins_;  // grows to the most bodies a pass has drawn
    CullView cullView_;            // of the pass being drawn, for the pool's pieces
    size_t skinUsed_ = 0;
    std::vector<uint32_t> skinOrder_;           // the pool's pieces: slots in drawing order
    std::vector<std::atomic<bool>> skinReady_;  // per slot: posed (set by the pool)
    std::vector<uint8_t> skinUploaded_;         // per slot: uploaded this pass
    struct SkinPiece {
        Gles3Backend* backend;
        void operator()(size_t i) const { backend->SkinBody(i); }
    } skinPiece_{this};
    std::vector<BatchSlot> batches_;  // grows to the most batches a pass has drawn
    size_t batchUsed_ = 0;
    struct BatchPiece {
        Gles3Backend* backend;
        void operator()(size_t i) const { backend->BuildBatch(i); }
    } batchPiece_{this};
    // Declared after what its pieces touch, so that it stops first. Two workers: the software
    // rasteriser keeps every core busy, and more helpers only take turns with this thread,
    // which sets up every triangle (measured: no faster with four, slower with one).
    JobPool jobs_{JobPool::DefaultWorkers(2)};
    Light* light_ = nullptr;
    uint64_t passStamp_ = 0;
    Mat4 viewProj_{1.0f}, view_{1.0f};
    Vec4 frustum_[6];
    int drawCalls_ = 0;
    size_t triangles_ = 0;
    GLsync frameFence_ = nullptr;  // the last frame ended, until the next one ends
    uint64_t buffersMade_ = 0;     // MeshGpu::buffersId
};

}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create(std::string& error) {
    auto b = std::make_unique<Gles3Backend>();
    if (!b->Init(error)) return nullptr;
    return b;
}

}  // namespace engine::detail
