#pragma once
// One builder per panel; each file lays out its panel whole, so a designer reads one file.
#include <array>
#include <memory>

#include "engine/core/core.h"
#include "engine/render/render.h"

namespace game::scene {

struct DrawSet;

/// The loading panel: background, title, the tip above the progress bar.
engine::GameObject* BuildLoadingPanel(engine::Transform* root);
/// The title screen: the title and its idle animation, the start button.
engine::GameObject* BuildMainPanel(engine::Transform* root, engine::GameObject* currencyBar);
/// The currency bar along the top: gold, and the three fragment counters.
engine::GameObject* BuildCurrencyBar(engine::Transform* root);
/// The prompt: a small card with one message per message number.
engine::GameObject* BuildPromptPanel(engine::Transform* root);
/// The target selection: two ordinary contracts and a special one behind a video.
engine::GameObject* BuildSelectTargetPanel(engine::Transform* root);
/// The suspect sketch over the drawing set's mannequins.
engine::GameObject* BuildDrawPanel(engine::Transform* root, DrawSet& set);
/// The shooting screen over the level: the target strip shows `sketches` (the mannequins'
/// render textures, one per group; empty ones show a plain card); the main camera gets the
/// shot's recoil.
engine::GameObject* BuildPlayPanel(engine::Transform* root, engine::GameObject* mainCamera,
                                   const std::array<std::shared_ptr<engine::RenderTexture>, 3>& sketches);
/// The win panel: the reward group, then the gift group.
engine::GameObject* BuildWinPanel(engine::Transform* root, engine::GameObject* currencyBar);
/// The fail panel: the loss and the restart.
engine::GameObject* BuildFailPanel(engine::Transform* root);
/// The result panel (no panel id; nothing opens it).
engine::GameObject* BuildResultPanel(engine::Transform* root);
/// The equipment screen: category tabs, the item grid, free fragments and unlock; the unlock view.
engine::GameObject* BuildEquipPanel(engine::Transform* root, engine::GameObject* currencyBar);
/// The gift lottery: the 3 x 3 prize grid and its draw buttons.
engine::GameObject* BuildGiftPanel(engine::Transform* root, engine::GameObject* currencyBar);
/// The gain panel: the prize won and the collect button.
engine::GameObject* BuildGainPanel(engine::Transform* root);
/// The pause panel: sound, vibration, language, and the three ways out.
engine::GameObject* BuildPausePanel(engine::Transform* root);

}  // namespace game::scene
