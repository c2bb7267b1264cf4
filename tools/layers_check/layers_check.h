#pragma once
// The layering of the sources, checked from their #include lines:
//   - game/ and app/ reach the engine only through a module's public header,
//     engine/<module>/<module>.h, and never include a backend's header (SDL, GL, EGL, Bullet,
//     Recast/Detour, SQLite, stb);
//   - engine/ includes nothing of game/ or app/;
//   - an engine header that is not private (named *_private.h, or in a detail/ folder) includes
//     no backend header and no private header, so no code above a module sees its backend.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct LayerFault {
    /// Path from the source root, e.g. "game/screens/ui_main.cpp".
    std::string file;
    int line = 0;
    /// What the line includes, e.g. "<sqlite3.h>".
    std::string include;
    /// Which rule it breaks and what to do instead.
    std::string why;
    /// "file:line: includes X: why".
    std::string Line() const;
};

/// Whether an include names a backend's header ("SDL.h", "GLES3/gl3.h",
/// "btBulletDynamicsCommon.h").
bool IsBackendHeader(const std::string& include);
/// Whether an engine header is private to its module.
bool IsPrivateHeader(const std::string& path);

/// Every fault under `root`'s engine/, game/ and app/ folders, in file order.
std::vector<LayerFault> CheckLayers(const std::filesystem::path& root);

}  // namespace tools
