#pragma once
// Private to the render module: the scene pass's mesh programs, one per feature set, each built
// the first time a draw needs it, with the locations of its uniforms.
#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

#include "engine/render/gl_state_private.h"
#include "engine/render/material.h"

namespace engine::detail {

struct MeshProgram {
    GLuint id = 0;
    GLint model, normalMatrix, viewProj, view, texST, flipV, tex, color, lightDir, lightColor,
        ambient, fogColor, fog;
    uint64_t stamp = 0;  // camera pass whose uniforms it holds
    bool built = false;
};

class GlMeshPrograms {
public:
    // Feature bits of a mesh program.
    static constexpr int kLit = 1, kTex = 8, kFog = 16, kFlat = 32, kWorld = 64, kFace = 128;
    static constexpr int kPrograms = 256;

    explicit GlMeshPrograms(GlState& state) : state_(state) {}
    ~GlMeshPrograms();
    GlMeshPrograms(const GlMeshPrograms&) = delete;
    GlMeshPrograms& operator=(const GlMeshPrograms&) = delete;

    /// Builds the program of a feature set now; false with `error` set when the driver refuses.
    bool Build(int key, std::string& error);
    /// The program of a feature set, built on first use; null (logged once) if it fails.
    MeshProgram* Get(int key);
    /// The feature set that draws `m` (`skinned`: its vertices are posed in world space).
    static int Key(const Material& m, bool skinned);

private:
    GlState& state_;
    MeshProgram programs_[kPrograms];
};

}  // namespace engine::detail
