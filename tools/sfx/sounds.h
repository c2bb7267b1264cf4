#pragma once
// The game's sounds: each resource path with the recipe that synthesises it.
#include <functional>
#include <string>
#include <vector>

#include "tools/sfx/synth.h"

namespace sfx {

struct SoundRecipe {
    /// Resource path without extension, as the game loads it ("SFX/ui_button2").
    std::string path;
    std::function<Buffer()> make;
};

/// Every sound of the game, effects first, then music.
const std::vector<SoundRecipe>& AllSounds();

}  // namespace sfx
