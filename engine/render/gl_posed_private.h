#pragma once
// Private to the render module: vertex streams placed on the CPU for one camera pass, and the GL
// buffers they are drawn from. Skinned bodies are posed by their bones; small static meshes of
// one material are placed in world space and drawn as one batch (many boxes of a city cost a
// software rasteriser a state change and a draw each; as one draw they cost their triangles).
// Both keep only the triangles GL could draw. Pose/Place run on any thread and touch only their
// slot; the functions that call GL run on the render thread and leave the slot's vertex array
// bound.
#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/skinning.h"

namespace engine::detail {

/// A mesh vertex as uploaded to its static buffer.
struct Vertex {
    float pos[3];
    float normal[3];
    float uv[2];
    uint8_t bones[4];
    float weights[4];
};
static_assert(sizeof(Vertex) == 52);

/// A skinned body posed for a camera pass: its bone matrices, the posed vertices (positions,
/// then normals when a material lights them smoothly), the triangles that can be seen, and the
/// buffers they are drawn from. Texture coordinates come from the mesh's own buffer.
struct SkinSlot {
    const Mat4* bones = nullptr;  // the skeleton's palette (kMaxBones), shared by its parts
    std::vector<Vec3> posed;
    std::vector<Vec3> window;       // posed positions on the screen (x, y in pixels, clip w)
    std::vector<uint32_t> indices;  // the sub-meshes' triangles that can be seen, back to back
    std::vector<SubMesh> ranges;    // per sub-mesh, into indices
    std::vector<uint8_t> cull;      // per sub-mesh: its material hides back faces
    const Mesh* mesh = nullptr;
    const Vec3* normals = nullptr;
    bool singleBone = false;
    bool withNormals = false;
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t capacity = 0, indexCapacity = 0;  // bytes in vbo, ibo
    // What the vertex array points at; it is wired again only when this changes.
    uint64_t wiredMesh = 0;  // the mesh buffers' id (GL names are reused)
    size_t wiredCount = 0;
    bool wiredNormals = false;
};

/// One mesh of a batch, as placed this pass.
struct BatchMember {
    const Mesh* mesh;
    const Vec3* normals;
    SubMesh sub;
    Mat4 world;
    Mat3 normalMatrix;
    uint32_t base;  // first vertex in the batch
};

/// Small static meshes of one material and program, drawn as one.
struct BatchSlot {
    std::vector<BatchMember> members;  // near to far
    std::vector<Vec3> posed;           // positions, then normals when lit smoothly
    std::vector<Vec2> uvs;             // when textured
    std::vector<Vec3> window;
    std::vector<uint32_t> indices;
    uint32_t vertexCount = 0, indexCount = 0;
    const Material* material = nullptr;
    int program = 0;
    bool withNormals = false, withUvs = false;
    bool placed = false;  // its draw is in the list
    GLuint vao = 0, vbo = 0, ibo = 0;
    size_t capacity = 0, indexCapacity = 0;
};

/// Poses the body for `view` and keeps the triangles GL could draw.
void PoseSkin(SkinSlot& slot, const CullView& view);
/// Places the batch's members for `view` and keeps the triangles GL could draw.
void PlaceBatch(BatchSlot& slot, const CullView& view);

/// Makes the slot's vertex array and buffers when it has none.
void CreateBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo);
void DeleteBuffers(GLuint& vao, GLuint& vbo, GLuint& ibo);
/// Points a body's vertex array at its posed buffer and at the mesh's texture coordinates
/// (`meshVbo`, whose buffers carry `meshId`).
void WireSkin(SkinSlot& slot, GLuint meshVbo, uint64_t meshId);
/// Uploads what PoseSkin / PlaceBatch wrote.
void UploadSkin(SkinSlot& slot);
void UploadBatch(BatchSlot& slot);
/// Sizes a batch's arrays for its members (before PlaceBatch fills them).
void SizeBatch(BatchSlot& slot);

}  // namespace engine::detail
