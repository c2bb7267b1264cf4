#pragma once
// Canvas: the root of a screen-space interface. It sits on a root object with a RectTransform
// and scales the 1080 × 1920 reference layout to the screen, matching width and height
// halfway: scale = exp(lerp(log(w / 1080), log(h / 1920), 0.5)). Its rectangle is the screen in
// canvas units, and its world space is screen pixels (origin at the bottom-left), so every
// element's world corners are where it shows on the screen.
//
// Each frame the canvas walks its hierarchy in order and fills a UiDrawList: an object's
// graphics, then its children, first to last, so later siblings draw above earlier ones.
// Inactive objects and disabled graphics draw nothing. Canvases draw in ascending sortOrder.
#include <vector>

#include "engine/core/core.h"
#include "engine/render/ui_draw.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Canvas : public Component {
public:
    /// The layout's reference size in canvas units. = (1080, 1920)
    Vec2 referenceResolution{1080, 1920};
    /// 0 scales by width only, 1 by height only. [Limit: 0 .. 1] = 0.5
    float matchWidthOrHeight = 0.5f;
    /// Canvases draw in ascending order; a higher one is on top and takes presses first. = 0
    int sortOrder = 0;

    /// The screen size in pixels for every canvas (the app passes the drawable size at start and
    /// on every resize). = 1080 × 1920. Sizes below 1 are taken as 1.
    static void SetScreenSize(int width, int height);
    static Vec2 ScreenSize();

    /// Pixels per canvas unit.
    float scaleFactor() const;
    /// The screen in canvas units.
    Vec2 size() const;
    RectTransform* rectTransform() const { return gameObject()->rectTransform(); }

    /// Screen pixels (bottom-left origin) to canvas units (bottom-left origin), and back.
    Vec2 ScreenToCanvas(Vec2 screenPoint) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    /// Appends this canvas's frame to `list` (window pixels, bottom-left origin).
    void BuildDrawList(UiDrawList& list);
    /// Appends every enabled root canvas, in ascending sortOrder (ties: first enabled first).
    static void BuildAllDrawLists(UiDrawList& list);
    /// Enabled root canvases in drawing order.
    static std::vector<Canvas*> ActiveCanvases();

    /// Every raycast target under the screen point on this canvas, bottom-most first.
    void CollectHits(Vec2 screenPoint, std::vector<RaycastResult>& out);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyScreenLayout();
    Vec2 applied_{0, 0};
    float appliedScale_ = 0;
    uint64_t enableOrder_ = 0;
    friend struct CanvasWalk;
};

/// Fades and locks a whole panel: alpha multiplies every graphic below it; interactable false
/// makes the buttons below ignore presses; blocksRaycasts false lets presses pass through.
class CanvasGroup : public Component {
public:
    float alpha = 1;                  ///< [Limit: 0 .. 1] = 1
    bool interactable = true;         ///< = true
    bool blocksRaycasts = true;       ///< = true
    bool ignoreParentGroups = false;  ///< groups above stop applying here. = false
};

/// Clips the drawing of its descendants, and the presses on them, to its rectangle (the
/// viewport of a scroll view). Rotation is not followed: the clip is the axis-aligned bounds.
class RectMask : public Component {
public:
    /// The rectangle on the screen, pixels.
    Rect screenRect() const;
};

/// Whether every CanvasGroup above (and on) the object allows interaction.
bool GroupsAllowInteraction(const GameObject* go);

}  // namespace engine
