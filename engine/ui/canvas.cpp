/*
 * Keeps one shared screen size and list of enabled canvases, fits root canvases to that screen,
 * and walks a canvas's objects to draw them or to find what lies under a point. OnEnable and
 * OnDisable maintain the list, and ActiveCanvases filters and sorts it for drawing. Drawing and
 * hit testing both lay the canvas out first, then visit objects in the same order. The walk
 * context is passed by value, so fades, offsets and clips reach only the subtree below.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

struct Registry {
    Vec2 screen{1080, 1920};
    std::vector<Ref<Canvas>> canvases;  // enabled canvases, in enable order
    uint64_t nextOrder = 1;
};

Registry& R() {
    static Registry r;
    return r;
}

// Disjoint rectangles give a zero size, not a negative one: x 0 to 100 against x 150 to 200 gives
// x0 = 150, x1 = 100 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// The walk shared by drawing and hit testing: hierarchy order, inactive objects skipped, groups
// and masks applied to the subtree below them.
struct CanvasWalk {
    // ctx is this subtree's own copy; shared goes by reference because its depth counter must keep
    // counting across siblings.
    static void Draw(GameObject* go, UiDrawContext ctx, UiDrawContext& shared) {
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            // Groups are read in a pass of their own, so they fade graphics on the same object
            // whatever the component order. A 0.5 group under a 0.5 group gives 0.25, or 0.5 if it
            // ignores its parents.
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
                ctx.alpha =
                    g->ignoreParentGroups ? g->alpha : ctx.alpha * std::clamp(g->alpha, 0.0f, 1.0f);
        }
        if (ctx.alpha <= 0.0f) return;  // a faded-out panel draws nothing below it
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            // The offset is in canvas units, hence the scaling to pixels. Hits doesn't apply it,
            // so the area that takes presses stays put while the visuals shift.
            if (auto* s = dynamic_cast<Selectable*>(c.get()))
                ctx.pixelOffset += s->VisualOffset() * ctx.scaleFactor;
        }
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                ctx.depth = shared.depth++;
                g->Draw(ctx);
            }
        }
        // Applied after the object's own graphics, so a mask clips its descendants but not itself.
        ApplyMask(go, ctx);
        // Children may be added by a graphic's drawing (never by ours), so walk a copy.
        std::vector<Transform*> kids = go->transform()->children();
        for (Transform* t : kids) Draw(t->gameObject(), ctx, shared);
    }

    static void Hits(GameObject* go, Vec2 p, UiDrawContext ctx, int& depth, Canvas* canvas,
                     std::vector<RaycastResult>& out) {
        if (!go->activeInHierarchy() || go->IsDestroying()) return;
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()))
                if (!g->blocksRaycasts) return;  // presses pass through the whole group
        }
        // Tests the masks of ancestors only; this object's own mask joins ctx further down, as in
        // Draw.
        const bool inClip = !ctx.clip || ctx.clipRect.Contains(p);
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* g = dynamic_cast<Graphic*>(c.get())) {
                // The number is taken even when the graphic is missed, so depth reflects walk
                // order and not the count of hits.
                const int d = depth++;
                if (inClip && g->raycastTarget && g->Raycast(p)) {
                    RaycastResult r;
                    r.gameObject = go;
                    r.graphic = g;
                    r.canvas = canvas;
                    r.name = go->name();
                    r.sortOrder = canvas->sortOrder;
                    r.depth = d;
                    r.screenPosition = p;
                    out.push_back(std::move(r));
                }
            }
        }
        ApplyMask(go, ctx);
        for (Transform* t : go->transform()->children())
            Hits(t->gameObject(), p, ctx, depth, canvas, out);
    }

    // The first mask sets the clip and later ones can only shrink it. It changes the caller's
    // context, which that caller then hands to its children.
    static void ApplyMask(GameObject* go, UiDrawContext& ctx) {
        for (const auto& c : go->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* m = dynamic_cast<RectMask*>(c.get())) {
                Rect r = m->screenRect();
                ctx.clipRect = ctx.clip ? Intersect(ctx.clipRect, r) : r;
                ctx.clip = true;
            }
        }
    }
};

void Canvas::SetScreenSize(int width, int height) {
    // The minimum of 1 keeps scaleFactor from taking the log of zero, for example with a minimised
    // window.
    R().screen = Vec2(float(std::max(1, width)), float(std::max(1, height)));
    for (Canvas* c : ActiveCanvases()) c->ApplyScreenLayout();
}

Vec2 Canvas::ScreenSize() {
    return R().screen;
}

float Canvas::scaleFactor() const {
    const Vec2 s = R().screen;
    const Vec2 ref = glm::max(referenceResolution, Vec2(1));
    const float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: with the default reference and t = 0.5, a
    // 2160 × 960 screen has ratios 2 and 0.5 and scales by 1, where a plain average would give
    // 1.25.
    return std::exp(std::log(s.x / ref.x) * (1 - t) + std::log(s.y / ref.y) * t);
}

Vec2 Canvas::size() const {
    return R().screen / scaleFactor();
}

Vec2 Canvas::ScreenToCanvas(Vec2 p) const {
    return p / scaleFactor();
}
Vec2 Canvas::CanvasToScreen(Vec2 p) const {
    return p * scaleFactor();
}

void Canvas::ApplyScreenLayout() {
    RectTransform* rt = rectTransform();
    if (!rt || rt->parent()) return;  // a canvas inside another one is laid out by its parent
    const Vec2 screen = R().screen;
    const float s = scaleFactor();
    // applied_ starts at zero and the screen is at least 1 × 1, so the first call gets past this.
    // Later calls do nothing until the screen or scale changes.
    if (screen == applied_ && s == appliedScale_) return;
    // World space = screen pixels: the canvas's pivot sits at the screen's centre and one canvas
    // unit is scaleFactor pixels.
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetAnchoredPosition(screen * 0.5f);
    // With both anchors at one point the size delta is the whole size. A 2160 × 3840 screen gives
    // s = 2, so 1080 × 1920 units, which the local scale turns back into screen pixels.
    rt->SetSizeDelta(screen / s);
    rt->SetLocalRotation(Quat(1, 0, 0, 0));
    rt->SetLocalScale({s, s, 1});
    applied_ = screen;
    appliedScale_ = s;
}

void Canvas::Awake() {
    if (!rectTransform())
        Log::Error("Canvas on ", gameObject()->name(),
                   " needs a RectTransform (GameObject::CreateUI)");
}

void Canvas::OnEnable() {
    // A fresh number on each enable puts a re-enabled canvas last among those with equal
    // sortOrder.
    enableOrder_ = R().nextOrder++;
    R().canvases.emplace_back(this);
    ApplyScreenLayout();
}

void Canvas::OnDisable() {
    // Also drops entries whose canvas no longer exists.
    std::erase_if(R().canvases, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : R().canvases) {
        Canvas* c = r.Get();
        // A canvas inside another canvas draws as part of it.
        if (c && c->isActiveAndEnabled() && c->rectTransform() && !c->transform()->parent())
            out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder
                                            : a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

void Canvas::BuildDrawList(UiDrawList& list) {
    if (!rectTransform() || !isActiveAndEnabled()) return;
    ApplyScreenLayout();
    UiDrawContext ctx;
    ctx.list = &list;
    ctx.canvas = this;
    ctx.scaleFactor = scaleFactor();
    UiDrawContext shared = ctx;
    CanvasWalk::Draw(gameObject(), ctx, shared);
    // Ends any clip a mask left on, so it doesn't carry over to the next canvas appended to the
    // list.
    list.SetClip(false);
}

void Canvas::BuildAllDrawLists(UiDrawList& list) {
    for (Canvas* c : ActiveCanvases()) c->BuildDrawList(list);
}

// Appends to out without clearing it, so hits from several canvases can be gathered in one vector.
void Canvas::CollectHits(Vec2 screenPoint, std::vector<RaycastResult>& out) {
    if (!rectTransform() || !isActiveAndEnabled()) return;
    ApplyScreenLayout();
    UiDrawContext ctx;
    ctx.canvas = this;
    ctx.scaleFactor = scaleFactor();
    int depth = 0;
    CanvasWalk::Hits(gameObject(), screenPoint, ctx, depth, this, out);
}

Rect RectMask::screenRect() const {
    RectTransform* rt = gameObject()->rectTransform();
    return rt ? rt->worldRect() : Rect{};
}

// Climbs from the object to the root. ignoreParentGroups ends the climb only after every group on
// that object has been checked, so a locked one beside it still blocks.
bool GroupsAllowInteraction(const GameObject* go) {
    for (const GameObject* g = go; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        bool stop = false;
        for (const auto& c : g->components()) {
            if (c->IsDestroying() || !c->enabled()) continue;
            if (auto* cg = dynamic_cast<CanvasGroup*>(c.get())) {
                if (!cg->interactable) return false;
                if (cg->ignoreParentGroups) stop = true;
            }
        }
        if (stop) break;
    }
    return true;
}

}  // namespace engine
