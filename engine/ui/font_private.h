#pragma once
// Private to the ui module: open fonts by face id and pixel size.
#include <SDL2/SDL_ttf.h>

#include "engine/ui/font.h"

namespace engine::font_detail {

/// The face at a pixel size, opened on first use and kept; null for kBoxFace or a missing face.
TTF_Font* Get(int face, int pixelSize);

}  // namespace engine::font_detail
