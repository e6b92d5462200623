/*
 * Draws one frame of a scene and its UI with OpenGL. Render picks a camera, clears the window,
 * runs the 3D part, then the UI, and now and then frees GPU copies whose owners are gone. The 3D
 * part turns mesh renderers into draw commands, sorts them into passes, packs neighbours into
 * instanced batches and uploads their instances once; lines, particles and 3D texts follow through
 * one shared dynamic buffer. A small cache of GL state, reset at the start of a frame, saves
 * repeated binds, so code that changes that state must keep the cache in step. Render does nothing
 * until Init has succeeded.
 */
#include "platform/desktop/GlRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/PaintableMesh.h"
#include "engine/render/Palette.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/desktop/ProceduralTextures.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <typeinfo>
#include <utility>

namespace platform {

using namespace engine;

namespace {

// Keeps a label's line, [x0, x0 + w] along its own x, inside the screen's
// sides: moved back by up to half its width, so it still stands over its
// anchor. False when its anchor is off the sides (the label is not drawn,
// rather than cut); a label wider than the screen or behind the eye is left.
bool FitOnScreen(const Transform& t, float& x0, float w, const Matrix4& viewProj) {
    // Screen positions here are normalised device coordinates, -1 to 1 across, whatever the
    // window's size in pixels.
    constexpr float kEdge = 0.98f; // a few pixels off the very edge
    const glm::vec4 a = viewProj * glm::vec4(t.TransformPoint({x0, 0, 0}), 1.0f);
    const glm::vec4 b = viewProj * glm::vec4(t.TransformPoint({x0 + w, 0, 0}), 1.0f);
    // A w of zero or less puts that end at or behind the eye, where the division below would fail
    // or mirror the position.
    if (a.w <= 0 || b.w <= 0) return true;
    const float ax = a.x / a.w, bx = b.x / b.w;
    const float lo = std::min(ax, bx), hi = std::max(ax, bx), span = hi - lo;
    // A line seen end-on has almost no span, and the last step divides by it. A line wider than
    // both margins cannot be made to fit, so it stays where it is.
    if (span < 1e-4f || span > 2 * kEdge) return true;
    const float centre = (lo + hi) * 0.5f;
    if (centre > 1 || centre < -1) return false;
    // The shift stops at half the span, so the anchor side of the line cannot be left behind. With
    // centre 0.9 and span 0.4 the right end is at 1.1 and the shift is -0.12. With centre 1.0 the
    // right end is at 1.2; -0.22 would be needed, but -0.2 is the limit.
    float shift = 0; // in screen units (-1 to 1 across)
    if (hi > kEdge)
        shift = std::max(kEdge - hi, -span * 0.5f);
    else if (lo < -kEdge)
        shift = std::min(-kEdge - lo, span * 0.5f);
    // Turns the shift back into the label's own units. The divisor keeps its sign, so a label
    // whose x axis runs to the left on screen is still moved the right way.
    x0 += shift * w / (bx - ax);
    return true;
}

// Counted in floats, 3 + 3 + 2 + 4. Upload, PushDynVertex and SetupMeshAttributes write or
// describe this same layout and have to change together.
constexpr int kStride = 12; // pos3 normal3 uv2 colour4

// The texture of slot s (0-7, units 0-7): GLSL 3.30 indexes sampler arrays
// with constants only. Put in both fragment shaders after their uniforms.
const char* kSampleSlot = R"(
vec4 SampleSlot(int s, vec2 uv) {
    if (s == 0) return texture(uTex[0], uv);
    if (s == 1) return texture(uTex[1], uv);
    if (s == 2) return texture(uTex[2], uv);
    if (s == 3) return texture(uTex[3], uv);
    if (s == 4) return texture(uTex[4], uv);
    if (s == 5) return texture(uTex[5], uv);
    if (s == 6) return texture(uTex[6], uv);
    return texture(uTex[7], uv);
}
)";

// Instanced: each instance brings its matrices, colour and flags (attributes
// 4-12). A draw without instance arrays (the world-space triangles) sets them
// as constant attribute values instead. LEAN (the batched frame's program)
// hands the driver the same values in three outputs instead of five: llvmpipe
// stores each output of every vertex and sets each up for every triangle on
// the calling thread. The picture is the same: the instance's colour and
// flags are constant over each triangle either way.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in mat4 iMvp;
layout(location = 8) in mat3 iNormalMat;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec2 iParams;
out vec3 vNormal;
#ifdef LEAN
out vec4 vColor;    // the material colour times the vertex colour
out vec4 vUvParams; // uv, then the instance's flags
#else
out vec2 vUv;
out vec4 vColor;
flat out vec4 vTint;
flat out vec2 vParams;
#endif
void main() {
    gl_Position = iMvp * vec4(aPos, 1.0);
    vNormal = iNormalMat * aNormal;
#ifdef LEAN
    vColor = iColor * aColor;
    vUvParams = vec4(aUv, iParams);
#else
    vUv = aUv;
    vColor = aColor;
    vTint = iColor;
    vParams = iParams;
#endif
}
)";

// One texture per slot (units 0-7); slot 0 in vParams.y means untextured.
// uTextured is 0 for a draw with no textured instance, so it samples nothing.
const char* kMeshFs = R"(
in vec3 vNormal;
#ifdef LEAN
in vec4 vColor;
in vec4 vUvParams;
#define UV vUvParams.xy
#define PARAMS vUvParams.zw
#define TINTED vColor
#else
in vec2 vUv;
in vec4 vColor;
flat in vec4 vTint;
flat in vec2 vParams;
#define UV vUv
#define PARAMS vParams
#define TINTED (vTint * vColor)
#endif
uniform vec3 uLightDir;
uniform float uAmbient;
uniform int uTextured;
uniform sampler2D uTex[8];
uniform int uUseMask;
uniform sampler2D uMask;
uniform vec4 uPaintColor;
out vec4 frag;
)";
// The order matters: the texture tints first, paint covers the result, and light comes last, so
// painted spots are shaded like the rest. With an ambient of 0.55, a surface facing the light gets
// 0.55 + 0.45 = 1, one edge-on gets 0.775 and one facing away 0.55. Nearly invisible texels are
// discarded, which also keeps them out of the depth buffer. Adding 0.5 before the conversion to
// int guards against a slot number that arrives slightly low.
const char* kMeshFsMain = R"(
void main() {
    vec4 c = TINTED;
    if (uTextured == 1) {
        int s = int(PARAMS.y + 0.5);
        if (s > 0) c *= SampleSlot(s - 1, UV);
    }
    if (uUseMask == 1) {
        float m = texture(uMask, UV).r;
        c.rgb = mix(c.rgb, uPaintColor.rgb, m * uPaintColor.a);
    }
    if (PARAMS.x > 0.5) {
        // Wrapped diffuse: the dark side never goes black, so the look stays soft.
        float d = dot(normalize(vNormal), -uLightDir) * 0.5 + 0.5;
        c.rgb *= uAmbient + (1.0 - uAmbient) * d;
    }
    if (c.a < 0.01) discard;
    frag = c;
}
)";

// Grows the mesh by iParams.x pixels along the screen direction of each vertex normal. Two over
// the viewport size turns pixels into clip units, and the factor clip.w cancels the later
// perspective division, so the rim is as wide far away as near by: 3 pixels in a 540 wide window
// are 3 * 2 / 540 = 0.011. A normal pointing straight along the view has no screen direction, and
// its vertex stays put.
const char* kOutlineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in mat4 iMvp;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec2 iParams;
uniform vec2 uViewport;
flat out vec4 vColor;
void main() {
    vec4 clip = iMvp * vec4(aPos, 1.0);
    vec4 n = iMvp * vec4(aNormal, 0.0);
    vec2 dir = length(n.xy) > 1e-5 ? normalize(n.xy) : vec2(0.0);
    clip.xy += dir * iParams.x * 2.0 / uViewport * clip.w;
    gl_Position = clip;
    vColor = iColor;
}
)";

const char* kOutlineFs = R"(#version 330 core
flat in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

// aLocal runs from 0 to 1 over the whole graphic while aUv addresses the texture. They are kept
// apart because a nine-slice cell covers just a part of both, and the fill has to be cut across
// the whole graphic.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aSlot;
uniform mat4 uProj;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vFill;
flat out float vSlot;
void main() {
    gl_Position = uProj * vec4(aPos, 0.0, 1.0);
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vFill = aFill;
    vSlot = aSlot;
}
)";

// Fill methods: -1 none, 0 horizontal, 1 vertical, 2 radial 90, 3 radial 180, 4 radial 360.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vFill;
flat in float vSlot;
uniform sampler2D uTex[8];
out vec4 frag;
const float PI = 3.14159265;
)";
// A radial fill measures how far a pixel's angle lies past the start angle in the turning
// direction, wrapped to 0 to 2 pi, and drops it beyond span * amount. The 90 and 180 degree forms
// start half a span to one side of the inward direction, so the sweep covers the rectangle.
// Example: radial 360, origin 0, clockwise, amount 0.25 starts straight down at -90 degrees. A
// pixel to the left (180) is 90 degrees on, just within the limit of 90; one to the right (0) is
// 270 on and is discarded.
const char* kUiFsMain = R"(

vec2 rot(vec2 v, float a) { return vec2(v.x * cos(a) - v.y * sin(a), v.x * sin(a) + v.y * cos(a)); }
void main() {
    float method = vFill.x;
    if (method > -0.5) {
        float amount = vFill.y;
        int origin = int(vFill.z + 0.5);
        bool cw = vFill.w > 0.5;
        if (amount <= 0.0) discard;
        if (method < 0.5) {
            float t = origin == 0 ? vLocal.x : 1.0 - vLocal.x;
            if (t > amount) discard;
        } else if (method < 1.5) {
            float t = origin == 0 ? vLocal.y : 1.0 - vLocal.y;
            if (t > amount) discard;
        } else if (amount < 1.0) {
            vec2 center; vec2 inward; float span;
            if (method < 2.5) {
                span = PI * 0.5;
                center = origin == 0 ? vec2(0, 0) : origin == 1 ? vec2(0, 1) : origin == 2 ? vec2(1, 1) : vec2(1, 0);
                inward = normalize(vec2(0.5) - center);
            } else if (method < 3.5) {
                span = PI;
                center = origin == 0 ? vec2(0.5, 0) : origin == 1 ? vec2(0, 0.5) : origin == 2 ? vec2(0.5, 1) : vec2(1, 0.5);
                inward = normalize(vec2(0.5) - center);
            } else {
                span = 2.0 * PI;
                center = vec2(0.5);
                inward = origin == 0 ? vec2(0, -1) : origin == 1 ? vec2(-1, 0) : origin == 2 ? vec2(0, 1) : vec2(1, 0);
            }
            vec2 start = method > 3.5 ? inward : rot(inward, cw ? span * 0.5 : -span * 0.5);
            vec2 p = vLocal - center;
            float a = atan(p.y, p.x);
            float s = atan(start.y, start.x);
            float d = mod(cw ? s - a : a - s, 2.0 * PI);
            if (d > span * amount) discard;
        }
    }
    vec4 c = SampleSlot(int(vSlot + 0.5), vUv) * vColor;
    if (c.a < 0.004) discard;
    frag = c;
}
)";

// Linear filtering (trilinear with mipmaps), clamped at the edges, for the bound texture.
void SetSampling(bool mipmaps) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, linear filtering at the border would blend in texels from the opposite
    // edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Returns a texture name the caller has to delete. It binds on the active unit, which during a
// frame must be the scratch unit, or the record of bound textures would no longer match GL.
unsigned MakeTexture(int w, int h, const void* rgba, bool mipmaps) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetSampling(mipmaps);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return id;
}

constexpr int kInstanceAttrib = 4; // 4-7 mvp, 8-10 normal matrix, 11 colour, 12 params
// A matrix takes one location per column: 4 + 3, then one for the colour and one for the flags.
constexpr int kInstanceAttribCount = 9;
// The paint mask has its own unit right after the picture slots, so no batch can displace it by
// filling its slots.
constexpr int kMaskUnit = GlRenderer::kTextureSlots;
// Textures are made and filled on a unit no draw samples, so the units the
// draws use keep what the renderer last bound there.
constexpr int kScratchUnit = GlRenderer::kTextureSlots + 1;
// Marks a unit whose binding is not known. Render fills the record with it, so the first
// BindTexture on a unit in a frame reaches GL.
constexpr unsigned kUnknown = ~0u;

// Points the instance attributes of the bound VAO at instance `first` of the bound buffer.
void PointInstances(int first, std::size_t instanceSize) {
    // OpenGL 3.3 has no draw call that takes a first instance. The attribute pointers are moved
    // instead, so that instance 0 of the draw is instance `first` of the buffer.
    const auto stride = static_cast<GLsizei>(instanceSize);
    const std::size_t base = static_cast<std::size_t>(first) * instanceSize;
    // The offsets follow the order of the fields in Instance, counted in floats: the mvp at 0, the
    // normal matrix at 16, the colour at 25 and the flags at 29. A change to that layout has to be
    // repeated here.
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(kInstanceAttrib + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + i * 4 * sizeof(float)));
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(kInstanceAttrib + 4 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + (16 + i * 3) * sizeof(float)));
    glVertexAttribPointer(kInstanceAttrib + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + 25 * sizeof(float)));
    glVertexAttribPointer(kInstanceAttrib + 8, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + 29 * sizeof(float)));
}

// Float vertex attributes of the bound buffer: {components, offset in bytes} for locations 0, 1, ...
void SetupAttributes(std::initializer_list<std::pair<int, std::size_t>> attributes, std::size_t stride) {
    GLuint location = 0;
    for (const auto& [components, offset] : attributes) {
        glEnableVertexAttribArray(location);
        // The last argument is a byte offset into the buffer bound now, not an address. The VAO
        // remembers that buffer, so both have to be bound before this call.
        glVertexAttribPointer(location++, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(offset));
    }
}

// Describes the kStride layout for locations 0 to 3 of the bound VAO. Both the cached meshes and
// the dynamic buffer use it, which lets one shader program draw either.
void SetupMeshAttributes() {
    constexpr std::size_t f = sizeof(float);
    SetupAttributes({{3, 0}, {3, 3 * f}, {2, 6 * f}, {4, 8 * f}}, kStride * f);
}

// Whether a world box lies wholly beyond one side of the view volume (all
// eight corners outside the same clip plane).
bool OutsideView(const Bounds& b, const Matrix4& viewProj) {
    // One counter per clip plane. The test errs towards drawing: a box near a corner of the view
    // can be out of sight with its corners split between two planes, and it is then kept.
    int outside[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs: i = 5 (binary 101) gives +x, -y, +z.
        const Vector3 corner = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        const Vector4 c = viewProj * Vector4(corner, 1);
        // Comparing with w before any division also works for corners behind the eye, where
        // dividing would flip their signs.
        outside[0] += c.x < -c.w;
        outside[1] += c.x > c.w;
        outside[2] += c.y < -c.w;
        outside[3] += c.y > c.w;
        outside[4] += c.z < -c.w;
        outside[5] += c.z > c.w;
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

// Writes a column-major matrix.
void Put(float* out, const Matrix4& m) {
    // glm stores a matrix as consecutive columns, the order GL reads, so a plain copy is enough.
    std::memcpy(out, &m[0][0], 16 * sizeof(float));
}
// Nine packed floats with no padding after each column, as PointInstances expects for the normal
// matrix.
void Put(float* out, const glm::mat3& m) {
    std::memcpy(out, &m[0][0], 9 * sizeof(float));
}

} // namespace

GlRenderer::GlRenderer() = default;

// A renderer that is still ready deletes GL objects here, so its context has to be current. After
// an explicit Shutdown this does nothing.
GlRenderer::~GlRenderer() {
    Shutdown();
}

namespace {

// Whether a shader compiled or a program linked; logs the driver's words when not.
bool Built(unsigned id, bool program, const std::string& what) {
    GLint ok = 0;
    (program ? glGetProgramiv : glGetShaderiv)(id, program ? GL_LINK_STATUS : GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    // Zeroed, and cut off at 1023 characters, so the message is terminated whatever the driver
    // writes.
    char info[1024] = {};
    (program ? glGetProgramInfoLog : glGetShaderInfoLog)(id, sizeof info, nullptr, info);
    Log::Error("Renderer: " + what + ": " + info);
    return false;
}

} // namespace

// Returns a linked program the caller owns, or 0 after logging what went wrong; `name` appears
// just in those messages.
unsigned GlRenderer::CompileProgram(const char* vs, const char* fs, const char* name) {
    auto compile = [&](GLenum type, const char* src) -> unsigned {
        const unsigned s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        if (Built(s, false, std::string("shader ") + name + " failed")) return s;
        glDeleteShader(s);
        return 0;
    };
    const unsigned v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    if (!v || !f) return 0;
    const unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting a shader that is attached only marks it. GL keeps it until the program goes, so
    // nobody has to track the two shaders.
    glDeleteShader(v);
    glDeleteShader(f);
    if (Built(p, true, std::string("program ") + name + " failed to link")) return p;
    glDeleteProgram(p);
    return 0;
}

// Needs a current GL context. A second call after success returns at once. When a program fails to
// build the result is false and ready_ stays false, which makes Render return without drawing.
bool GlRenderer::Init() {
    if (ready_) return true;
    const std::string uiFs = std::string(kUiFs) + kSampleSlot + kUiFsMain;
    outlineProgram_ = CompileProgram(kOutlineVs, kOutlineFs, "outline");
    uiProgram_ = CompileProgram(kUiVs, uiFs.c_str(), "ui");
    auto loc = [](unsigned p, const char* n) { return glGetUniformLocation(p, n); };
    // Samplers never change unit: set once.
    int units[kTextureSlots];
    // Slot i of the shaders' uTex array reads texture unit i, so BindTexture can take a slot
    // number as the unit.
    for (int i = 0; i < kTextureSlots; ++i)
        units[i] = i;
    // Builds the mesh program twice from one source, plain at index 0 and lean at index 1. The
    // prefix carries the #version line because GLSL wants that before other code. Render picks one
    // of the two for the whole frame.
    for (int lean = 0; lean < 2; ++lean) {
        const std::string version = lean ? "#version 330 core\n#define LEAN\n" : "#version 330 core\n";
        const std::string vs = version + kMeshVs, fs = version + kMeshFs + kSampleSlot + kMeshFsMain;
        const unsigned p = meshPrograms_[lean] =
            CompileProgram(vs.c_str(), fs.c_str(), lean ? "lean mesh" : "mesh");
        if (!p) return false;
        MeshUniforms& u = meshUniforms_[lean];
        // The values follow the field order of MeshUniforms. Each program has its own locations
        // for the same names, hence a table per variant.
        u = {loc(p, "uLightDir"), loc(p, "uAmbient"), loc(p, "uTextured"),  loc(p, "uTex"),
             loc(p, "uUseMask"),  loc(p, "uMask"),    loc(p, "uPaintColor")};
        // glUniform calls write to the program in use, so it has to be selected before its
        // samplers are set.
        glUseProgram(p);
        glUniform1iv(u.tex, kTextureSlots, units);
        glUniform1i(u.mask, kMaskUnit);
    }
    if (!outlineProgram_ || !uiProgram_) return false;
    ou_ = {loc(outlineProgram_, "uViewport")};
    uu_ = {loc(uiProgram_, "uProj"), loc(uiProgram_, "uTex")};
    glUseProgram(uiProgram_);
    glUniform1iv(uu_.tex, kTextureSlots, units);
    glUseProgram(0);

    // No attributes are set up for this buffer here: DrawBatch points them at it anew for each
    // batch.
    glGenBuffers(1, &instVbo_);
    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    // Just locations 0 to 3 are enabled in this VAO. The instance attributes stay disabled, which
    // is what lets DrawDyn feed them as constants.
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    SetupMeshAttributes();

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    // The order gives locations 0 to 5 and has to match the inputs of kUiVs. The entry at r spans
    // four colour floats, and the one at fillMethod the method, amount, origin and direction.
    SetupAttributes({{2, offsetof(UiVertex, x)},
                     {2, offsetof(UiVertex, u)},
                     {2, offsetof(UiVertex, lx)},
                     {4, offsetof(UiVertex, r)},
                     {4, offsetof(UiVertex, fillMethod)},
                     {1, offsetof(UiVertex, slot)}},
                    sizeof(UiVertex));
    glBindVertexArray(0);

    // The position in this array is the first index of coarse_ and the index in roundIds_;
    // CoarserPrimitive depends on both using the same order.
    const PrimitiveType round[kRoundPrimitives] = {PrimitiveType::Sphere, PrimitiveType::Capsule,
                                                   PrimitiveType::Cylinder};
    // Steps around and over each quarter arc of the profile; the arcs' chords
    // stray no further from the circle than those around.
    const int segments[kCoarseLevels] = {6, 8, 12, 16, 20}, arcs[kCoarseLevels] = {2, 2, 3, 4, 5};
    // The limits are radii in pixels: 6 segments give 0.5 / (1 - cos 30°) = 3.7, 12 give about
    // 14.7 and 20 about 40.6. They grow with the level, so the first one that suffices is also the
    // cheapest.
    for (int l = 0; l < kCoarseLevels; ++l) {
        // A chord over 2 pi / n strays r (1 - cos(pi / n)) from the circle: keep that under half a pixel.
        coarseUpTo_[l] = 0.5f / (1.0f - std::cos(3.14159265f / static_cast<float>(segments[l])));
        for (int t = 0; t < kRoundPrimitives; ++t)
            coarse_[t][l] = Mesh::CreatePrimitive(round[t], segments[l], arcs[l]);
    }
    // CoarserPrimitive knows a full-detail primitive by these ids; other meshes, however round,
    // are left alone.
    for (int t = 0; t < kRoundPrimitives; ++t)
        roundIds_[t] = Mesh::Primitive(round[t])->id();

    // White leaves a colour unchanged when multiplied, so plain shapes can use the textured path
    // without a shader of their own.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    whiteTex_ = MakeTexture(1, 1, white, false);
    // Failing text does not fail Init. The flag makes the two text paths skip their work and the
    // rest still draws.
    textReady_ = text_.Init();
    ready_ = true;
    return true;
}

// The GL context has to be current. The caches are emptied along with the GL objects, so a later
// Init starts fresh and no entry keeps a name that GL may hand out again.
void GlRenderer::Shutdown() {
    if (!ready_) return;
    text_.Shutdown();
    for (auto& [id, g] : meshes_)
        Free(g);
    meshes_.clear();
    for (auto& [r, s] : skinned_)
        Free(s.gpu);
    skinned_.clear();
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [p, m] : masks_)
        glDeleteTextures(1, &m.id);
    masks_.clear();
    glDeleteTextures(1, &whiteTex_);
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteBuffers(1, &dynVbo_);
    glDeleteBuffers(1, &instVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    for (unsigned p : meshPrograms_)
        glDeleteProgram(p);
    glDeleteProgram(outlineProgram_);
    glDeleteProgram(uiProgram_);
    ready_ = false;
}

// The names inside g are not reset, so the caller has to drop the cache entry, as Shutdown and the
// clean-up in Render do.
void GlRenderer::Free(const GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
}

// Writes the mesh into g's buffers, making them on the first call and refilling them later.
// `deformed`, when given, replaces positions and normals with six floats per vertex and needs as
// many vertices as the mesh. The arrays are expected to be consistent: both callers check IsValid
// first.
void GlRenderer::Upload(GpuMesh& g, const Mesh& m, const std::vector<float>* deformed) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        SetupMeshAttributes();
        for (int i = 0; i < kInstanceAttribCount; ++i) {
            glEnableVertexAttribArray(kInstanceAttrib + i);
            // A divisor of 1 moves these attributes on once per instance instead of once per
            // vertex.
            glVertexAttribDivisor(kInstanceAttrib + i, 1);
        }
    }
    // True for a mesh without vertex colours too, which fits the white filled in for them below.
    // Resolve needs this to decide whether draw order matters.
    g.opaqueColors =
        std::all_of(m.colors.begin(), m.colors.end(), [](const Color& c) { return c.a >= 1.0f; });
    const std::size_t n = m.vertices.size();
    uploadScratch_.resize(n * kStride);
    for (std::size_t i = 0; i < n; ++i) {
        float* v = &uploadScratch_[i * kStride];
        const Vector3 p = deformed
                              ? Vector3((*deformed)[i * 6], (*deformed)[i * 6 + 1], (*deformed)[i * 6 + 2])
                              : m.vertices[i];
        // Short or missing arrays get neutral values: a normal pointing up, uv zero and white, so
        // the vertex layout is the same for every mesh.
        const Vector3 nn =
            deformed ? Vector3((*deformed)[i * 6 + 3], (*deformed)[i * 6 + 4], (*deformed)[i * 6 + 5])
                     : (i < m.normals.size() ? m.normals[i] : Vector3(0, 1, 0));
        const Vector2 uv = i < m.uv.size() ? m.uv[i] : Vector2(0);
        const Color c = i < m.colors.size() ? m.colors[i] : Color::White();
        const float vals[kStride] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
        std::memcpy(v, vals, sizeof vals);
    }
    // Binding the VAO also brings back its index buffer, which the second glBufferData below fills
    // without binding it by name.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uploadScratch_.size() * sizeof(float)),
                 uploadScratch_.data(), deformed ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    // The mesh's indices, then those of its triangles with area.
    std::vector<std::uint32_t>& idx = indexScratch_;
    // Both lists share one buffer. A mesh of 4 triangles, one of them flat, stores 12 indices and
    // then 9 more; the second list starts at byte 48, and solidCount is 9.
    idx.assign(m.indices.begin(), m.indices.end());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const std::uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        // Reads the positions just written, not those of the mesh, so a triangle that a blend
        // shape flattens or opens is judged by its current form.
        auto at = [&](std::uint32_t i) {
            return Vector3(uploadScratch_[i * kStride], uploadScratch_[i * kStride + 1],
                           uploadScratch_[i * kStride + 2]);
        };
        const Vector3 pa = at(a), e1 = at(b) - pa, e2 = at(c) - pa;
        // Squared lengths. The cross product is the longest side times the height on it, so the
        // test below compares that height with a millionth of the side. For a longest side of 2
        // this is 4 and the limit 4e-6, a height of 2e-6. A triangle shrunk to a point gives 0 > 0
        // and is dropped.
        const float longest = std::max({glm::dot(e1, e1), glm::dot(e2, e2), glm::dot(e2 - e1, e2 - e1)});
        // Thinner than a millionth of its longest side: no pixel centre falls inside.
        if (glm::length(glm::cross(e1, e2)) > 1e-6f * longest) idx.insert(idx.end(), {a, b, c});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    g.indexCount = static_cast<int>(m.indices.size());
    g.solidCount = static_cast<int>(idx.size() - m.indices.size());
    // Stored last, for MeshFor to compare: as long as the mesh reports this version, its buffers
    // are reused.
    g.version = m.version();
}

// Returns the GPU copy of a mesh, uploading it when new or changed, or null when there is nothing
// to draw. Draw commands and batches keep the pointer through the frame; entries are erased just
// at the end of Render, after the drawing.
GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto [it, inserted] = meshes_.try_emplace(mesh->id());
    GpuMesh& g = it->second;
    g.key = mesh->id();
    if (inserted || g.version != mesh->version()) {
        if (!mesh->IsValid()) {
            Log::WarningOnce("mesh-invalid:" + std::to_string(mesh->id()),
                             "Renderer: mesh '" + mesh->name + "' has inconsistent arrays; not drawn");
            // Remembering the version of a broken mesh avoids checking it again in each frame.
            // Later calls skip the upload, find indexCount 0 and return null until the mesh
            // changes.
            g.version = mesh->version();
            g.indexCount = 0;
            g.owner = mesh;
            return nullptr;
        }
        Upload(g, *mesh, nullptr);
        g.owner = mesh;
    }
    g.lastUsed = frame_;
    return g.indexCount > 0 ? &g : nullptr;
}

// Blend shapes are applied on the CPU, and the result is cached per renderer, since two renderers
// can share a mesh with different weights.
GlRenderer::GpuMesh* GlRenderer::SkinnedMeshFor(const SkinnedMeshRenderer& r) {
    const auto& mesh = r.mesh();
    auto [it, inserted] = skinned_.try_emplace(&r);
    SkinnedCache& s = it->second;
    // The key is an address, and a new component can land where a destroyed one was. An expired
    // token shows this: the entry takes the new owner's token and a fresh sort key, and keeps its
    // GL buffers for reuse.
    if (inserted || s.alive.expired()) {
        s.alive = r.lifetimeToken();
        s.meshId = 0;
        s.gpu.key = nextSkinKey_++;
    }
    // Rebuilt when the mesh, its content or the weights change. A face holding its expression
    // costs no more than this comparison.
    if (s.meshId != mesh->id() || s.meshVersion != mesh->version() ||
        s.weightsVersion != r.weightsVersion()) {
        if (!mesh->IsValid()) return nullptr;
        const std::size_t n = mesh->vertices.size();
        std::vector<float>& d = dynVerts_; // borrowed as scratch; effects fill it later in the frame
        d.resize(n * 6);
        for (std::size_t i = 0; i < n; ++i) {
            Vector3 p = mesh->vertices[i];
            Vector3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vector3(0, 1, 0);
            for (std::size_t k = 0; k < mesh->blendShapes.size(); ++k) {
                // Weights are percentages: a weight of 25 on a delta of 0.4 moves the vertex by
                // 0.1. Several shapes simply add up.
                const float w = r.GetBlendShapeWeight(static_cast<int>(k)) / 100.0f;
                if (w == 0) continue;
                const auto& shape = mesh->blendShapes[k];
                p += shape.deltaVertices[i] * w;
                if (!shape.deltaNormals.empty()) nn += shape.deltaNormals[i] * w;
            }
            // Adding deltas changes a normal's length. One that cancels out to zero becomes
            // straight up, to avoid dividing by zero.
            const float len = glm::length(nn);
            nn = len > 0 ? nn / len : Vector3(0, 1, 0);
            const float vals[6] = {p.x, p.y, p.z, nn.x, nn.y, nn.z};
            std::memcpy(&d[i * 6], vals, sizeof vals);
        }
        Upload(s.gpu, *mesh, &d);
        s.meshId = mesh->id();
        s.meshVersion = mesh->version();
        s.weightsVersion = r.weightsVersion();
    }
    s.gpu.lastUsed = frame_;
    return s.gpu.indexCount > 0 ? &s.gpu : nullptr;
}

// Pictures are made on first use and stay until Shutdown. An unknown id is cached like the others,
// so its picture is made and its warning raised just once.
const GlRenderer::Texture& GlRenderer::TextureFor(std::string_view id) {
    // Looked up by view: no key string is made for a texture already known.
    if (auto it = textures_.find(id); it != textures_.end()) return it->second;
    const std::string key(id);
    Picture pic;
    const bool known = DrawProceduralPicture(id, pic, 128);
    if (!known)
        Log::WarningOnce("sprite:" + key,
                         "Renderer: unknown sprite id '" + key + "' drawn as a plain rectangle");
    Texture t;
    // This can run in the middle of a frame. The scratch unit is active then, so the textures
    // bound for drawing are not disturbed.
    t.id = MakeTexture(pic.width, pic.height, pic.rgba.data(), true);
    // Looks at the alpha bytes 3, 7, 11 and so on, stopping at the first that is not 255. An empty
    // picture does not count as opaque.
    t.opaque = !pic.rgba.empty();
    for (std::size_t i = 3; i < pic.rgba.size() && t.opaque; i += 4)
        t.opaque = pic.rgba[i] == 255;
    t.width = pic.width;
    t.height = pic.height;
    // Asked for at the same size as the picture above, so the border is in texels of this texture.
    t.sliceBorder = SpriteSliceBorder(id, 128);
    return textures_.emplace(key, t).first->second;
}

// Keyed by address like the skinned meshes, with the lifetime token telling a new component from a
// destroyed one at the same place. The texture is refreshed when the mask's version moves on.
unsigned GlRenderer::MaskFor(const PaintableMesh& p) {
    auto [it, inserted] = masks_.try_emplace(&p);
    MaskTexture& m = it->second;
    if (inserted || m.alive.expired()) {
        m.alive = p.lifetimeToken();
        m.version = 0;
    }
    if (m.version != p.version()) {
        if (!m.id) glGenTextures(1, &m.id);
        glBindTexture(GL_TEXTURE_2D, m.id);
        // A mask has one byte per texel. With GL's default alignment of 4, a row of 30 bytes would
        // be read as 32 and the picture would slant.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage and sampling are set up anew just when the size changes; otherwise painting
        // overwrites the existing texels. There are no mipmaps, so nothing has to be rebuilt after
        // a stroke.
        if (m.width != p.width() || m.height != p.height()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, p.width(), p.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                         p.mask().data());
            SetSampling(false);
            m.width = p.width();
            m.height = p.height();
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, p.width(), p.height(), GL_RED, GL_UNSIGNED_BYTE,
                            p.mask().data());
        }
        m.version = p.version();
    }
    return m.id;
}

// Turns the scene into sorted batches for Draw3D and lists for DrawEffects. Outlines have to be
// gathered before the meshes, because Resolve searches them.
void GlRenderer::Collect(Runtime& runtime, const Matrix4& view, const Matrix4& viewProj) {
    draws_.clear();
    outlines_.clear();
    particles_.clear();
    lines_.clear();
    texts3d_.clear();
    // From the type registry, in scene order, instead of a cast per component
    // per frame. Outlines first: they are few, and each renderer then checks only them.
    runtime.ForEachObjectOfType<Outline>([this](const Outline* o) {
        if (o->enabled()) outlines_.push_back(o);
    });
    runtime.ForEachObjectOfType<MeshRenderer>([&](const MeshRenderer* mr) {
        if (mr->enabled() && mr->mesh()) Resolve(*mr, view, viewProj);
    });
    runtime.ForEachObjectOfType<ParticleSystem>([this](const ParticleSystem* ps) {
        if (ps->enabled() && ps->particleCount()) particles_.push_back(ps);
    });
    runtime.ForEachObjectOfType<LineRenderer>([this](const LineRenderer* lr) {
        // DrawEffects takes the point count minus one as the number of segments, so shorter lines
        // have to be kept out here.
        if (lr->enabled() && lr->positionCount() >= 2) lines_.push_back(lr);
    });
    runtime.ForEachObjectOfType<TextMesh3D>([this](const TextMesh3D* tm) {
        if (tm->enabled() && !tm->text().empty()) texts3d_.push_back(tm);
    });

    // Three passes. Opaque all over (alpha 1 everywhere: material, vertex
    // colours, texture; no paint mask): the nearest fragment wins whatever the
    // order, so these are grouped by mesh and texture. The other opaque ones
    // (a face with see-through texels over its head) keep scene order, which
    // puts children after their parents. Transparent ones from far to near.
    freeDraws_.clear();
    orderedDraws_.clear();
    transparentDraws_.clear();
    freeOutlines_.clear();
    // The pass lists hold pointers into draws_, so this has to wait until the last Resolve has
    // added its command.
    for (const DrawCmd& d : draws_) {
        if (d.transparent)
            transparentDraws_.push_back(&d);
        else if (d.free && batching_)
            freeDraws_.push_back(&d);
        else
            orderedDraws_.push_back(&d);
        // A free mesh with an outline is listed twice, once for its rim and once for itself.
        // Without batching the rim is added by AddBatches, right before its mesh.
        if (d.free && d.outlined && batching_) freeOutlines_.push_back(&d);
    }
    // Stable, so objects at equal depth keep scene order and do not swap from frame to frame.
    std::stable_sort(transparentDraws_.begin(), transparentDraws_.end(),
                     [](const DrawCmd* a, const DrawCmd* b) { return a->depth > b->depth; });
    // Mesh and winding come first because a batch cannot mix them. Texture comes last: it just
    // keeps equal textures together, so fewer slots are used up.
    auto byState = [](const DrawCmd* a, const DrawCmd* b) {
        if (a->gpu->key != b->gpu->key) return a->gpu->key < b->gpu->key;
        if (a->frontFace != b->frontFace) return a->frontFace < b->frontFace;
        return a->texture < b->texture;
    };
    std::stable_sort(freeDraws_.begin(), freeDraws_.end(), byState);
    std::stable_sort(freeOutlines_.begin(), freeOutlines_.end(), byState);

    instances_.clear();
    batches_.clear();
    // Rims are opaque too: drawn first, each under its own mesh's depth test.
    AddBatches(freeOutlines_, true, true, true);
    // Transparent meshes come after the opaque ones and write no depth: they blend over what is
    // behind them and do not cut holes into each other. AddBatches joins a command only to the
    // batch before it, so merging keeps the order of the ordered and the transparent pass.
    AddBatches(freeDraws_, false, true, true);
    AddBatches(orderedDraws_, false, true, batching_);
    AddBatches(transparentDraws_, false, false, batching_);
}

// Adds the draw command for one renderer and returns it, or returns null when it is out of view or
// has nothing to draw.
GlRenderer::DrawCmd* GlRenderer::Resolve(const MeshRenderer& r, const Matrix4& view,
                                         const Matrix4& viewProj) {
    GpuMesh* g = nullptr;
    // Plain mesh renderers (nearly all) skip the cast.
    auto* skinned =
        typeid(r) == typeid(MeshRenderer) ? nullptr : dynamic_cast<const SkinnedMeshRenderer*>(&r);
    const Matrix4& model = r.transform()->localToWorldMatrix();
    const Bounds bounds = r.bounds();
    const Outline* outline = nullptr;
    // The first outline in scene order with a positive width wins when several parents have one.
    for (const Outline* o : outlines_) {
        if (o->outlineWidth > 0 && r.transform()->IsChildOf(o->transform())) {
            outline = o;
            break;
        }
    }
    // Wholly outside the view it adds no pixel (a rim may reach in, blend shapes
    // may leave the mesh's box: those stay).
    const bool deformed = skinned && skinned->blendShapeCount() > 0;
    if (!outline && !deformed && OutsideView(bounds, viewProj)) return nullptr;
    // The view looks along negative z, so the sign is turned: a box centre 4 units ahead has view
    // z -4 and depth 4. The transparent pass and the choice of detail both use it.
    const float depth = -(view * Vector4(bounds.center, 1)).z;
    // Deformed meshes have their own buffers and no coarser form. Otherwise a small round
    // primitive is swapped for a cheaper one, and the rest use the mesh as it is.
    if (skinned && skinned->blendShapeCount() > 0) {
        g = SkinnedMeshFor(*skinned);
    } else if (const auto* coarse = detailLevels_ ? CoarserPrimitive(*r.mesh(), model, depth) : nullptr) {
        g = MeshFor(*coarse);
    } else {
        g = MeshFor(r.mesh());
    }
    if (!g) return nullptr;

    // Made after the last early return, so a rejected renderer leaves no half-filled command
    // behind.
    DrawCmd& cmd = draws_.emplace_back();
    cmd.gpu = g;
    const Material* mat = r.sharedMaterial().get();
    const Color c = mat ? mat->color() : Color::White();
    cmd.transparent = c.a < 0.999f;
    const Texture* tex = mat && !mat->texture().empty() ? &TextureFor(mat->texture()) : nullptr;
    cmd.texture = tex ? tex->id : 0;
    cmd.mask = 0;
    // A disabled mask still shows (the writing is on the board); it only
    // takes no brushes until enabled.
    const PaintableMesh* paint = r.GetComponent<PaintableMesh>();
    if (paint && paint->gameObject()->activeInHierarchy()) {
        cmd.mask = MaskFor(*paint);
        cmd.paintColor = paint->paintColor;
    }
    // Free means the depth test alone settles what is seen, so the draw can be moved in the order.
    // An alpha of 0.9995 counts neither as transparent nor as free, and such a mesh goes to the
    // ordered pass.
    cmd.free = !cmd.transparent && c.a >= 1.0f && g->opaqueColors && (!tex || tex->opaque) && !cmd.mask;
    cmd.depth = depth;

    // The inverse transpose keeps normals at right angles to a surface under uneven scale: scaling
    // x by 2 multiplies a normal's x by 0.5. The shader restores the length.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(model)));
    // Mirroring, as with a scale of -1 on one axis, turns the triangles' winding around. Swapping
    // the front face makes culling still remove the far side.
    cmd.frontFace = glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW;
    Put(cmd.inst.mvp, viewProj * model);
    Put(cmd.inst.normalMat, normalMat);
    cmd.inst.color[0] = c.r;
    cmd.inst.color[1] = c.g;
    cmd.inst.color[2] = c.b;
    cmd.inst.color[3] = c.a;
    // A mesh without a material is drawn white and shaded.
    cmd.inst.params[0] = mat ? (mat->shaded() ? 1.0f : 0.0f) : 1.0f;
    cmd.inst.params[1] = 0; // the slot is the batch's

    cmd.outlined = outline != nullptr;
    if (outline) {
        cmd.outlineColor = outline->outlineColor;
        cmd.outlineWidth = outline->outlineWidth;
    }
    return &cmd;
}

const std::shared_ptr<const Mesh>* GlRenderer::CoarserPrimitive(const Mesh& mesh, const Matrix4& model,
                                                                float depth) const {
    int type = 0;
    while (type < kRoundPrimitives && roundIds_[type] != mesh.id())
        ++type;
    if (type == kRoundPrimitives) return nullptr;
    // The round part's radius on screen: half the largest axis (the unit
    // primitives have radius 0.5 around Y).
    const float scale = std::max(
        {glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    // At or behind the eye the division below would give a huge or negative radius, and a negative
    // one would pass for tiny.
    if (!orthographic_ && depth <= 1e-3f) return nullptr;
    const float radiusPx = 0.5f * scale * pixelsPerUnit_ / (orthographic_ ? 1.0f : depth);
    for (int l = 0; l < kCoarseLevels; ++l)
        if (radiusPx <= coarseUpTo_[l]) return &coarse_[type][l];
    return nullptr;
}

// Appends commands in the given order, growing the last batch where it can. With `merge` off each
// command gets a batch of its own.
void GlRenderer::AddBatches(const std::vector<const DrawCmd*>& cmds, bool outlines, bool depthWrite,
                            bool merge) {
    for (const DrawCmd* d : cmds) {
        // In the ordered passes an outlined mesh has its rim drawn just before
        // it (the free ones' rims had a pass of their own when batching).
        if (!outlines && d->outlined && (!d->free || !batching_)) AddBatch(*d, true, depthWrite);
        if (merge && !batches_.empty() && Joins(batches_.back(), *d, outlines, depthWrite)) {
            Batch& b = batches_.back();
            // Instances are appended in batch order, so those of the last batch stay next to each
            // other and first plus count describes them.
            Instance& inst = instances_.emplace_back(d->inst);
            if (outlines) {
                // Copies four floats from r onwards, which relies on the colour's components being
                // stored together as r, g, b, a.
                std::memcpy(inst.color, &d->outlineColor.r, sizeof inst.color);
                inst.params[0] = d->outlineWidth;
            } else if (d->texture) {
                int slot = 0;
                // Joins has made sure that the texture is already listed or that a slot is left,
                // so adding one cannot run past the array.
                while (slot < b.textureCount && b.textures[slot] != d->texture)
                    ++slot;
                if (slot == b.textureCount) b.textures[b.textureCount++] = d->texture;
                // Zero means untextured, so slots are stored one higher: the third texture sits in
                // slot 2, is stored as 3, and the shader takes the one off again.
                inst.params[1] = static_cast<float>(slot + 1);
            }
            ++b.count;
            continue;
        }
        AddBatch(*d, outlines, depthWrite);
    }
}

// Tells whether a command can share the batch's draw call. A mask rules it out because mask and
// paint colour are uniforms, one value per call.
bool GlRenderer::Joins(Batch& b, const DrawCmd& cmd, bool outline, bool depthWrite) const {
    if (b.gpu != cmd.gpu || b.frontFace != cmd.frontFace || b.outline != outline ||
        b.depthWrite != depthWrite || b.mask || cmd.mask)
        return false;
    // Rims take no texture and untextured meshes carry flag 0, so neither needs a slot.
    if (outline || !cmd.texture) return true;
    for (int i = 0; i < b.textureCount; ++i)
        if (b.textures[i] == cmd.texture) return true;
    return b.textureCount < kTextureSlots;
}

// Starts a batch with one instance. The command's own instance data stays unchanged, since an
// outlined mesh is added twice: once with rim colour and width, once as itself.
void GlRenderer::AddBatch(const DrawCmd& cmd, bool outline, bool depthWrite) {
    Batch b{};
    b.gpu = cmd.gpu;
    b.first = static_cast<int>(instances_.size());
    b.count = 1;
    b.frontFace = cmd.frontFace;
    b.outline = outline;
    b.depthWrite = depthWrite;
    Instance& inst = instances_.emplace_back(cmd.inst);
    if (outline) {
        std::memcpy(inst.color, &cmd.outlineColor.r, sizeof inst.color);
        inst.params[0] = cmd.outlineWidth;
    } else {
        b.mask = cmd.mask;
        b.paintColor = cmd.paintColor;
        if (cmd.texture) {
            b.textures[b.textureCount++] = cmd.texture;
            inst.params[1] = 1;
        }
    }
    batches_.push_back(b);
}

// Skips the call when the unit already holds the texture. It goes back to the scratch unit
// afterwards, because textures made later in the frame bind on whichever unit is active.
void GlRenderer::BindTexture(int unit, unsigned id) {
    if (meshState_.bound[unit] == id) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, id);
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    meshState_.bound[unit] = id;
}

// Relies on the frame's instances being in instVbo_ and on meshState_ matching GL; Draw3D sees to
// both.
void GlRenderer::DrawBatch(const Batch& b) {
    const unsigned program = b.outline ? outlineProgram_ : meshProgram_;
    if (meshState_.program != program) {
        glUseProgram(program);
        meshState_.program = program;
    }
    // The assignment inside the call updates the record and GL together; the uniforms below follow
    // the same pattern.
    if (meshState_.frontFace != b.frontFace)
        glFrontFace(static_cast<GLenum>(meshState_.frontFace = b.frontFace));
    glDepthMask(b.depthWrite ? GL_TRUE : GL_FALSE);
    glBindVertexArray(b.gpu->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    PointInstances(b.first, sizeof(Instance));
    // The reference draws every index as it always did; batched, the triangles with area.
    const int indices = batching_ ? b.gpu->solidCount : b.gpu->indexCount;
    // A byte offset into the bound index buffer. The list without flat triangles starts after the
    // full one, so for 36 indices it begins at byte 144.
    const void* offset =
        batching_ ? reinterpret_cast<void*>(b.gpu->indexCount * sizeof(std::uint32_t)) : nullptr;
    if (b.outline) {
        // With front faces culled, just the far side of the grown mesh is drawn. The mesh itself
        // then covers the middle, and the strip around it remains as the rim. Back-face culling is
        // restored for the next batch.
        glCullFace(GL_FRONT);
        glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, offset, b.count);
        glCullFace(GL_BACK);
    } else {
        const int textured = b.textureCount > 0 ? 1 : 0;
        if (meshState_.textured != textured) glUniform1i(mu_.textured, meshState_.textured = textured);
        for (int i = 0; i < b.textureCount; ++i)
            BindTexture(i, b.textures[i]);
        // A masked command is alone in its batch, so setting its paint colour as a uniform affects
        // no other mesh.
        if (b.mask) {
            if (meshState_.useMask != 1) glUniform1i(mu_.useMask, meshState_.useMask = 1);
            BindTexture(kMaskUnit, b.mask);
            glUniform4f(mu_.paintColor, b.paintColor.r, b.paintColor.g, b.paintColor.b, b.paintColor.a);
        } else if (meshState_.useMask != 0) {
            glUniform1i(mu_.useMask, meshState_.useMask = 0);
        }
        glDrawElementsInstanced(GL_TRIANGLES, indices, GL_UNSIGNED_INT, offset, b.count);
        // Rims are left out of the mesh and triangle counts but do count as draw calls.
        stats_.meshes += b.count;
        stats_.triangles += b.count * indices / 3;
    }
    ++stats_.drawCalls;
}

// The normal is a placeholder: DrawDyn switches shading off, so it has no effect on the picture.
void GlRenderer::PushDynVertex(const Vector3& p, float u, float v, const Color& c) {
    const float vals[kStride] = {p.x, p.y, p.z, 0, 1, 0, u, v, c.r, c.g, c.b, c.a};
    dynVerts_.insert(dynVerts_.end(), vals, vals + kStride);
}

void GlRenderer::PushDynQuad(const Vector3 (&p)[4], const Color& c0, const Color& c1) {
    // Corners (0,0), (1,0), (1,1), (0,1) in uv; c0 on the u = 0 side, c1 on the other.
    PushDynVertex(p[0], 0, 0, c0);
    PushDynVertex(p[1], 1, 0, c1);
    PushDynVertex(p[2], 1, 1, c1);
    // The second triangle repeats corners 0 and 2. The winding is of no concern, since DrawEffects
    // turns culling off.
    PushDynVertex(p[0], 0, 0, c0);
    PushDynVertex(p[2], 1, 1, c1);
    PushDynVertex(p[3], 0, 1, c0);
}

// Draws the collected world-space triangles and empties the list, ready for the next effect. With
// nothing collected it makes no GL call.
void GlRenderer::DrawDyn(unsigned texture, const Matrix4& viewProj) {
    if (dynVerts_.empty()) return;
    if (meshState_.program != meshProgram_) {
        glUseProgram(meshProgram_);
        meshState_.program = meshProgram_;
    }
    // No instance arrays here: the attributes' constant values stand in.
    for (int i = 0; i < 4; ++i)
        glVertexAttrib4fv(kInstanceAttrib + i, &viewProj[i][0]);
    // An identity normal matrix and a white tint leave the vertex data as it was pushed.
    glVertexAttrib3f(kInstanceAttrib + 4, 1, 0, 0);
    glVertexAttrib3f(kInstanceAttrib + 5, 0, 1, 0);
    glVertexAttrib3f(kInstanceAttrib + 6, 0, 0, 1);
    glVertexAttrib4f(kInstanceAttrib + 7, 1, 1, 1, 1);
    glVertexAttrib2f(kInstanceAttrib + 8, 0, 1); // flat, slot 0
    if (meshState_.textured != 1) glUniform1i(mu_.textured, meshState_.textured = 1);
    if (meshState_.useMask != 0) glUniform1i(mu_.useMask, meshState_.useMask = 0);
    // Slot 0 is sampled in any case here, so a missing texture is replaced by the white one.
    BindTexture(0, texture ? texture : whiteTex_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    // The buffer is replaced as a whole for each draw, so the driver need not wait for an earlier
    // draw that still reads the old content.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynVerts_.size() * sizeof(float)), dynVerts_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(dynVerts_.size() / kStride));
    ++stats_.drawCalls;
    dynVerts_.clear();
}

// Runs after the meshes with the depth test still on but depth writes off: meshes hide effects,
// while effects do not cut into each other. Culling is off because ribbons and texts can be seen
// from either side.
void GlRenderer::DrawEffects(const Matrix4& view, const Matrix4& viewProj) {
    const Matrix4 inv = glm::inverse(view);
    // The columns of the inverse view matrix are the camera's axes and position in the world.
    // Building quads from right and up turns particles to face the screen.
    const Vector3 right(inv[0]), up(inv[1]), camPos(inv[3]);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);

    // Lines: camera-facing ribbons, one draw for all.
    dynVerts_.clear();
    for (const LineRenderer* lr : lines_) {
        const auto& pts = lr->positions();
        const Matrix4& m = lr->transform()->localToWorldMatrix();
        const std::size_t n = pts.size();
        // A loop has one more segment, from the last point back to the first, which the modulo
        // below provides: 4 points give 4 segments as a loop and 3 otherwise.
        const std::size_t segs = lr->loop ? n : n - 1;
        for (std::size_t i = 0; i < segs; ++i) {
            Vector3 a = pts[i], b = pts[(i + 1) % n];
            if (!lr->useWorldSpace) {
                a = Vector3(m * Vector4(a, 1));
                b = Vector3(m * Vector4(b, 1));
            }
            // The share of the line passed, by segment count and not by length: with 3 segments,
            // width and colour change at 0, 1/3, 2/3 and 1. Neighbouring segments get the same
            // value where they meet.
            const float ta = static_cast<float>(i) / segs, tb = static_cast<float>(i + 1) / segs;
            const float wa = math::LerpUnclamped(lr->startWidth, lr->endWidth, ta) * 0.5f;
            const float wb = math::LerpUnclamped(lr->startWidth, lr->endWidth, tb) * 0.5f;
            const Color ca = Color::Lerp(lr->startColor, lr->endColor, ta),
                        cb = Color::Lerp(lr->startColor, lr->endColor, tb);
            // At right angles to both the segment and the ray to the eye, so the ribbon shows its
            // full width to the camera.
            Vector3 side = glm::cross(b - a, camPos - a);
            const float len = glm::length(side);
            // Two equal points, or a segment pointing straight at the eye, have no sideways
            // direction and would show nothing.
            if (len < 1e-6f) continue;
            side /= len;
            PushDynQuad({a - side * wa, b - side * wb, b + side * wb, a + side * wa}, ca, cb);
        }
    }
    DrawDyn(whiteTex_, viewProj);

    // Particles: billboards, one draw per system (each has its sprite).
    for (const ParticleSystem* ps : particles_) {
        for (const auto& p : ps->particles()) {
            const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            PushDynQuad({p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u},
                        p.color, p.color);
        }
        stats_.particles += static_cast<int>(ps->particleCount());
        DrawDyn(TextureFor(ps->sprite.empty() ? "soft" : ps->sprite).id, viewProj);
    }

    // 3D texts on the object's XY plane, read from -Z.
    if (textReady_) {
        // Texts are rendered at one fixed pixel size and scaled in the world. With characterSize
        // 0.5, an entry 192 pixels wide becomes 192 * 0.5 / 64 = 1.5 units.
        constexpr int kPixelSize = 64;
        for (const TextMesh3D* tm : texts3d_) {
            const TextCache::Entry* e = text_.Get(tm->text(), kPixelSize, tm->bold, 0);
            if (!e) continue;
            const float s = tm->characterSize / kPixelSize;
            const float w = e->width * s, h = e->height * s;
            const Transform* t = tm->transform();
            // x0 is the left end on the object's x axis; the object's origin is the left end,
            // right end or middle of the text.
            float x0 = tm->alignment == TextAlignment3D::Left    ? 0.0f
                       : tm->alignment == TextAlignment3D::Right ? -w
                                                                 : -w * 0.5f;
            if (tm->keepOnScreen && !FitOnScreen(*t, x0, w, viewProj)) continue;
            PushDynQuad({t->TransformPoint({x0, -h * 0.5f, 0}), t->TransformPoint({x0 + w, -h * 0.5f, 0}),
                         t->TransformPoint({x0 + w, h * 0.5f, 0}), t->TransformPoint({x0, h * 0.5f, 0})},
                        tm->color, tm->color);
            DrawDyn(e->texture, viewProj);
            ++stats_.texts;
        }
    }
    // Put back for code that expects the usual state; glClear, for one, also obeys the depth mask.
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

// Order matters here: the projection figures go first because Collect chooses detail levels by
// them, and the batches have to exist before their instances can be uploaded.
void GlRenderer::Draw3D(Runtime& runtime, Camera& cam) {
    const Matrix4 view = cam.viewMatrix();
    const Matrix4 proj = cam.projectionMatrix();
    const Matrix4 viewProj = proj * view;
    // The last element is 1 in an orthographic matrix and 0 in a perspective one. In the first
    // case size on screen does not depend on depth.
    orthographic_ = proj[3][3] == 1.0f;
    // How many pixels one unit covers at distance 1. A 60 degree view has 1.732 here, so at a
    // height of 960 it is 1.732 * 480 = 831, and at depth 10 a tenth of that.
    pixelsPerUnit_ = std::abs(proj[1][1]) * static_cast<float>(screenH_) * 0.5f;
    Collect(runtime, view, viewProj);
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces in the same place the one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    // Alpha has factors of its own, so the window's alpha builds up as coverage instead of being
    // multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(outlineProgram_);
    glUniform2f(ou_.viewport, static_cast<float>(screenW_), static_cast<float>(screenH_));
    glUseProgram(meshProgram_);
    // The sun: from above, a little from the front-left of the usual camera.
    const Vector3 sun = glm::normalize(Vector3(0.35f, -1.0f, 0.45f));
    // The direction in which the light travels; the shader negates it to compare it with the
    // normals.
    glUniform3f(mu_.lightDir, sun.x, sun.y, sun.z);
    glUniform1f(mu_.ambient, 0.55f);
    meshState_.program = meshProgram_;
    // -1 matches no real value, so the first batch sets these whatever earlier code left in GL.
    meshState_.frontFace = -1;
    meshState_.textured = -1;
    meshState_.useMask = -1;
    // Every instance of the frame in one upload.
    glBindBuffer(GL_ARRAY_BUFFER, instVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches_)
        DrawBatch(b);
    glDepthMask(GL_TRUE);
    // A mirrored mesh may have left the other winding set, so GL and the record are put back
    // together.
    glFrontFace(GL_CW);
    meshState_.frontFace = GL_CW;
    DrawEffects(view, viewProj);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Needs the UI program, VAO and buffer bound, as DrawUi leaves them. It first closes the last
// batch: a count is filled in when the next batch starts, and the last one has none after it.
void GlRenderer::UiFlush() {
    if (uiBatches_.empty() || uiVerts_.empty()) return;
    uiBatches_.back().count = uiVerts_.size() - uiBatches_.back().first;
    // The whole UI in one upload, then one draw per batch.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVerts_.size() * sizeof(UiVertex)),
                 uiVerts_.data(), GL_STREAM_DRAW);
    bool scissor = false;
    for (const UiBatch& b : uiBatches_) {
        // A batch can be empty, for example when an image selected its texture and then had a fill
        // amount of zero.
        if (!b.count) continue;
        for (int i = 0; i < b.textureCount; ++i)
            BindTexture(i, b.textures[i]);
        if (b.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // Rounds outwards so that partly covered pixels stay visible: x 10.4 with width 20.2
            // runs from 10 to 31, a width of 21. A negative width would be a GL error, hence the
            // lower limit of 0.
            const int x = static_cast<int>(std::floor(b.clip.x)), y = static_cast<int>(std::floor(b.clip.y));
            glScissor(x, y, std::max(0, static_cast<int>(std::ceil(b.clip.x + b.clip.width)) - x),
                      std::max(0, static_cast<int>(std::ceil(b.clip.y + b.clip.height)) - y));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++stats_.drawCalls;
    }
    uiVerts_.clear();
    uiBatches_.clear();
}

// Has to be called before the quads of an item: it picks or opens the batch they fall into and
// sets uiSlot_, which UiQuad writes into each vertex. Just the last batch is considered, so
// graphics keep their order and later ones cover earlier ones.
void GlRenderer::UiSetState(unsigned texture, const UiDrawItem& item) {
    // A new batch for a new clip, or when the texture finds no free slot.
    const int slots = batching_ ? kTextureSlots : 1;
    if (!uiBatches_.empty()) {
        UiBatch& b = uiBatches_.back();
        // Clip rectangles are compared only when both sides are clipped; an unclipped item's
        // rectangle means nothing.
        const bool sameClip =
            item.clipped == b.clipped &&
            (!item.clipped || (item.clip.x == b.clip.x && item.clip.y == b.clip.y &&
                               item.clip.width == b.clip.width && item.clip.height == b.clip.height));
        if (sameClip) {
            for (int i = 0; i < b.textureCount; ++i)
                if (b.textures[i] == texture) {
                    uiSlot_ = static_cast<float>(i);
                    return;
                }
            if (b.textureCount < slots) {
                b.textures[b.textureCount] = texture;
                uiSlot_ = static_cast<float>(b.textureCount++);
                return;
            }
        }
        // The old batch ends where the new one starts, so its vertex count is known now.
        b.count = uiVerts_.size() - b.first;
    }
    UiBatch& b = uiBatches_.emplace_back();
    b.first = uiVerts_.size();
    b.clipped = item.clipped;
    b.clip = item.clip;
    b.textures[0] = texture;
    b.textureCount = 1;
    uiSlot_ = 0;
}

// Adds two triangles for one rectangle, turned about the item's pivot. The local coordinates do
// not turn, so a fill cut rotates with the graphic.
void GlRenderer::UiQuad(const UiDrawItem& item, const Rect& r, float u0, float v0, float u1, float v1,
                        float lx0, float ly0, float lx1, float ly1, const float fill[4]) {
    const float rad = item.rotation * math::Deg2Rad;
    const float cs = std::cos(rad), sn = std::sin(rad);
    auto vert = [&](float x, float y, float u, float v, float lx, float ly) {
        // Positive angles turn counter-clockwise with y upwards: at 90 degrees a point 10 to the
        // right of the pivot moves to 10 above it.
        if (rad != 0) {
            const float dx = x - item.pivot.x, dy = y - item.pivot.y;
            x = item.pivot.x + dx * cs - dy * sn;
            y = item.pivot.y + dx * sn + dy * cs;
        }
        // The values are in the order of UiVertex's fields, which Init describes to GL.
        uiVerts_.push_back({x, y, u, v, lx, ly, item.color.r, item.color.g, item.color.b, item.color.a,
                            fill[0], fill[1], fill[2], fill[3], uiSlot_});
    };
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    vert(x0, y0, u0, v0, lx0, ly0);
    vert(x1, y0, u1, v0, lx1, ly0);
    vert(x1, y1, u1, v1, lx1, ly1);
    vert(x0, y0, u0, v0, lx0, ly0);
    vert(x1, y1, u1, v1, lx1, ly1);
    vert(x0, y1, u0, v1, lx0, ly1);
}

void GlRenderer::UiImage(const UiDrawItem& item) {
    const Image& img = *item.image;
    const Texture* tex = img.sprite().empty() ? nullptr : &TextureFor(img.sprite());
    UiSetState(tex ? tex->id : whiteTex_, item);
    // Method -1 tells the shader to cut nothing; the other three values are then not looked at.
    float fill[4] = {-1, 1, 0, 1};
    if (img.type() == Image::Type::Filled) {
        fill[0] = static_cast<float>(static_cast<int>(img.fillMethod()));
        fill[1] = img.fillAmount();
        fill[2] = static_cast<float>(img.fillOrigin());
        fill[3] = img.fillClockwise() ? 1.0f : 0.0f;
        if (fill[1] <= 0) return;
    }
    Rect r = item.rect;
    // Shrinks one side and centres the rest: a square picture in a 200 by 100 rect becomes 100
    // wide and moves 50 to the right. The rect's height is above zero, as DrawUi skips empty
    // items.
    if (img.preserveAspect() && tex && tex->height > 0) {
        const float aspect = static_cast<float>(tex->width) / tex->height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (tex && tex->sliceBorder > 0) {
        // Nine-slice: corners keep their size (36 canvas units for the rounded
        // sprite) and shrink only when the rect is too small for them.
        const float texBorder = static_cast<float>(tex->sliceBorder) / tex->width; // in uv
        // The corner size in pixels. A border of 48 texels at scale 2 gives 48 * 0.75 * 2 = 72,
        // but in a rect 100 high it is limited to 50, so opposite corners meet and do not overlap.
        float b = tex->sliceBorder * 0.75f * item.scale.x;
        b = std::min({b, r.width * 0.5f, r.height * 0.5f});
        const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
        const float ys[4] = {r.y, r.y + b, r.y + r.height - b, r.y + r.height};
        const float us[4] = {0, texBorder, 1 - texBorder, 1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                const Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
                // When the corners fill the rect there is nothing left between them, and the
                // middle cells have no area.
                if (cell.width <= 0 || cell.height <= 0) continue;
                // The last coordinates are shares of the whole rect and not of the cell, so a
                // filled image is cut as one shape across its nine cells.
                UiQuad(item, cell, us[i], us[j], us[i + 1], us[j + 1], (xs[i] - r.x) / r.width,
                       (ys[j] - r.y) / r.height, (xs[i + 1] - r.x) / r.width, (ys[j + 1] - r.y) / r.height,
                       fill);
            }
    } else {
        UiQuad(item, r, 0, 0, 1, 1, 0, 0, 1, 1, fill);
    }
}

// The text cache renders the string at its final pixel size, so it can be drawn one to one without
// scaling.
void GlRenderer::UiText(const UiDrawItem& item) {
    if (!textReady_) return;
    const Text& t = *item.text;
    if (t.text().empty()) return;
    const float scale = item.scale.y;
    // Best fit starts from the largest permitted size; otherwise the font size counts. At scale
    // 1.5 a size of 24 becomes 36 pixels, and 4 is the smallest used.
    const int px =
        std::max(4, static_cast<int>(std::lround(
                        (t.resizeTextForBestFit() ? t.resizeTextMaxSize() : t.fontSize()) * scale)));
    // 0 stands for no wrapping, so a wrapped text in a rect under one pixel wide gets 1 instead.
    const int wrap = t.horizontalOverflow() == HorizontalWrapMode::Wrap
                         ? std::max(1, static_cast<int>(item.rect.width))
                         : 0;
    const TextCache::Entry* e = text_.Get(
        t.text(), px, t.bold(), wrap, t.resizeTextForBestFit(),
        static_cast<int>(std::lround(t.resizeTextMinSize() * scale)), static_cast<int>(item.rect.width),
        static_cast<int>(item.rect.height), static_cast<int>(t.alignment()) % 3);
    if (!e) return;
    const Rect& rr = item.rect;
    // The alignment counts left to right, then top to bottom: 5 gives column 2 and row 1, which is
    // right and middle.
    const int a = static_cast<int>(t.alignment());
    const int col = a % 3, row = a / 3; // row 0 upper
    const float w = static_cast<float>(e->width), h = static_cast<float>(e->height);
    const float x = col == 0 ? rr.x : col == 1 ? rr.x + (rr.width - w) * 0.5f : rr.x + rr.width - w;
    // y points upwards, so the upper row sits at the top edge less the text's height. A text
    // larger than its rect spills over equally on both sides when centred.
    const float y = row == 0 ? rr.y + rr.height - h : row == 1 ? rr.y + (rr.height - h) * 0.5f : rr.y;
    // Snap to whole pixels so glyphs stay crisp.
    const Rect r{std::round(x), std::round(y), w, h};
    UiSetState(e->texture, item);
    const float fill[4] = {-1, 1, 0, 1};
    UiQuad(item, r, 0, 0, 1, 1, 0, 0, 1, 1, fill);
    ++stats_.texts;
}

// Collects the UI and draws it over the scene in list order, without a depth test. Quads are
// gathered first, and UiFlush sends them in one upload at the end.
void GlRenderer::DrawUi(Runtime& runtime) {
    (void)runtime;
    UiSystem::Get().CollectDrawList(uiList_);
    if (uiList_.items.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(uiProgram_);
    // One unit is one pixel with the origin at the lower left, the same system glScissor uses, so
    // clip rectangles need no conversion.
    const Matrix4 proj =
        glm::ortho(0.0f, static_cast<float>(screenW_), 0.0f, static_cast<float>(screenH_), -1.0f, 1.0f);
    glUniformMatrix4fv(uu_.proj, 1, GL_FALSE, &proj[0][0]);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    uiVerts_.clear();
    uiBatches_.clear();
    for (const auto& canvas : uiList_.canvases) {
        for (std::size_t i = canvas.firstItem;
             i < canvas.firstItem + canvas.itemCount && i < uiList_.items.size(); ++i) {
            const UiDrawItem& item = uiList_.items[i];
            // Besides saving work, this keeps the divisions by width and height in UiImage away
            // from zero.
            if (item.color.a <= 0.0f || item.rect.width <= 0 || item.rect.height <= 0) continue;
            if (item.image)
                UiImage(item);
            else if (item.text)
                UiText(item);
            else
                continue; // a graphic this renderer does not know
            ++stats_.uiItems;
        }
    }
    UiFlush();
    glDisable(GL_SCISSOR_TEST);
}

// Expects the target's GL context to be current and its size in pixels, not screen points.
void GlRenderer::Render(Runtime& runtime, int width, int height) {
    if (!ready_) return;
    ++frame_;
    stats_ = {};
    screenW_ = width;
    screenH_ = height;
    // Code outside the frame may have bound other textures, and a deleted texture's name can be
    // given to a new one, so nothing recorded in the last frame is relied on.
    std::fill(std::begin(meshState_.bound), std::end(meshState_.bound), kUnknown);
    // Program and uniform locations have to be switched together, as the locations belong to that
    // variant.
    meshProgram_ = meshPrograms_[batching_ ? 1 : 0];
    mu_ = meshUniforms_[batching_ ? 1 : 0];
    glActiveTexture(GL_TEXTURE0 + kScratchUnit);
    glViewport(0, 0, width, height);
    // glClear obeys the scissor rectangle and the depth mask, so both are reset before it.
    glDisable(GL_SCISSOR_TEST);
    Camera* cam = Camera::main();
    // Without a main camera the first of the others is used; with none at all, the sky colour and
    // the UI are still drawn.
    if (!cam && !Camera::allCameras().empty()) cam = Camera::allCameras().front();
    const Color bg = cam ? cam->backgroundColor() : palette::Get(palette::kSky);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) Draw3D(runtime, *cam);
    DrawUi(runtime);
    text_.EndFrame();

    // Now and then, let go of what belonged to destroyed meshes and components.
    if (frame_ % 120 == 0) {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            // Two conditions: the mesh is gone and its copy has not been used for more than 60
            // frames. The look itself comes every 120 frames, so GPU memory is let go with some
            // delay.
            if (it->second.owner.expired() && frame_ - it->second.lastUsed > 60) {
                Free(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
        // Masks and skinned copies belong to a component, so its expired token alone is enough to
        // free them.
        std::erase_if(masks_, [](auto& kv) {
            if (!kv.second.alive.expired()) return false;
            glDeleteTextures(1, &kv.second.id);
            return true;
        });
        std::erase_if(skinned_, [](auto& kv) {
            if (!kv.second.alive.expired()) return false;
            Free(kv.second.gpu);
            return true;
        });
    }
}

// Reads the window as RGBA rows from top to bottom. It returns false and leaves `out` untouched
// for an empty size or a GL error, including one still pending from an earlier call.
bool GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& out) const {
    if (width <= 0 || height <= 0) return false;
    // Widened before multiplying, so the size is not computed in int.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL delivers the bottom row first while pictures start at the top: at height 960, row 0 goes
    // to row 959.
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(height - 1 - y) * row],
                    &raw[static_cast<std::size_t>(y) * row], row);
    // The window is opaque: alpha carries blending leftovers, not transparency.
    for (std::size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return true;
}

} // namespace platform
