#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UiSystem.h"
#include "platform/desktop/TextCache.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Camera;
class LineRenderer;
class Mesh;
class Outline;
class ParticleSystem;
class TextMesh3D;
class MeshRenderer;
class PaintableMesh;
class Runtime;
class SkinnedMeshRenderer;
} // namespace engine

namespace platform {

// Frame statistics, for the benchmark and the log.
struct RenderStats {
    int meshes = 0;
    int drawCalls = 0;
    int particles = 0;
    int uiItems = 0;
    int texts = 0;
};

// Draws a Runtime's active and persistent scenes through the main camera and
// then the UI canvases, with OpenGL 3.3 core. Needs a current GL context.
// Components it does not know are skipped; a bad mesh or missing texture is
// logged once and skipped, never fatal.
class GlRenderer {
public:
    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Compiles shaders, makes buffers. False (logged) when GL is unusable.
    bool Init();
    void Shutdown();

    // Draws one frame into the current framebuffer of width x height pixels.
    void Render(engine::Runtime& runtime, int width, int height);
    const RenderStats& stats() const { return stats_; }

    // Reads the framebuffer (rows top to bottom, RGBA8).
    bool ReadPixels(int width, int height, std::vector<std::uint8_t>& rgbaTopDown) const;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint64_t version = 0;
        std::weak_ptr<const engine::Mesh> owner;
        std::int64_t lastUsed = 0;
    };
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
        int sliceBorder = 0;
    };
    struct MaskTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::weak_ptr<int> alive;
    };
    struct SkinnedCache {
        std::weak_ptr<int> alive;
        std::uint64_t meshId = 0, meshVersion = 0, weightsVersion = 0;
        GpuMesh gpu;
    };
    struct DrawCmd {
        const engine::MeshRenderer* renderer;
        float depth; // view-space distance, for sorting transparent ones
        bool transparent;
        bool outlined;
        engine::Color outlineColor;
        float outlineWidth;
    };
    struct UiVertex {
        float x, y, u, v, lx, ly;
        float r, g, b, a;
        float fillMethod, fillAmount, fillOrigin, fillClockwise;
    };

    unsigned CompileProgram(const char* vs, const char* fs, const char* name);
    GpuMesh* MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    GpuMesh* SkinnedMeshFor(const engine::SkinnedMeshRenderer& r);
    void Upload(GpuMesh& g, const engine::Mesh& m, const std::vector<float>* deformed);
    const Texture& TextureFor(std::string_view id);
    unsigned MaskFor(const engine::PaintableMesh& p);

    void Draw3D(engine::Runtime& runtime, engine::Camera& cam);
    void DrawMesh(const DrawCmd& cmd, const engine::Matrix4& viewProj);
    void DrawDyn(unsigned texture, const engine::Matrix4& viewProj);
    void PushDynVertex(const engine::Vector3& p, float u, float v, const engine::Color& c);
    void DrawEffects(const engine::Matrix4& view, const engine::Matrix4& viewProj);
    void DrawUi(engine::Runtime& runtime);
    void UiQuad(const engine::UiDrawItem& item, const engine::Rect& r, float u0, float v0, float u1, float v1,
                float lx0, float ly0, float lx1, float ly1, const float fill[4]);
    void UiImage(const engine::UiDrawItem& item);
    void UiText(const engine::UiDrawItem& item);
    void UiSetState(unsigned texture, const engine::UiDrawItem& item);
    void UiFlush();
    void Collect(engine::Runtime& runtime, const engine::Matrix4& view);

    bool ready_ = false;
    unsigned meshProgram_ = 0, outlineProgram_ = 0, uiProgram_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0; // world-space triangles (particles, lines, 3D text)
    unsigned uiVao_ = 0, uiVbo_ = 0;
    unsigned whiteTex_ = 0, blackMask_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Texture, StringHash, std::equal_to<>> textures_;
    std::unordered_map<const engine::PaintableMesh*, MaskTexture> masks_;
    std::unordered_map<const engine::SkinnedMeshRenderer*, SkinnedCache> skinned_;
    TextCache text_;
    bool textReady_ = false;

    // Reused every frame.
    std::vector<DrawCmd> draws_;
    // What the mesh pass has set so far this frame (-1: not yet), so a mesh
    // sets only what differs from the one before: the program, the winding
    // and the material's small uniforms.
    struct MeshState {
        bool meshProgram = false;
        int frontFace = -1;
        bool colorSet = false;
        engine::Color color{};
        int shaded = -1;
        int useTex = -1;
        int useMask = -1;
    } meshState_;
    std::vector<float> dynVerts_;
    std::vector<float> uploadScratch_;
    std::vector<const engine::Outline*> outlines_;
    std::vector<const engine::ParticleSystem*> particles_;
    std::vector<const engine::LineRenderer*> lines_;
    std::vector<const engine::TextMesh3D*> texts3d_;
    std::vector<UiVertex> uiVerts_;
    engine::UiDrawList uiList_;
    unsigned uiTexture_ = 0;
    bool uiClipped_ = false;
    engine::Rect uiClip_{};
    int screenW_ = 0, screenH_ = 0;
    std::int64_t frame_ = 0;
    RenderStats stats_;

    // Uniform locations.
    struct {
        int mvp, normalMat, color, shaded, lightDir, ambient, useTex, tex, useMask, mask, paintColor;
    } mu_{};
    struct {
        int mvp, normalMat, width, color, viewport;
    } ou_{};
    struct {
        int proj, tex;
    } uu_{};
};

} // namespace platform
