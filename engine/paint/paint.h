#pragma once
// Texture painting on 3D models.
//
// A PaintableTexture on an object with a MeshRenderer gives the renderer's material its own
// canvas texture, starting as the blank base (the material's texture, or a plain colour). Brushes
// are spheres in world space: a dab paints every texel whose point on the surface lies inside the
// sphere, so a stroke runs on across UV seams and onto neighbouring parts without a break. Each
// texel's surface point is found once per mesh by rasterising the triangles in UV space.
//
// A ScreenInputPainter turns pointer drags into strokes where the ray from its camera meets the
// meshes, with the SphereBrushes on its object (paint or erase). Each stroke is one undo state;
// Clear is one too, so "undo all" always returns to the canvas as it was before the first state.
//
// The CPU side (PaintCanvas) works on a Mesh and Texture pixels only; the renderer uploads the
// canvas when its version changes (Texture::MarkDirty).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/ray.h"
#include "engine/render/texture.h"

namespace engine {

/// How a dab changes the texels inside its sphere.
struct PaintBrush {
    /// Paint colour, RGBA in [0, 1]; alpha scales the dab's strength. = black
    Vec4 color{0, 0, 0, 1};
    /// Sphere radius in metres. [Limit: > 0] = 0.05
    float radius = 0.05f;
    /// Fraction of the radius painted at full strength; beyond it the dab fades out to the rim.
    /// [Limit: 0..1] = 0.8
    float hardness = 0.8f;
    /// Restores the blank base instead of painting the colour. = false
    bool erase = false;
};

/// Every texel of a width × height texture that some triangle covers in UV space, with its point
/// on the surface in the mesh's own space. Shared by every canvas on the same mesh and size.
struct SurfaceTexels {
    int width = 0, height = 0;
    std::vector<uint32_t> texel;  ///< y * width + x, rows from the top (v = 0)
    std::vector<Vec3> position;   ///< one per texel, mesh space

    /// Rasterises the mesh's triangles in UV space (and widens each island by `bleed` texels so
    /// filtering at island edges shows paint, not the blank). Null when the mesh has no UVs or
    /// is malformed.
    static std::shared_ptr<const SurfaceTexels> Build(const Mesh& mesh, int width, int height,
                                                      int bleed = 2);
    /// The same, reusing an earlier map of this mesh (same version) and size.
    static std::shared_ptr<const SurfaceTexels> Cached(const Mesh& mesh, int width, int height);
};

/// Where a ray meets a mesh.
struct PaintHit {
    Vec3 point{0, 0, 0};  ///< world space
    float distance = 0;   ///< along the ray, metres
    Vec2 uv{0, 0};
    int triangle = -1;
};

/// A painted texture over a mesh: the blank base, the canvas, and the undo states.
class PaintCanvas {
public:
    /// `blank` is copied as the blank base; the canvas starts as a copy of it. A blank read from
    /// a source (a plain colour, a picture in a file) costs no CPU memory until the first dab:
    /// until then the canvas reads its pixels from the same source.
    PaintCanvas(std::shared_ptr<const Mesh> mesh, const Texture& blank);

    /// The painted texture (give it to the material).
    const std::shared_ptr<Texture>& texture() const { return canvas_; }
    const Texture& blank() const { return blank_; }
    /// False when the mesh cannot be painted (no UVs, malformed): every dab then does nothing.
    bool paintable() const { return surface_ != nullptr; }

    /// The mesh's placement in the world. = identity
    void SetLocalToWorld(const Mat4& m);

    /// Groups the dabs that follow into one undo state (a dab outside a stroke is its own).
    void BeginStroke();
    void EndStroke();
    bool inStroke() const { return inStroke_; }
    /// Paints (or erases) the sphere at `center` (world space); returns the texels changed.
    int Dab(const PaintBrush& brush, const Vec3& center);
    /// Dabs along the segment from `from` to `to`, a third of the radius apart.
    int Line(const PaintBrush& brush, const Vec3& from, const Vec3& to);

    /// Back to the blank base; recorded as one undo state.
    void Clear();
    /// Forgets every undo state (the canvas stays as it is).
    void ClearUndoStates();
    /// Undoes the last state; false when there is none.
    bool Undo();
    /// Undoes every recorded state at once.
    void UndoAll();
    size_t undoStateCount() const { return undo_.size(); }
    /// Oldest states are merged (never lost for UndoAll) beyond this count. = 64
    size_t maxUndoStates = 64;

    /// The nearest point where a world-space ray meets the mesh (either face).
    bool Raycast(const Ray& ray, PaintHit& hit, float maxDistance = 1e30f) const;
    /// The mesh's bounds in world space.
    Bounds worldBounds() const;

private:
    struct UndoState {
        std::vector<uint32_t> texel;
        std::vector<uint32_t> before;
    };
    void EnsureWorld() const;
    /// Surface texel `k`'s point in the world.
    Vec3 TexelWorld(size_t k) const { return Vec3(localToWorld_ * Vec4(surface_->position[k], 1)); }
    size_t texelCount() const;
    void Write(uint32_t texel, uint32_t rgba);
    void Restore(const UndoState& state);
    void FinishState();

    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<const SurfaceTexels> surface_;
    Texture blank_;
    std::shared_ptr<Texture> canvas_;
    Mat4 localToWorld_{1.0f};

    // Rebuilt when the placement changes: the surface texels sorted into a grid of world-space
    // cells (so a dab visits only nearby texels), and the mesh's bounds in the world.
    mutable bool worldDirty_ = true;
    mutable Mat4 worldToLocal_{1.0f};
    mutable Vec3 gridMin_{0, 0, 0};
    mutable float cellSize_ = 1;
    mutable int dims_[3] = {1, 1, 1};
    mutable std::vector<uint32_t> cellStart_;   // per cell, into cellTexels_
    mutable std::vector<uint32_t> cellTexels_;  // indices into surface_->texel
    mutable Bounds bounds_;

    std::vector<UndoState> undo_;
    UndoState current_;
    bool inStroke_ = false;
    std::vector<uint32_t> stamp_;  // per pixel: the stroke that last recorded it (from the
                                   // first write on)
    uint32_t strokeId_ = 0;
};

/// A paintable texture on this object's MeshRenderer (set its fields before the object wakes:
/// build it inactive, configure, then activate).
class PaintableTexture : public Component {
public:
    ~PaintableTexture() override;
    /// Canvas size in texels when the material has no texture of its own. = 512 × 512
    int width = 512;
    int height = 512;
    /// The blank base's colour when the material has no texture. = white
    Vec4 blankColor{1, 1, 1, 1};
    /// Undo states kept before the oldest are merged. = 64
    size_t maxUndoStates = 64;

    /// Null until the object has woken (or when it has no MeshRenderer).
    PaintCanvas* canvas() { return canvas_.get(); }
    const std::shared_ptr<Texture> texture() const;

    void Clear();
    void ClearUndoStates();
    void UndoAll();
    bool Undo();

    /// Keeps the canvas in step with the object's placement.
    void SyncPlacement();

    /// Every paintable texture that exists (woken and not destroyed), active or not.
    static const std::vector<PaintableTexture*>& All();
    /// Clear / ClearUndoStates / UndoAll on every one of them.
    static void ClearAll();
    static void ClearAllUndoStates();
    static void UndoAllOnAll();

    void Awake() override;
    void OnDestroy() override;

private:
    std::unique_ptr<PaintCanvas> canvas_;
    Ref<MeshRenderer> renderer_;
};

/// A sphere brush: the settings a ScreenInputPainter on the same object paints with.
class SphereBrush : public Component {
public:
    SphereBrush() = default;
    explicit SphereBrush(const PaintBrush& b) : brush(b) {}
    PaintBrush brush;
    void SetColor(const Vec4& c) { brush.color = c; }
};

/// Turns pointer drags into strokes on the paintable textures its camera sees, with every enabled
/// SphereBrush on its object.
class ScreenInputPainter : public Component {
public:
    /// A press that lands on a user-interface element (a palette button, say) starts no stroke.
    /// Full-screen backdrops must then have raycastTarget off. = true
    bool ignorePressesOverUi = true;
    /// The camera the pointer looks through; null: Camera::main().
    void SetCamera(Camera* camera) { camera_ = camera; }
    Camera* camera() const;

    /// Paints along the ray through a screen point (pixels from the bottom-left), joining it to
    /// the previous point of the stroke; false when the ray meets no paintable mesh.
    bool PaintAt(Vec2 screenPoint);
    void BeginStroke();
    void EndStroke();

    void Update() override;
    void OnDisable() override;

private:
    Ref<Camera> camera_;
    bool stroking_ = false;
    bool hasLast_ = false;
    Vec3 last_{0, 0, 0};
    std::vector<Ref<PaintableTexture>> strokeTargets_;
};

}  // namespace engine
