// The scene pass's work on the job pool: batches of small static meshes placed in world space,
// and skinned bodies posed in the order they are drawn (gl_posed_private.h). Both leave out the
// triangles GL would not draw (facing away, or between the pixel centres), so the pixels are
// the same as drawing each mesh on its own.
#include <thread>

#include "engine/render/gl_scene_pass_private.h"

namespace engine::detail {
namespace {

constexpr size_t kBatchVertices = 256;  // larger meshes are drawn on their own

}  // namespace

bool GlScenePass::Batchable(const DrawItem& d) const {
    return d.skin < 0 && d.renderer->mesh()->positions.size() <= kBatchVertices;
}

// Joins the small static opaque items of one material and program into batches (in their
// near-to-far order), replaces each batch's items with one draw where its nearest item was,
// and places the batches' vertices on the pool.
void GlScenePass::GatherBatches() {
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
        const MeshGpu& gpu = uploads_.Slot(mesh.gpuSlot);
        const Mat4& world = d.renderer->transform()->localToWorldMatrix();
        BatchSlot& slot = batches_[b];
        slot.members.push_back(
            {&mesh, gpu.normals(), d.sub, world, NormalMatrix(world), slot.vertexCount});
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
                d.program |= GlMeshPrograms::kWorld;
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
    state_.vao = 0;  // the uploads bound the batches' vertex arrays
}

// One piece of the batches' job (any thread).
void GlScenePass::BuildBatch(size_t i) {
    if (batches_[i].placed) PlaceBatch(batches_[i], cullView_);
}

// ---- Skinning ----
// Starts posing the bodies in the order they will be drawn, so that this thread draws the
// first while the pool poses the next.
void GlScenePass::StartSkins() {
    if (skinReady_.size() < skinUsed_) skinReady_ = std::vector<std::atomic<bool>>(skins_.size());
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
void GlScenePass::SkinBody(size_t i) {
    const uint32_t slot = skinOrder_[i];
    PoseSkin(skins_[slot], cullView_);
    skinReady_[slot].store(true, std::memory_order_release);
}

// Makes sure body `slot` is posed and uploaded before it is drawn; this thread poses bodies
// still waiting meanwhile.
void GlScenePass::EnsureSkin(size_t slot) {
    if (skinUploaded_[slot]) return;
    while (!skinReady_[slot].load(std::memory_order_acquire))
        if (!jobs_.RunOne()) std::this_thread::yield();  // a worker is posing it
    UploadSkin(skins_[slot]);
    skinUploaded_[slot] = 1;
    state_.vao = 0;  // the upload bound the body's vertex array
}

}  // namespace engine::detail
