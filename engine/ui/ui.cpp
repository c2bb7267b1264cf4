#include "engine/ui/ui.h"

namespace engine::ui {

void Setup(const UiConfig& config) {
    Fonts::Setup(config.fonts);
    RegisterSpriteLoader();
    if (config.builtinSprites) RegisterBuiltinSprites();
}

void Shutdown() {
    Fonts::Shutdown();
}

}  // namespace engine::ui
