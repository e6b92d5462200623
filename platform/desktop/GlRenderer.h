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
    int triangles = 0; // of meshes (not effects or UI)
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

    // On (the default), meshes whose order cannot change the picture are
    // drawn together, one instanced draw per mesh, and UI quads share draws
    // across up to kTextureSlots textures. Off draws one mesh and one texture
    // at a time in scene order: the reference the batched picture is held to.
    void SetBatching(bool on) { batching_ = on; }
    bool batching() const { return batching_; }
    // On (the default), a round primitive (sphere, capsule, cylinder) small
    // on screen is drawn with fewer segments, as long as its outline stays
    // within half a pixel of the full one: the software rasteriser's cost is
    // per triangle, and a figure's hands need no 600 of them. Triangles
    // without area are left out too.
    void SetDetailLevels(bool on) { detailLevels_ = on; }

    static constexpr int kTextureSlots = 8;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        // After the mesh's own indices the buffer holds them again without the
        // triangles that have no area (a sphere's poles and seam): they cover no
        // pixel, yet the driver would transform and set up each.
        int solidCount = 0;
        std::uint64_t version = 0;
        std::uint64_t key = 0;    // sorts batches: the mesh's id, or a unique one for a skinned copy
        bool opaqueColors = true; // no vertex colour with alpha below 1
        std::weak_ptr<const engine::Mesh> owner;
        std::int64_t lastUsed = 0;
    };
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
        int sliceBorder = 0;
        bool opaque = false; // every texel has alpha 1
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
    // Per-instance data of the mesh and outline programs (vertex attributes 4-12).
    struct Instance {
        float mvp[16];
        float normalMat[9];
        float color[4];  // material colour; the rim colour for an outline
        float params[2]; // shaded (0/1) or the rim width; texture slot + 1 (0: none)
    };
    // One mesh renderer this frame, resolved for drawing.
    struct DrawCmd {
        GpuMesh* gpu;
        unsigned texture; // 0: none
        unsigned mask;    // paint mask texture, 0: none
        engine::Color paintColor;
        Instance inst;
        float depth; // view-space distance, for sorting transparent ones
        int frontFace;
        bool transparent;
        bool free; // opaque all over: its place in the order cannot change the picture
        bool outlined;
        engine::Color outlineColor;
        float outlineWidth;
    };
    // One draw call of the mesh pass: instances [first, first + count) of instances_.
    struct Batch {
        GpuMesh* gpu;
        int first, count;
        int frontFace;
        bool outline;
        bool depthWrite;
        unsigned mask;
        engine::Color paintColor;
        int textureCount;
        unsigned textures[kTextureSlots];
    };
    struct UiVertex {
        float x, y, u, v, lx, ly;
        float r, g, b, a;
        float fillMethod, fillAmount, fillOrigin, fillClockwise;
        float slot;
    };
    // One draw call of the UI: vertices [first, first + count) of uiVerts_.
    struct UiBatch {
        std::size_t first = 0, count = 0;
        bool clipped = false;
        engine::Rect clip{};
        int textureCount = 0;
        unsigned textures[kTextureSlots] = {};
    };

    unsigned CompileProgram(const char* vs, const char* fs, const char* name);
    GpuMesh* MeshFor(const std::shared_ptr<const engine::Mesh>& mesh);
    GpuMesh* SkinnedMeshFor(const engine::SkinnedMeshRenderer& r);
    void Upload(GpuMesh& g, const engine::Mesh& m, const std::vector<float>* deformed);
    static void Free(const GpuMesh& g);
    const Texture& TextureFor(std::string_view id);
    unsigned MaskFor(const engine::PaintableMesh& p);

    void Draw3D(engine::Runtime& runtime, engine::Camera& cam);
    DrawCmd* Resolve(const engine::MeshRenderer& r, const engine::Matrix4& view,
                     const engine::Matrix4& viewProj);
    void AddBatches(const std::vector<const DrawCmd*>& cmds, bool outlines, bool depthWrite, bool merge);
    void AddBatch(const DrawCmd& cmd, bool outline, bool depthWrite);
    bool Joins(Batch& b, const DrawCmd& cmd, bool outline, bool depthWrite) const;
    void DrawBatch(const Batch& b);
    void BindTexture(int unit, unsigned id);
    void DrawDyn(unsigned texture, const engine::Matrix4& viewProj);
    void PushDynVertex(const engine::Vector3& p, float u, float v, const engine::Color& c);
    void PushDynQuad(const engine::Vector3 (&corners)[4], const engine::Color& c0, const engine::Color& c1);
    void DrawEffects(const engine::Matrix4& view, const engine::Matrix4& viewProj);
    void DrawUi(engine::Runtime& runtime);
    void UiQuad(const engine::UiDrawItem& item, const engine::Rect& r, float u0, float v0, float u1, float v1,
                float lx0, float ly0, float lx1, float ly1, const float fill[4]);
    void UiImage(const engine::UiDrawItem& item);
    void UiText(const engine::UiDrawItem& item);
    void UiSetState(unsigned texture, const engine::UiDrawItem& item);
    void UiFlush();
    void Collect(engine::Runtime& runtime, const engine::Matrix4& view, const engine::Matrix4& viewProj);

    // The coarser version of a round primitive to draw instead, or null for the mesh itself.
    const std::shared_ptr<const engine::Mesh>*
    CoarserPrimitive(const engine::Mesh& mesh, const engine::Matrix4& model, float depth) const;

    bool ready_ = false;
    bool batching_ = true;
    bool detailLevels_ = true;
    // The round primitives' shared ids and their coarser versions (6 to 20
    // segments), each used up to the radius on screen (pixels) in coarseUpTo_.
    static constexpr int kRoundPrimitives = 3, kCoarseLevels = 5;
    std::uint64_t roundIds_[kRoundPrimitives] = {};
    std::shared_ptr<const engine::Mesh> coarse_[kRoundPrimitives][kCoarseLevels];
    float coarseUpTo_[kCoarseLevels] = {};
    float pixelsPerUnit_ = 0; // at depth 1 (perspective) or anywhere (orthographic)
    bool orthographic_ = false;
    struct MeshUniforms {
        int lightDir, ambient, textured, tex, useMask, mask, paintColor;
    };
    // The mesh program and its uniforms: [0] the reference's, [1] the batched
    // frame's (the same picture from fewer values per vertex); then this frame's.
    unsigned meshPrograms_[2] = {};
    MeshUniforms meshUniforms_[2] = {};
    unsigned meshProgram_ = 0, outlineProgram_ = 0, uiProgram_ = 0;
    unsigned dynVao_ = 0, dynVbo_ = 0; // world-space triangles (particles, lines, 3D text)
    unsigned instVbo_ = 0;             // the frame's instances, uploaded once
    std::uint64_t nextSkinKey_ = std::uint64_t(1) << 62;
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
    std::vector<const DrawCmd*> freeDraws_, orderedDraws_, transparentDraws_, freeOutlines_;
    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    // What the mesh pass has set so far this frame (-1: not yet), so a draw
    // sets only what differs from the one before.
    struct MeshState {
        unsigned program = 0;
        int frontFace = -1;
        int textured = -1;
        int useMask = -1;
        unsigned bound[kTextureSlots + 1] = {};
    } meshState_;
    std::vector<float> dynVerts_;
    std::vector<float> uploadScratch_;
    std::vector<std::uint32_t> indexScratch_;
    std::vector<const engine::Outline*> outlines_;
    std::vector<const engine::ParticleSystem*> particles_;
    std::vector<const engine::LineRenderer*> lines_;
    std::vector<const engine::TextMesh3D*> texts3d_;
    std::vector<UiVertex> uiVerts_;
    std::vector<UiBatch> uiBatches_;
    engine::UiDrawList uiList_;
    float uiSlot_ = 0;
    int screenW_ = 0, screenH_ = 0;
    std::int64_t frame_ = 0;
    RenderStats stats_;

    // Uniform locations.
    MeshUniforms mu_{};
    struct {
        int viewport;
    } ou_{};
    struct {
        int proj, tex;
    } uu_{};
};

} // namespace platform
