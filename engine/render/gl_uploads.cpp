// Uploads of the GL backend. A changed texture goes into a new image rather than over one that
// queued frames read.
#include "engine/render/gl_uploads_private.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/core.h"

namespace engine::detail {

void GlUploads::Init() {
    white_ = SolidTexture(0xFFFFFFFFu);
    black_ = SolidTexture(0x000000FFu);
}

// Writes through the registered pointers, so a texture, mesh or render target must be passed to
// Forget before it dies. The GL context must still be current.
GlUploads::~GlUploads() {
    for (Texture* t : textures_) {
        glDeleteTextures(1, &t->gpuName);
        t->gpuName = 0;
        t->gpuVersion = 0;
    }
    for (MeshGpu& m : meshes_)
        if (m.mesh) {
            // The mesh may outlive this object; a cleared slot number makes it count as not
            // uploaded.
            m.mesh->gpuSlot = 0;
            DeleteMeshObjects(m);
        }
    for (RenderTexture* rt : targets_) DeleteTarget(*rt);
    GLuint names[2] = {white_, black_};
    glDeleteTextures(2, names);
}

void GlUploads::Forget(Texture& t) {
    // Only textures registered by TextureName are deleted here. The colour image of a render
    // target is not in that set; DeleteTarget deletes it.
    if (textures_.erase(&t)) glDeleteTextures(1, &t.gpuName);
    t.gpuName = 0;
    t.gpuVersion = 0;
}

void GlUploads::Forget(Mesh& mesh) {
    uint32_t slot = mesh.gpuSlot;
    // The slot must point back to this very mesh, otherwise a stale or copied slot number would
    // free another mesh's buffers.
    if (slot > 0 && slot < meshes_.size() && meshes_[slot].mesh == &mesh) {
        DeleteMeshObjects(meshes_[slot]);
        meshes_[slot] = MeshGpu{};
        // The slot is emptied and reused rather than erased, because erasing would shift the
        // numbers that other meshes hold.
        freeSlots_.push_back(slot);
    }
    mesh.gpuSlot = 0;
}

void GlUploads::Forget(RenderTexture& rt) {
    if (targets_.erase(&rt)) DeleteTarget(rt);
}

// ---- Textures ----

GLuint GlUploads::SolidTexture(uint32_t rgba) {
    // The highest byte is red and the lowest alpha: 0x000000FF becomes 0, 0, 0, 255.
    uint8_t px[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mipmaps; with this single level the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

GLuint GlUploads::TextureName(Texture* t, bool& flip) {
    flip = false;
    if (!t) return white_;
    // Checked before the version and the pixels, since a render target's picture is made on the
    // GPU. Rendering puts the bottom row first, hence the flip.
    if (t->renderTarget) {
        flip = true;
        return t->gpuName ? t->gpuName : black_;
    }
    if (t->gpuName && t->gpuVersion == t->version()) return t->gpuName;
    // Widened before multiplying, so that large sizes do not overflow an int. A 64 x 32 texture
    // needs 8192 bytes.
    const size_t need = size_t(t->width()) * size_t(t->height()) * 4;
    const std::vector<uint8_t>& pixels = t->pixels();  // read from its source if not held
    if (pixels.size() != need) {
        // Recording the version below limits the message to one per version. An image uploaded
        // earlier stays in use; white is returned only when there is none.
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
        // Registered with its first image; a texture being replaced is already in the set.
        textures_.insert(t);
    }
    glGenTextures(1, &t->gpuName);
    glBindTexture(GL_TEXTURE_2D, t->gpuName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t->filter) {
        GLint min = GL_LINEAR;
        // The mipmapped filter is chosen only once the smaller levels have been generated from the
        // new pixels.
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
    // The GPU has the picture now: one that can be read again lets go of its CPU copy.
    t->ReleasePixels();
    return t->gpuName;
}

void GlUploads::BindTexture(Texture* t, bool& flip) {
    GLuint name = TextureName(t, flip);
    // TextureName may itself bind a texture while uploading, without recording it. It then returns
    // that same name, so the binding and the record agree after this step.
    if (name != state_.texture) {
        glBindTexture(GL_TEXTURE_2D, name);
        state_.texture = name;
    }
}

// ---- Meshes ----

namespace {

// Whether every triangle of a static mesh lies in one plane (within a ten-thousandth of the
// mesh's size), and which.
void FindPlane(const Mesh& mesh, MeshGpu& g) {
    g.planar = false;
    // Skinned meshes are left out because posing moves their vertices. The caller must have set
    // skinned and radius before this runs.
    if (g.skinned || mesh.indices.size() < 3) return;
    // A radius of 5 allows a distance of 0.0005. The floor keeps tiny meshes from getting a
    // tolerance of almost zero.
    const float tolerance = std::max(g.radius, 1e-3f) * 1e-4f;
    const std::vector<Vec3>& p = mesh.positions;
    Vec3 normal(0), point(0);
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const Vec3 a = p[mesh.indices[k]], b = p[mesh.indices[k + 1]], c = p[mesh.indices[k + 2]];
        const Vec3 n = glm::cross(b - a, c - a);
        const float length = glm::length(n);
        // Written as a negation so that a NaN length is skipped too.
        if (!(length > 0)) continue;  // degenerate: draws nothing
        // The first triangle with an area fixes the plane; its own corners and those of the later
        // triangles are measured against it.
        if (normal == Vec3(0)) {
            normal = n / length;
            point = a;
        }
        for (const Vec3& v : {a, b, c})
            if (std::abs(glm::dot(v - point, normal)) > tolerance) return;
    }
    // Only degenerate triangles were found, so there is no plane to report.
    if (normal == Vec3(0)) return;
    g.planar = true;
    g.planeNormal = normal;
    g.planePoint = point;
}

// Whether the last vertex of every triangle has the triangle's front-face normal (clockwise
// fronts in the left-handed world: (b - a) × (c - a) points out of them), within a few
// hundredths of a degree.
bool LastVerticesCarryFaceNormals(const Mesh& mesh, const std::vector<Vec3>& normals) {
    if (mesh.indices.size() < 3 || normals.size() != mesh.positions.size()) return false;
    const std::vector<Vec3>& p = mesh.positions;
    for (size_t k = 0; k + 2 < mesh.indices.size(); k += 3) {
        const uint32_t c = mesh.indices[k + 2];
        const Vec3 a = p[mesh.indices[k]], b = p[mesh.indices[k + 1]];
        const Vec3 face = glm::cross(b - a, p[c] - a);
        const float fl = glm::length(face), nl = glm::length(normals[c]);
        if (!(fl > 0)) continue;  // degenerate: draws nothing
        // 0.99999 is the cosine of about a quarter of a degree. A normal pointing the opposite way
        // gives -1 and fails, so the winding matters as well. A mesh with only degenerate
        // triangles passes.
        if (!(nl > 0) || glm::dot(face / fl, normals[c] / nl) < 0.99999f) return false;
    }
    return true;
}

}  // namespace

void GlUploads::DeleteMeshObjects(MeshGpu& m) {
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.ibo) glDeleteBuffers(1, &m.ibo);
    // Zeroed names make a second call harmless and let Upload create new objects.
    m.vao = m.vbo = m.ibo = 0;
}

// Gives the mesh a slot and brings its buffers up to its current version; null means it cannot be
// drawn. The pointer refers into the slot list, which may move when a later upload adds a slot, so
// it should not be kept.
const MeshGpu* GlUploads::Upload(Mesh& mesh) {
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
    // A rejected mesh also stops here, so it is validated and logged once per version and not
    // every frame.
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
    const std::vector<Vec3>& normals = mesh.normals.size() == n ? mesh.normals : g.computedNormals;
    g.skinned = mesh.boneWeights.size() == n && n > 0;
    // Whether the first weight carries practically the whole of each vertex.
    g.singleBone =
        g.skinned && std::all_of(mesh.boneWeights.begin(), mesh.boneWeights.end(),
                                 [](const BoneWeight& w) { return w.weight[0] >= 0.9999f; });
    const Bounds b = mesh.bounds();
    g.centre = b.center();
    // Half the diagonal of the bounds, which encloses the box from its centre: a 2 x 2 x 2 box
    // gives about 1.73.
    g.radius = glm::length(b.size()) * 0.5f;
    FindPlane(mesh, g);
    g.faceNormals = !g.skinned && LastVerticesCarryFaceNormals(mesh, normals);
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
                // A bone number past the limit becomes 0.
                v.bones[k] = b < Mesh::kMaxBones ? b : 0;
                v.weights[k] = mesh.boneWeights[i].weight[size_t(k)];
            }
        } else {
            std::memset(v.bones, 0, sizeof v.bones);
            v.weights[0] = 1;
            v.weights[1] = v.weights[2] = v.weights[3] = 0;
        }
    }
    // A changed mesh keeps its objects and only refills them below, so buffersId changes only when
    // new ones are made.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        g.buffersId = ++buffersMade_;
    }
    // Bound first, because the index buffer and the attribute layout set below are stored in the
    // vertex array.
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
    // The integer variant hands bone numbers over as integers; the ordinary call would convert
    // them to floats.
    glVertexAttribIPointer(3, 4, GL_UNSIGNED_BYTE, sizeof(Vertex),
                           reinterpret_cast<void*>(offsetof(Vertex, bones)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, weights)));
    // Unbound so that a later index buffer bind cannot alter this mesh's vertex array.
    glBindVertexArray(0);
    state_.vao = 0;
    g.valid = true;
    return &g;
}

// ---- Render targets ----
bool GlUploads::EnsureTarget(RenderTexture& rt) {
    // The framebuffer name marks a finished target. When one is created, it is left bound on
    // return, so the caller has to bind the framebuffer it wants to draw into.
    if (rt.gpuFramebuffer) return true;
    GLuint tex = 0, depth = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    state_.texture = tex;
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
        // Nothing has been stored in the render texture yet, so it still counts as not made and
        // the next call tries again.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &tex);
        return false;
    }
    rt.gpuFramebuffer = fbo;
    rt.gpuDepthBuffer = depth;
    // From here TextureName returns this image for the colour texture instead of black.
    rt.colorTexture()->gpuName = tex;
    rt.colorTexture()->gpuVersion = rt.colorTexture()->version();
    targets_.insert(&rt);
    return true;
}

void GlUploads::DeleteTarget(RenderTexture& rt) {
    if (rt.gpuFramebuffer) glDeleteFramebuffers(1, &rt.gpuFramebuffer);
    if (rt.gpuDepthBuffer) glDeleteRenderbuffers(1, &rt.gpuDepthBuffer);
    if (rt.colorTexture()->gpuName) glDeleteTextures(1, &rt.colorTexture()->gpuName);
    // GL unbinds a deleted texture, and its name may be given out again, so the record must not
    // keep it. This has to come before the name is cleared below.
    if (state_.texture == rt.colorTexture()->gpuName) state_.texture = 0;
    rt.gpuFramebuffer = rt.gpuDepthBuffer = 0;
    rt.colorTexture()->gpuName = 0;
}

}  // namespace engine::detail
