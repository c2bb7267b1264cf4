#pragma once
// The user-interface gallery: every control of the ui module, with sample texts in English,
// Russian and Chinese, over a small lit 3D scene. `sketchshot --ui-gallery` shows it; its
// screenshot is how the look of the controls is reviewed.
#include <string>

#include "engine/core/core.h"

namespace engine {

/// Builds the gallery into `scene` (which must be the current scene): a camera, a light, a
/// ground with boxes and a sphere, a canvas with one column of controls per language, and an
/// event system so that it can be played with. `language` is "English", "Russian" or
/// "Chinese" for one wide column, or "" (or "All") for the three side by side; an unknown name
/// is logged and shows all three. Returns the canvas's object.
GameObject* BuildUiGallery(Scene& scene, const std::string& language = "");

}  // namespace engine
