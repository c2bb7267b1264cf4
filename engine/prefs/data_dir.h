#pragma once
// Where the game keeps its data (the profile, the event log, the game log) when no folder is
// given on the command line.
#include <filesystem>

namespace engine {

/// $XDG_DATA_HOME/sketchshot when XDG_DATA_HOME is an absolute path, else
/// $HOME/.local/share/sketchshot (HOME from the environment, else the user's account entry).
/// Empty when no home folder can be found at all; Prefs::Setup then reports a clear error.
std::filesystem::path DefaultDataDir();

}  // namespace engine
