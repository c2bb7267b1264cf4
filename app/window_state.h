#pragma once
// The window of a windowed session: its first size and place, and where the player left it,
// kept in window.json in the data folder.
#include <filesystem>
#include <optional>

#include "app/cli.h"
#include "engine/render/render.h"

namespace app {

/// The file in the data folder that remembers the window.
inline constexpr const char* kWindowStateFile = "window.json";

/// The window's settings: the size of --window (centred), else where the player left it, else
/// 9 : 16 as large as fits the display; with the game's title, icon, minimum size and a 9 : 16
/// canvas letterboxed in windows of other shapes.
engine::RenderConfig WindowConfig(const Options& options,
                                  const std::optional<engine::WindowPlacement>& remembered);

/// The placement saved in `file`; none (with an info line) when the file is missing, damaged or
/// holds a size no window can have.
std::optional<engine::WindowPlacement> LoadWindowPlacement(const std::filesystem::path& file);
/// Writes the placement to `file` (through a temporary file, so a crash never leaves half of
/// one); false with a warning when it cannot.
bool SaveWindowPlacement(const std::filesystem::path& file,
                         const engine::WindowPlacement& placement);

}  // namespace app
