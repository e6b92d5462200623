#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

// Base of everything the renderer draws with a material.
class Renderer : public Component {
public:
    bool wantsUpdate() const override { return false; }

    // The renderer's own material: the first call makes a private copy of the
    // shared one, so changing it never touches other renderers.
    Material* material();
    // Assigns a material (shared, not copied).
    void SetMaterial(std::shared_ptr<Material> m) { SetSharedMaterial(std::move(m)); }
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    bool hasInstance() const { return instanced_; }

private:
    std::shared_ptr<Material> material_;
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(PrimitiveType type) { SetPrimitive(type); }

    const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const Mesh> mesh) { mesh_ = std::move(mesh); }
    void SetPrimitive(PrimitiveType type) { mesh_ = Mesh::Primitive(type); }

    // Axis-aligned box around the transformed mesh; a zero box at the
    // object's position when there is no mesh.
    Bounds bounds() const;
    Bounds localBounds() const;

private:
    std::shared_ptr<const Mesh> mesh_;
};

// A mesh renderer with blend-shape weights (0 to 100 each, as authored).
class SkinnedMeshRenderer : public MeshRenderer {
public:
    using MeshRenderer::MeshRenderer;

    // Out-of-range indices are logged once and ignored (Get returns 0).
    void SetBlendShapeWeight(int index, float weight);
    float GetBlendShapeWeight(int index) const;
    int blendShapeCount() const;
    int GetBlendShapeIndex(const std::string& name) const;
    const std::vector<float>& blendShapeWeights() const { return weights_; }
    // Bumped when a weight changes, so the renderer re-skins only then.
    std::uint64_t weightsVersion() const { return weightsVersion_; }

private:
    std::vector<float> weights_;
    std::uint64_t weightsVersion_ = 1;
};

} // namespace engine
