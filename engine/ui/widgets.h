#pragma once
// Builders for ready-made controls in the game's look (ART: rounded buttons with a darker
// bottom edge, off-white cards, navy text). Each returns the control's main component; the
// object is created active under `parent` with a centred rectangle of `size` canvas units.
// Layouts then adjust anchors and positions through the RectTransform.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine::ui {

/// The interface colours (ART.md).
namespace colours {
inline const Vec4 kNavy{0.106f, 0.141f, 0.251f, 1};      // #1B2440 text on light cards
inline const Vec4 kOffWhite{0.965f, 0.953f, 0.918f, 1};  // #F6F3EA cards
inline const Vec4 kOrange{0.949f, 0.620f, 0.220f, 1};    // #F29E38 primary buttons
inline const Vec4 kTeal{0.169f, 0.639f, 0.608f, 1};      // #2BA39B secondary buttons
inline const Vec4 kGold{0.961f, 0.773f, 0.259f, 1};      // #F5C542 currency
inline const Vec4 kRed{0.878f, 0.325f, 0.239f, 1};       // #E0533D danger and failure
inline const Vec4 kBackdrop{0, 0, 0, 0.55f};             // dimmed backdrop behind panels
}  // namespace colours

/// Anchors, position and size in one call.
void SetRect(RectTransform* rt, Vec2 anchorMin, Vec2 anchorMax, Vec2 anchoredPosition,
             Vec2 sizeDelta, Vec2 pivot = {0.5f, 0.5f});

/// A root object with a Canvas (and the given sort order).
Canvas* CreateCanvas(const std::string& name, int sortOrder = 0);
/// A plain rectangle, or a sprite (9-sliced when it has borders).
Image* CreateImage(const std::string& name, Transform* parent, Vec2 size, Vec4 colour,
                   std::shared_ptr<Sprite> sprite = nullptr);
/// A rectangle that fills its parent (a dimmed backdrop, a card's background).
Image* CreateStretchedImage(const std::string& name, Transform* parent, Vec4 colour,
                            std::shared_ptr<Sprite> sprite = nullptr);
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, Vec2 size,
                 int fontSize = 44, Vec4 colour = colours::kNavy,
                 TextAnchor alignment = TextAnchor::MiddleCenter);
/// A rounded button with a label child ("Text"), tinted `colour`; it sinks 6 units when pressed.
Button* CreateButton(const std::string& name, Transform* parent, const std::string& label,
                     Vec2 size = {400, 140}, Vec4 colour = colours::kOrange,
                     Vec4 labelColour = {1, 1, 1, 1}, int fontSize = 56);
/// A horizontal slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider* CreateSlider(const std::string& name, Transform* parent, Vec2 size = {600, 60},
                     Vec4 fillColour = colours::kTeal);
/// A dropdown with a caption ("Label") and an arrow.
Dropdown* CreateDropdown(const std::string& name, Transform* parent,
                         const std::vector<std::string>& options, Vec2 size = {600, 120});
/// A scroll view: "Viewport" (RectMask) with "Content" anchored at its top-left; size the
/// content to what it holds.
ScrollRect* CreateScrollView(const std::string& name, Transform* parent, Vec2 size, bool horizontal,
                             bool vertical, Vec4 background = {0, 0, 0, 0.08f});

}  // namespace engine::ui
