#pragma once
// Shared building blocks of the panel layouts: the reference canvas is 1080 × 1920, nothing
// important within 60 units of an edge; type sizes: titles 96, buttons 56, body 44, small 34.
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui.h"

namespace game::scene {

constexpr float kSafeMargin = 60;
constexpr int kTitleSize = 96;
constexpr int kButtonSize = 56;
constexpr int kBodySize = 44;
constexpr int kSmallSize = 34;

/// A panel object that fills the canvas, inactive until the panel manager opens it.
engine::GameObject* CreatePanel(const std::string& name, engine::Transform* root);
/// A self-translating label: a Text named by its language key, with a TextNode.
engine::Text* CreateLabel(const std::string& key, engine::Transform* parent, engine::Vec2 size,
                          int fontSize, engine::Vec4 colour = engine::ui::colours::kNavy,
                          engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
/// A sprite of the interface art (null, with a log line, when it is missing).
std::shared_ptr<engine::Sprite> Art(const char* path);
/// A primary button whose caption is the label of `key`, with the click sound.
engine::Button* CreateLabelButton(const std::string& name, const std::string& key,
                                  engine::Transform* parent, engine::Vec2 size,
                                  engine::Vec4 colour = engine::ui::colours::kOrange);
/// Keeps a label on one line: a long text shrinks (down to `minSize`) rather than wrapping.
void FitOnOneLine(engine::Text* text, int minSize = 30);
/// The caption of a button made by CreateLabelButton (its child 0), or null.
engine::Text* Caption(engine::Button* button);
/// The dimmed backdrop over the whole screen; it takes presses, so nothing behind it reacts.
engine::Image* CreateBackdrop(engine::Transform* parent);
/// An off-white card of `size`, its centre at `position` from the parent's centre.
engine::GameObject* CreateCard(const std::string& name, engine::Transform* parent,
                               engine::Vec2 size, engine::Vec2 position = {0, 0});
/// A square button showing `icon` on a teal face (at least the 120 touch size), click sound
/// included.
engine::Button* CreateIconButton(const std::string& name, engine::Transform* parent,
                                 const char* icon, float size = 130);
/// An image of the interface art, `size` at `position` from the parent's centre, keeping the
/// picture's proportions; it takes no presses.
engine::Image* CreatePicture(const std::string& name, engine::Transform* parent, const char* art,
                             engine::Vec2 size, engine::Vec2 position = {0, 0});
/// A progress bar in the art's look that the player cannot drag.
engine::Slider* CreateProgressBar(const std::string& name, engine::Transform* parent,
                                  engine::Vec2 size);

}  // namespace game::scene
