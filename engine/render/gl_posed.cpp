/*
 * Turns meshes into world-space vertex streams and short index lists on the CPU, then copies them
 * into GL buffers. A body goes through CreateBuffers, WireSkin, PoseSkin and UploadSkin; a batch
 * through SizeBatch, PlaceBatch and UploadBatch. The CPU steps write into arrays that must already
 * have their full size. Both kinds of slot store all positions first and all normals after them.
 */
#include "engine/render/gl_posed_private.h"

#include <algorithm>
#include <cstddef>

namespace engine::detail {

void PoseSkin(SkinSlot& slot, const CullView& view) {
    const Mesh& mesh = *slot.mesh;
    const size_t n = mesh.positions.size();
    Vec3* positions = slot.posed.data();
    SkinMesh(mesh, slot.normals, slot.bones, slot.singleBone, positions,
             slot.withNormals ? positions + n : nullptr);
    ProjectToWindow(view, positions, n, slot.window.data());
    uint32_t count = 0;
    // Survivors are packed without gaps: if two sub-meshes keep 30 and 12 indices, their ranges
    // become {0, 30} and {30, 12}. A fully culled sub-mesh gets a count of 0.
    for (size_t s = 0; s < slot.ranges.size(); ++s) {
        const SubMesh sub = mesh.subMesh(int(s));
        const uint32_t kept =
            CullTriangles(view, positions, slot.window.data(), mesh.indices.data() + sub.firstIndex,
                          sub.indexCount, 0, slot.cull[s] != 0, slot.indices.data() + count);
        slot.ranges[s] = {count, kept};
        count += kept;
    }
}

void PlaceBatch(BatchSlot& slot, const CullView& view) {
    const uint32_t n = slot.vertexCount;
    Vec3* positions = slot.posed.data();
    for (const BatchMember& b : slot.members)
        PlaceMesh(*b.mesh, b.normals, b.world, b.normalMatrix, positions + b.base,
                  slot.withNormals ? positions + n + b.base : nullptr,
                  slot.withUvs ? slot.uvs.data() + b.base : nullptr);
    ProjectToWindow(view, positions, n, slot.window.data());
    uint32_t count = 0;
    // Mesh indices start from the member's own first vertex, so its base goes along: with base 24,
    // index 3 means batch vertex 27. Taking members in order keeps the near ones first in the
    // draw.
    for (const BatchMember& b : slot.members)
        count += CullTriangles(view, positions, slot.window.data(),
                               b.mesh->indices.data() + b.sub.firstIndex, b.sub.indexCount, b.base,
                               slot.material->cullBackFaces, slot.indices.data() + count);
    slot.indexCount = count;
}

void CreateBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    // The vertex array stands for all three names, which are made and cleared together.
    if (vao) return;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
}

void DeleteBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo) {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ibo) glDeleteBuffers(1, &ibo);
    vao = vbo = ibo = 0;
}

namespace {

// Grows a buffer bound to `target` to hold `bytes` (streamed: rewritten every pass).
void Reserve(GLenum target, size_t& capacity, size_t bytes) {
    // Only ever grows. Growing discards the old contents, so callers must write their data after
    // this call.
    if (bytes <= capacity) return;
    capacity = bytes;
    glBufferData(target, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
}

// Positions at attribute 0, normals (when there are) at 1, both from the bound array buffer.
void PointPositionsAndNormals(size_t vertices, bool normals) {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    if (normals) {
        glEnableVertexAttribArray(1);
        // Normals start where the positions end: for 100 vertices of 12 bytes, at byte 1200.
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3),
                              reinterpret_cast<void*>(vertices * sizeof(Vec3)));
    } else {
        glDisableVertexAttribArray(1);
    }
}

}  // namespace

void WireSkin(SkinSlot& slot, GLuint meshVbo, uint64_t meshId) {
    const size_t n = slot.mesh->positions.size();
    // The vertex count matters as well as the mesh, because the normals' offset depends on it.
    if (slot.wiredMesh == meshId && slot.wiredCount == n && slot.wiredNormals == slot.withNormals)
        return;
    slot.wiredMesh = meshId;
    slot.wiredCount = n;
    slot.wiredNormals = slot.withNormals;
    glBindVertexArray(slot.vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    Reserve(GL_ARRAY_BUFFER, slot.capacity, slot.posed.size() * sizeof(Vec3));
    PointPositionsAndNormals(n, slot.withNormals);
    // Each attribute remembers the buffer bound when it was pointed, so attributes 0 and 1 stay on
    // the slot's own buffer.
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
}

void UploadSkin(SkinSlot& slot) {
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    // No Reserve is needed here: the size of `posed` follows from the vertex count and the normals
    // flag, and a change in either makes WireSkin reserve again.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(slot.posed.size() * sizeof(Vec3)),
                    slot.posed.data());
    // The element buffer belongs to the slot's vertex array: bind that to fill it.
    glBindVertexArray(slot.vao);
    // The last range ends where the kept indices end: {30, 12} gives 42 indices, or 168 bytes.
    // Capacity is reserved for the uncut list, so a changing view does not reallocate the buffer.
    const SubMesh last = slot.ranges.empty() ? SubMesh{} : slot.ranges.back();
    const size_t bytes = size_t(last.firstIndex + last.indexCount) * sizeof(uint32_t);
    Reserve(GL_ELEMENT_ARRAY_BUFFER, slot.indexCapacity,
            std::max(bytes, slot.indices.size() * sizeof(uint32_t)));
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(bytes), slot.indices.data());
}

void SizeBatch(BatchSlot& slot) {
    const Material& m = *slot.material;
    slot.withNormals = m.shader == ShaderKind::Lit && !m.flatShading;
    slot.withUvs = m.mainTexture != nullptr;
    size_t indices = 0;
    for (const BatchMember& b : slot.members) indices += b.sub.indexCount;
    slot.posed.resize(size_t(slot.vertexCount) * (slot.withNormals ? 2 : 1));
    slot.uvs.resize(slot.withUvs ? slot.vertexCount : 0);
    slot.window.resize(slot.vertexCount);
    // Room for every triangle, as culling may drop none.
    slot.indices.resize(indices);
}

void UploadBatch(BatchSlot& slot) {
    const size_t posedBytes = slot.posed.size() * sizeof(Vec3);
    glBindVertexArray(slot.vao);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vbo);
    // Reserved for both parts at once, since growing between the two copies would lose the first.
    // With 100 smoothly lit, textured vertices, the coordinates start at byte 2400 and end at
    // 3200.
    Reserve(GL_ARRAY_BUFFER, slot.capacity, posedBytes + slot.uvs.size() * sizeof(Vec2));
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(posedBytes), slot.posed.data());
    if (slot.withUvs)
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(posedBytes),
                        GLsizeiptr(slot.uvs.size() * sizeof(Vec2)), slot.uvs.data());
    // Members come and go: the layout is pointed again every pass (a few calls).
    PointPositionsAndNormals(slot.vertexCount, slot.withNormals);
    if (slot.withUvs) {
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2),
                              reinterpret_cast<void*>(posedBytes));
    } else {
        glDisableVertexAttribArray(2);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ibo);
    Reserve(GL_ELEMENT_ARRAY_BUFFER, slot.indexCapacity, slot.indices.size() * sizeof(uint32_t));
    // Only the indices PlaceBatch kept are copied; the rest of the array is stale.
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0,
                    GLsizeiptr(size_t(slot.indexCount) * sizeof(uint32_t)), slot.indices.data());
}

}  // namespace engine::detail
