#pragma once
// Graphic: the base of everything a canvas draws (Image, RawImage, Text). It fills a mesh in
// its rectangle's local space; the canvas walk places it on the screen, clips and tints it.
#include <memory>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Canvas;

/// Triangles in a graphic's local space (canvas units, origin at the pivot).
class UiMeshBuilder {
public:
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    uint32_t AddVertex(Vec2 position, Vec2 uv, uint32_t rgba);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// An axis-aligned quad; uvTopLeft/uvBottomRight follow the texture (v = 0 at the top row).
    void AddRect(Vec2 min, Vec2 max, Vec2 uvTopLeft, Vec2 uvBottomRight, uint32_t rgba);

    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
};

/// What the canvas walk hands down its hierarchy while drawing.
struct UiDrawContext {
    UiDrawList* list = nullptr;
    Canvas* canvas = nullptr;
    float scaleFactor = 1;   ///< pixels per canvas unit
    float alpha = 1;         ///< product of the CanvasGroup alphas above
    Vec2 pixelOffset{0, 0};  ///< visual offset of pressed buttons above (pixels)
    bool clip = false;       ///< clipped by a RectMask above
    Rect clipRect;           ///< pixels, bottom-left origin
    int depth = 0;           ///< graphics drawn so far on this canvas
};

class Graphic : public Component {
public:
    /// Colour, multiplied with the picture. = white
    Vec4 color{1, 1, 1, 1};
    /// Whether presses hit it (an invisible graphic with this set still catches them). = true
    bool raycastTarget = true;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }
    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }
    /// The canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;

    /// The transition tint of a button (multiplied with color; not the graphic's own colour, so
    /// fading a panel and pressing a button do not fight). = white
    Vec4 tintColor{1, 1, 1, 1};

    /// Whether the screen point (pixels) lies on it; by default inside its rectangle.
    virtual bool Raycast(Vec2 screenPoint) const;
    /// Draws into the context's list (the canvas walk calls it for active, enabled graphics).
    void Draw(UiDrawContext& ctx);

protected:
    /// Fills `mesh` in local space with the final vertex colour `rgba`.
    virtual void PopulateMesh(UiMeshBuilder& mesh, const UiDrawContext& ctx, uint32_t rgba) = 0;
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    /// Text snaps to whole pixels so that its glyphs stay crisp.
    virtual bool snapToPixels() const { return false; }

private:
    UiMeshBuilder mesh_;
};

/// Local point (canvas units, origin at the pivot) of a screen point (pixels) on a rectangle.
/// False when the rectangle is scaled to nothing.
bool ScreenPointToLocalPoint(const RectTransform& rt, Vec2 screenPoint, Vec2& local);
/// Whether a screen point lies inside the rectangle (rotation and scale respected).
bool RectangleContainsScreenPoint(const RectTransform& rt, Vec2 screenPoint);

}  // namespace engine
