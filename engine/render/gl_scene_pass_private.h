#pragma once
// Private to the render module: the scene pass of the GL backend. Draws one camera into its
// target: objects outside its view skipped, opaque ones near to far, then transparent ones back
// to front. Skinned bodies are posed and small static meshes batched on a job pool
// (gl_posed_private.h) while this thread draws.
#include <GLES3/gl3.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/gl_mesh_programs_private.h"
#include "engine/render/gl_posed_private.h"
#include "engine/render/gl_state_private.h"
#include "engine/render/gl_uploads_private.h"
#include "engine/render/job_pool.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"

namespace engine::detail {

inline Mat3 NormalMatrix(const Mat4& m) {
    return glm::transpose(glm::inverse(Mat3(m)));
}

/// Whether the camera's viewport covers the whole of a target of size `target`.
bool CoversTarget(const Camera& cam, Vec2 target);
/// The whole pixels of the camera's visibleRect inside `viewport` (possibly none: zero size),
/// or nothing when all of the viewport can be seen.
std::optional<Rect> VisiblePart(const Camera& cam, const Rect& viewport);

class GlScenePass {
public:
    GlScenePass(GlState& state, GlUploads& uploads) : state_(state), uploads_(uploads) {}
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    /// Draws the scene's renderers that `cam` sees into its target (the screen is `drawable`
    /// pixels), lit by `light` (none: unlit but ambient).
    void DrawCamera(Scene& scene, Camera& cam, Vec2 drawable, const Light* light);

private:
    struct DrawItem {
        const MeshRenderer* renderer;
        uint32_t vao;  // of the mesh (slots may move while a frame is gathered: no pointers)
        const Material* material;
        SubMesh sub;
        int subIndex;    // which sub-mesh (skinned bodies draw their own culled copy of it)
        int program;     // GlMeshPrograms key
        int skin;        // index into skins_, or -1
        int batch;       // index into batches_, or -1
        float distance;  // squared distance from the camera, for sorting
        uint32_t order;  // gathering order, the tie-break of equal distances
    };

    void ExtractFrustum(const Mat4& m);
    bool SphereVisible(const Vec3& c, float radius) const;
    void Gather(Scene& scene, Camera& cam, const Vec3& camPos);
    void SetPassUniforms(MeshProgram& p);
    void Draw(const DrawItem& d);

    // Batches of small static meshes (gl_scene_posed.cpp).
    bool Batchable(const DrawItem& d) const;
    void GatherBatches();
    void BuildBatch(size_t i);
    // Skinned bodies (gl_scene_posed.cpp).
    /// The renderer's skinning matrices for this pass, shared with the renderer before it
    /// when both pose with the same skeleton.
    const std::vector<Mat4>& Palette(const SkinnedMeshRenderer& r);
    void StartSkins();
    void SkinBody(size_t i);
    void EnsureSkin(size_t slot);

    GlState& state_;
    GlUploads& uploads_;
    GlMeshPrograms programs_{state_};
    std::vector<DrawItem> opaque_, transparent_;
    std::vector<SkinSlot> skins_;  // grows to the most bodies a pass has drawn
    // Skinning matrices of this pass, one per skeleton; their buffers stay put while the list
    // grows, so the slots point into them.
    std::vector<std::vector<Mat4>> palettes_;
    size_t paletteUsed_ = 0;
    const SkinnedMeshRenderer* paletteOwner_ = nullptr;  // whose is the last palette
    CullView cullView_;            // of the pass being drawn, for the pool's pieces
    size_t skinUsed_ = 0;
    std::vector<uint32_t> skinOrder_;           // the pool's pieces: slots in drawing order
    std::vector<std::atomic<bool>> skinReady_;  // per slot: posed (set by the pool)
    std::vector<uint8_t> skinUploaded_;         // per slot: uploaded this pass
    struct SkinPiece {
        GlScenePass* pass;
        void operator()(size_t i) const { pass->SkinBody(i); }
    } skinPiece_{this};
    std::vector<BatchSlot> batches_;  // grows to the most batches a pass has drawn
    size_t batchUsed_ = 0;
    struct BatchPiece {
        GlScenePass* pass;
        void operator()(size_t i) const { pass->BuildBatch(i); }
    } batchPiece_{this};
    // Declared after what its pieces touch, so that it stops first. Two workers: the software
    // rasteriser keeps every core busy, and more helpers only take turns with this thread,
    // which sets up every triangle (measured: no faster with four, slower with one).
    JobPool jobs_{JobPool::DefaultWorkers(2)};
    const Light* light_ = nullptr;
    uint64_t passStamp_ = 0;
    Mat4 viewProj_{1.0f}, view_{1.0f};
    Vec4 frustum_[6];
};

}  // namespace engine::detail
