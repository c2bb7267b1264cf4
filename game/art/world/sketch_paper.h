#pragma once
// The sketchbook page behind the mannequin of the drawing screen: warm paper with a faint blue
// grid, a darker line every fourth cell. Pure generator.
#include <memory>

#include "engine/render/render.h"

namespace game::art {

/// A `size` × `size` texture of the page (mipmapped, for a page seen at an angle).
std::shared_ptr<engine::Texture> BuildSketchPaperTexture(int size = 512);

}  // namespace game::art
