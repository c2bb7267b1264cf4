#pragma once
// Private to the render module: the GL objects behind CPU-side assets. Meshes and textures are
// uploaded when their version changes, render textures get a framebuffer on first use, and all
// of them are let go when the asset goes (GpuReleaser) or the backend shuts down.
#include <GLES3/gl3.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/render/gl_posed_private.h"
#include "engine/render/gl_state_private.h"
#include "engine/render/gpu_hooks.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"

namespace engine::detail {

/// A mesh's GL objects and what the passes need to know of it.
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
    // Every triangle lies in one plane (the ground, a road's markings): flat shading lights it
    // all alike. Its unit normal (either way round) and a point on it, in the mesh's space.
    bool planar = false;
    Vec3 planeNormal{0}, planePoint{0};
    // The last vertex of every triangle carries the normal of its front face (a mesh of flat
    // panels): flat shading can light each face from that vertex.
    bool faceNormals = false;
    uint64_t buffersId = 0;             // new for every set of GL objects (GL names are reused)

    /// The normals to draw with: the mesh's own, or those computed for it.
    const Vec3* normals() const {
        return mesh->normals.size() == mesh->positions.size() ? mesh->normals.data()
                                                              : computedNormals.data();
    }
};

class GlUploads final : public GpuReleaser {
public:
    explicit GlUploads(GlState& state) : state_(state) {}
    ~GlUploads();
    GlUploads(const GlUploads&) = delete;
    GlUploads& operator=(const GlUploads&) = delete;

    /// Makes the stand-in textures; needs the current context.
    void Init();

    // GpuReleaser: the asset is going; its GL objects go with it.
    void Forget(Texture& t) override;
    void Forget(Mesh& mesh) override;
    void Forget(RenderTexture& rt) override;

    /// The mesh's GL objects, uploaded when it changed; null (logged once per version) when it
    /// cannot be drawn.
    const MeshGpu* Upload(Mesh& mesh);
    /// The GL objects of an uploaded mesh, by its slot.
    const MeshGpu& Slot(uint32_t slot) const { return meshes_[slot]; }

    /// Binds the texture to sample (white when none, black for a render texture never drawn
    /// into), uploading its pixels when they changed. `flip` is set for render textures, whose
    /// image is stored bottom row first.
    void BindTexture(Texture* t, bool& flip);

    /// Gives the render texture its framebuffer on first use; false (logged) when the driver
    /// refuses it.
    bool EnsureTarget(RenderTexture& rt);

private:
    GLuint TextureName(Texture* t, bool& flip);
    GLuint SolidTexture(uint32_t rgba);
    static void DeleteMeshObjects(MeshGpu& m);
    void DeleteTarget(RenderTexture& rt);

    GlState& state_;
    GLuint white_ = 0, black_ = 0;
    std::unordered_set<Texture*> textures_;
    std::unordered_set<RenderTexture*> targets_;
    std::vector<MeshGpu> meshes_ = std::vector<MeshGpu>(1);  // slot 0 means "none"
    std::vector<uint32_t> freeSlots_;
    std::vector<Vertex> vertexScratch_;
    uint64_t buffersMade_ = 0;  // MeshGpu::buffersId
};

}  // namespace engine::detail
