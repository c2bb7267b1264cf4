#pragma once
// StartUp: what the game's scene calls to start the game on its user-interface root, once the
// services it reads (the resources, the profile store, the device) are up; game::Boot starts them
// in order and builds the scene.
//
//   ... build the scene: the UI root (inactive) with its panels, the UIManager, the StatisticData
//   ... game::StartUpResult r = game::StartUp(uiRoot); if (!r.ok) { report r.error; stop }
//   ... run frames: the UIManager opens the loading panel on the first frame after the flag ...
#include <optional>
#include <string>

#include "engine/core/core.h"
#include "game/tables/content_error.h"

namespace game {

class UI_Config;

struct StartUpResult {
    /// True when the content loaded and the loaded flag is up.
    bool ok = false;
    /// One line naming the file, the record or line, and the field; empty when ok.
    std::string error;
    /// What kind of content fault stopped the start-up, when one did.
    std::optional<ContentErrorId> contentError;
    /// The component (null when the profile store was not open).
    UI_Config* config = nullptr;
};

/// Adds UI_Config to `uiRoot` and activates the root (which runs the start-up), then gives the
/// loaded flag to the UIManager found under the root, if any. Refuses, touching nothing, when
/// the preference store is not open. On a content fault the flag stays down, so no panel opens.
StartUpResult StartUp(engine::GameObject* uiRoot);

}  // namespace game
