// The painting components: paintable textures on mesh renderers, brushes, the screen painter.
#include <algorithm>

#include "engine/input/input.h"
#include "engine/paint/paint.h"
#include "engine/render/material.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

// Connects paint canvases to scene objects and to the pointer. On waking, a paintable texture
// builds a canvas over its renderer's mesh, puts the canvas's texture in the material and joins
// this shared list, which the painter walks at every painted point. The painter finds the nearest
// hit of the pointer's ray among the canvases its camera can see, then applies its brushes to each
// canvas within reach. It opens a canvas's stroke when a brush first reaches it and closes it in
// EndStroke, so a drag adds at most one undo state per canvas.
std::vector<PaintableTexture*>& Registry() {
    static std::vector<PaintableTexture*> all;
    return all;
}

// Tests the segment's box grown by `r`: x from 0 to 2 with r = 0.5 covers -0.5 to 2.5, and
// touching counts. A diagonal segment can pass without coming near, which costs only dabs that
// change nothing.
bool Overlaps(const Bounds& b, const Vec3& from, const Vec3& to, float r) {
    Vec3 lo = glm::min(from, to) - Vec3(r), hi = glm::max(from, to) + Vec3(r);
    return lo.x <= b.max.x && hi.x >= b.min.x && lo.y <= b.max.y && hi.y >= b.min.y &&
           lo.z <= b.max.z && hi.z >= b.min.z;
}

// Pixels of one colour.
class PlainPixels final : public TexturePixelSource {
public:
    PlainPixels(int width, int height, const Vec4& colour) : count_(size_t(width) * size_t(height)) {
        for (int k = 0; k < 4; ++k) rgba_[k] = uint8_t(std::clamp(colour[k], 0.f, 1.f) * 255 + 0.5f);
    }
    bool Read(std::vector<uint8_t>& px) const override {
        px.resize(count_ * 4);
        for (size_t i = 0; i < px.size(); i += 4) std::copy(rgba_, rgba_ + 4, px.begin() + long(i));
        return true;
    }

private:
    size_t count_;
    uint8_t rgba_[4];
};

}  // namespace

// ---- PaintableTexture ----

const std::shared_ptr<Texture> PaintableTexture::texture() const {
    return canvas_ ? canvas_->texture() : nullptr;
}

void PaintableTexture::Awake() {
    MeshRenderer* renderer = gameObject()->GetComponent<MeshRenderer>();
    if (!renderer || !renderer->mesh()) {
        Log::Warning("paint: ", DebugName(), " needs a MeshRenderer with a mesh on its object");
        return;
    }
    renderer_ = renderer;
    std::shared_ptr<Material> material = renderer->material();  // this object's own copy
    if (!material) {
        material = std::make_shared<Material>();
        renderer->SetSharedMaterial(material);
        // Asked for again because material() gives this object's own copy, and the canvas texture
        // must go on that one.
        material = renderer->material();
    }
    // The blank base: the material's own picture, else a plain colour (read when first needed,
    // so that a canvas nobody paints holds no pixels once the GPU has it).
    std::shared_ptr<Texture> base = material->mainTexture;
    std::shared_ptr<Texture> blank;
    // A render target or an empty texture falls through to the plain colour, and the canvas then
    // takes this component's width and height.
    if (base && !base->renderTarget && base->width() > 0 && base->height() > 0) {
        blank = base;
    } else {
        const int w = std::max(width, 1), h = std::max(height, 1);
        blank = Texture::FromSource(w, h, std::make_shared<PlainPixels>(w, h, blankColor));
    }
    canvas_ = std::make_unique<PaintCanvas>(renderer->mesh(), *blank);
    canvas_->maxUndoStates = maxUndoStates;
    material->mainTexture = canvas_->texture();
    SyncPlacement();
    // Joined last: an early return above leaves the object out of the list and its canvas null.
    Registry().push_back(this);
}

void PaintableTexture::OnDestroy() {
    std::erase(Registry(), this);
}

PaintableTexture::~PaintableTexture() {
    // Erasing an absent pointer does nothing, so this can follow OnDestroy; it keeps a dangling
    // pointer out of the list.
    std::erase(Registry(), this);
}

void PaintableTexture::SyncPlacement() {
    if (canvas_) canvas_->SetLocalToWorld(transform()->localToWorldMatrix());
}

void PaintableTexture::Clear() {
    if (canvas_) canvas_->Clear();
}
void PaintableTexture::ClearUndoStates() {
    if (canvas_) canvas_->ClearUndoStates();
}
void PaintableTexture::UndoAll() {
    if (canvas_) canvas_->UndoAll();
}
bool PaintableTexture::Undo() {
    return canvas_ && canvas_->Undo();
}

const std::vector<PaintableTexture*>& PaintableTexture::All() {
    return Registry();
}

void PaintableTexture::ClearAll() {
    for (PaintableTexture* p : Registry()) p->Clear();
}
void PaintableTexture::ClearAllUndoStates() {
    for (PaintableTexture* p : Registry()) p->ClearUndoStates();
}
void PaintableTexture::UndoAllOnAll() {
    for (PaintableTexture* p : Registry()) p->UndoAll();
}

// ---- ScreenInputPainter ----

Camera* ScreenInputPainter::camera() const {
    if (Camera* c = camera_.Get()) return c;
    return Camera::main();
}

void ScreenInputPainter::BeginStroke() {
    EndStroke();
    stroking_ = true;
    hasLast_ = false;
}

void ScreenInputPainter::EndStroke() {
    // The references are checked again because a target may have been destroyed during the stroke.
    for (auto& t : strokeTargets_)
        if (PaintableTexture* p = t.Get())
            if (p->canvas()) p->canvas()->EndStroke();
    strokeTargets_.clear();
    stroking_ = false;
    hasLast_ = false;
}

bool ScreenInputPainter::PaintAt(Vec2 screenPoint) {
    Camera* cam = camera();
    if (!cam) return false;
    // What this camera can see: active, enabled, paintable, on one of its layers.
    std::vector<PaintableTexture*> targets;
    for (PaintableTexture* p : PaintableTexture::All()) {
        if (!p->isActiveAndEnabled() || !p->canvas() || !p->canvas()->paintable()) continue;
        if (!(cam->cullingMask & (1u << unsigned(p->gameObject()->layer())))) continue;
        // Must precede the ray cast and the bounds test, which use this placement; an unchanged
        // matrix costs no rebuild.
        p->SyncPlacement();
        targets.push_back(p);
    }
    Ray ray = cam->ScreenPointToRay(screenPoint);
    PaintHit best;
    bool found = false;
    for (PaintableTexture* p : targets) {
        PaintHit h;
        // The limit shrinks with each hit: after one at 5 m, the next mesh reports only something
        // nearer.
        if (p->canvas()->Raycast(ray, h, found ? best.distance : cam->farClipPlane)) {
            best = h;
            found = true;
        }
    }
    if (!found) {
        hasLast_ = false;  // a gap in the stroke: the next hit starts a new line
        return false;
    }
    const Vec3 from = hasLast_ ? last_ : best.point;
    // The sphere paints every nearby surface, not just the one the ray met (neighbouring parts
    // of a model share the stroke).
    for (SphereBrush* b : gameObject()->GetComponents<SphereBrush>()) {
        if (!b->enabled()) continue;
        for (PaintableTexture* p : targets) {
            PaintCanvas* c = p->canvas();
            if (!Overlaps(c->worldBounds(), from, best.point, b->brush.radius)) continue;
            // A second brush finds the stroke already open and shares its undo state. A canvas
            // whose stroke was opened elsewhere is not listed, so EndStroke here leaves it open.
            if (stroking_ && !c->inStroke()) {
                c->BeginStroke();
                strokeTargets_.emplace_back(p);
            }
            // Line skips its starting point, which the previous call already painted.
            if (hasLast_)
                c->Line(b->brush, from, best.point);
            else
                c->Dab(b->brush, best.point);
        }
    }
    last_ = best.point;
    hasLast_ = true;
    return true;
}

void ScreenInputPainter::Update() {
    if (Input::GetPointerDown()) {
        EndStroke();
        if (!ignorePressesOverUi || EventSystem::RaycastAll(Input::pointerPosition()).empty())
            BeginStroke();
    }
    // Accepting the press itself lets a click pressed and released within one frame still paint,
    // since the release is handled afterwards.
    if (stroking_ && (Input::GetPointer() || Input::GetPointerDown()))
        PaintAt(Input::pointerPosition());
    if (Input::GetPointerUp()) EndStroke();
}

void ScreenInputPainter::OnDisable() {
    // Closes the stroke here, as the pointer's release may come while Update isn't running.
    EndStroke();
}

}  // namespace engine
