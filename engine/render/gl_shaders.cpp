// The built-in GLSL ES 3.00 programs of the GL backend and how they are built.
#include "engine/render/gl_shaders_private.h"

#include <GLES3/gl3.h>

namespace engine::detail {

// ---- Shaders ----

// One source, compiled per feature set (see ProgramKey): LIT, WORLD (positions and normals
// arrive in world space: bodies skinned on the CPU), TEX (a main texture), FOG, FLAT (face
// normals), FACE (flat shading lit per triangle from its last vertex's normal, for meshes whose
// vertices carry their faces' normals). Features left out cost nothing.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec4 uTexST;
uniform float uFlipV;
#if defined(LIT) && !defined(FLAT)
out vec3 vNormal;
#endif
#ifdef FLAT
out vec3 vWorld;
#endif
#ifdef FACE
// Each triangle's last vertex carries the face's own normal: the face is lit alike all over.
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec3 vLight;
#endif
#ifdef TEX
out vec2 vUv;
#endif
#ifdef FOG
// Linear fog is affine in the view depth, so it is interpolated as it is (the clamp, which is
// not, stays per pixel): no division per pixel.
uniform vec3 uFog;  // start, end, 1 / (end - start)
out float vFog;
#endif
void main() {
#ifdef WORLD
    vec4 world = vec4(aPos, 1.0);
#else
    vec4 world = uModel * vec4(aPos, 1.0);
#endif
#if defined(LIT) && !defined(FLAT)
#ifdef WORLD
    vNormal = aNormal;
#else
    vNormal = uNormalMatrix * aNormal;
#endif
#endif
#ifdef FLAT
    vWorld = world.xyz;
#endif
#ifdef FACE
    vec3 n = normalize(uNormalMatrix * aNormal);
    vLight = uAmbient + uLightColor * max(dot(n, -uLightDir), 0.0);
#endif
#ifdef TEX
    vec2 uv = aUv * uTexST.xy + uTexST.zw;
    vUv = vec2(uv.x, mix(uv.y, 1.0 - uv.y, uFlipV));
#endif
#ifdef FOG
    vFog = (uFog.y - (uView * world).z) * uFog.z;
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = R"(
precision highp float;
#if defined(LIT) && !defined(FLAT)
in vec3 vNormal;
#endif
#ifdef FLAT
in vec3 vWorld;
#endif
#ifdef TEX
in vec2 vUv;
uniform sampler2D uTex;
#endif
#ifdef FOG
in float vFog;
#endif
#ifdef FACE
flat in vec3 vLight;
#endif
uniform vec4 uColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEX
    vec4 c = texture(uTex, vUv) * uColor;
#else
    vec4 c = uColor;
#endif
#ifdef LIT
#ifdef FLAT
    // The face's own normal from the screen-space slopes of its position: the low-poly look
    // on meshes that share vertices. Screen x is right and y up, so dy × dx faces the viewer
    // in the left-handed world.
    vec3 n = normalize(cross(dFdy(vWorld), dFdx(vWorld)));
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
#endif
    float d = max(dot(n, -uLightDir), 0.0);
    c.rgb *= uAmbient + uLightColor * d;
#endif
#ifdef FACE
    c.rgb *= vLight;
#endif
#ifdef FOG
    float f = clamp(vFog, 0.0, 1.0);
    c.rgb = mix(uFogColor.rgb, c.rgb, f);
#endif
    fragColor = c;
}
)";

// The user interface: TEX draws a textured run, its absence a plain one that reads no texture
// (a software rasteriser spends most of a translucent panel's time on the lookup).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
uniform float uFlipV;
#ifdef TEX
out vec2 vUv;
#endif
out vec4 vColor;
void main() {
#ifdef TEX
    vUv = vec2(aUv.x, mix(aUv.y, 1.0 - aUv.y, uFlipV));
#endif
    vColor = aColor.wzyx;  // 0xRRGGBBAA read as little-endian bytes
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
precision mediump float;
#ifdef TEX
in vec2 vUv;
uniform sampler2D uTex;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
#ifdef TEX
    fragColor = texture(uTex, vUv) * vColor;
#else
    fragColor = vColor;
#endif
}
)";

static GLuint CompileShader(GLenum type, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

uint32_t LinkProgram(const char* vs, const char* fs, const std::string& defines,
                     std::string& error) {
    std::string head = "#version 300 es\n" + defines;
    GLuint v = CompileShader(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return 0;
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace engine::detail
