/*
 * Starts and stops the interface and hands it to the renderer through one overlay callback. A
 * single static Overlay keeps the registration id, where 0 means detached, and the draw list.
 * Before drawing, the callback matches the canvases to the drawable size, then refills that list,
 * which LastDrawList also returns.
 */
#include "engine/ui/ui.h"

#include "engine/render/renderer.h"

namespace engine::ui {
namespace {

struct Overlay {
    int id = 0;
    UiDrawList list;
};

Overlay& O() {
    static Overlay o;
    return o;
}

}  // namespace

void Setup(const UiConfig& config) {
    Fonts::Setup(config.fonts);
    RegisterSpriteLoader();
    if (config.builtinSprites) RegisterBuiltinSprites();
    AttachToRenderer();
}

void Shutdown() {
    DetachFromRenderer();
    Fonts::Shutdown();
}

void SyncScreenSize() {
    if (Renderer* r = Renderer::Current()) {
        const Vec2 s = r->DrawableSize();
        const Vec2 now = Canvas::ScreenSize();
        if (int(s.x) != int(now.x) || int(s.y) != int(now.y))
            Canvas::SetScreenSize(int(s.x), int(s.y));
    }
}

void AttachToRenderer() {
    if (O().id) return;
    O().id = Renderer::AddOverlay(kOverlayUi, [] {
        // Built here, after the frame's updates and right before drawing, so what shows is
        // exactly the frame's state.
        SyncScreenSize();
        Overlay& o = O();
        // Drops the previous frame's commands; the list lives in the static Overlay, so the
        // returned pointer outlives this call.
        o.list.Clear();
        Canvas::BuildAllDrawLists(o.list);
        return &o.list;
    });
}

void DetachFromRenderer() {
    if (!O().id) return;
    Renderer::RemoveOverlay(O().id);
    O().id = 0;
}

const UiDrawList& LastDrawList() {
    return O().list;
}

}  // namespace engine::ui
