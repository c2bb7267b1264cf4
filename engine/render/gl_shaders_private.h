#pragma once
// The GL backend's shader sources (private to the render module). The mesh program is one
// source compiled per feature set with #defines: LIT, WORLD (vertices already in world space),
// TEX, FOG, FLAT. The user-interface program has a TEX variant and a plain one.
#include <cstdint>
#include <string>

namespace engine::detail {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// Compiles and links "#version 300 es", the defines, then each source; 0 with `error` set
/// when the driver refuses them.
uint32_t LinkProgram(const char* vertex, const char* fragment, const std::string& defines,
                     std::string& error);

}  // namespace engine::detail
