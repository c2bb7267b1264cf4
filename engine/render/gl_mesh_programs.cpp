/*
 * Keeps a table of shader programs indexed by a bit mask of features. Key turns a material into a
 * mask, and Get looks the mask up, calling Build on the first request. Build turns the mask's bits
 * into defines for one shared pair of sources and leaves the new program current, recording that
 * in the shared GL state.
 */
#include "engine/render/gl_mesh_programs_private.h"

#include "engine/core/core.h"
#include "engine/render/gl_shaders_private.h"
#include "engine/render/light.h"

namespace engine::detail {

GlMeshPrograms::~GlMeshPrograms() {
    for (MeshProgram& p : programs_) glDeleteProgram(p.id);
}

bool GlMeshPrograms::Build(int key, std::string& error) {
    std::string defines;
    if (key & kLit) defines += "#define LIT\n";
    if (key & kWorld) defines += "#define WORLD\n";
    if (key & kTex) defines += "#define TEX\n";
    if (key & kFog) defines += "#define FOG\n";
    if (key & kFlat) defines += "#define FLAT\n";
    if (key & kFace) defines += "#define FACE\n";
    MeshProgram& p = programs_[key];
    // Set before linking, so a variant that fails stays at id 0 and Get neither retries nor logs
    // it again.
    p.built = true;
    p.id = LinkProgram(kMeshVertex, kMeshFragment, defines, error);
    if (!p.id) return false;
    p.model = glGetUniformLocation(p.id, "uModel");
    p.normalMatrix = glGetUniformLocation(p.id, "uNormalMatrix");
    p.viewProj = glGetUniformLocation(p.id, "uViewProj");
    p.view = glGetUniformLocation(p.id, "uView");
    p.texST = glGetUniformLocation(p.id, "uTexST");
    p.flipV = glGetUniformLocation(p.id, "uFlipV");
    p.tex = glGetUniformLocation(p.id, "uTex");
    p.color = glGetUniformLocation(p.id, "uColor");
    p.lightDir = glGetUniformLocation(p.id, "uLightDir");
    p.lightColor = glGetUniformLocation(p.id, "uLightColor");
    p.ambient = glGetUniformLocation(p.id, "uAmbient");
    p.fogColor = glGetUniformLocation(p.id, "uFogColor");
    p.fog = glGetUniformLocation(p.id, "uFog");
    glUseProgram(p.id);
    state_.program = p.id;
    // A program keeps its uniform values, so texture unit 0 is set just once.
    if (p.tex >= 0) glUniform1i(p.tex, 0);
    return true;
}

MeshProgram* GlMeshPrograms::Get(int key) {
    MeshProgram& p = programs_[key];
    if (!p.built) {
        std::string error;
        if (!Build(key, error)) Log::Error("Renderer: shader variant ", key, " failed: ", error);
    }
    return p.id ? &p : nullptr;
}

// Lit, textured and skinned with fog on gives 1 + 8 + 64 + 16 = 89. kFace never comes from here.
int GlMeshPrograms::Key(const Material& m, bool skinned) {
    const bool lit = m.shader == ShaderKind::Lit;
    return (lit ? kLit : 0) | (skinned ? kWorld : 0) | (m.mainTexture ? kTex : 0) |
           (RenderSettings::fog && m.fog ? kFog : 0) | (lit && m.flatShading ? kFlat : 0);
}

}  // namespace engine::detail
