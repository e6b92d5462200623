/*
 * Ties meshes and materials to scene objects, computes their boxes and stores blend-shape weights.
 * A material stays shared until material() is called, which swaps in a private copy.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <string>

namespace engine {

Material* Renderer::material() {
    // Later calls return the same copy. Without a shared material the copy starts from the
    // defaults.
    if (!instanced_) {
        material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        material_->SetName(material_->name() + " (Instance)");
        instanced_ = true;
    }
    return material_.get();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    // Clearing the flag makes the next material() call copy the new material instead of editing
    // the shared one.
    instanced_ = false;
}

Bounds MeshRenderer::localBounds() const {
    return mesh_ ? mesh_->bounds() : Bounds{};
}

Bounds MeshRenderer::bounds() const {
    const Transform* t = transform();
    const Bounds local = localBounds();
    if (!t) return local;
    const Matrix4& m = t->localToWorldMatrix();
    // Centre moves with the matrix; extents are the absolute matrix applied
    // to the local extents (the tight box around the 8 transformed corners).
    Bounds out;
    out.center = Vector3(m * Vector4(local.center, 1));
    const glm::mat3 r(m);
    for (int axis = 0; axis < 3; ++axis)
        out.extents[axis] = std::abs(r[0][axis]) * local.extents.x + std::abs(r[1][axis]) * local.extents.y +
                            std::abs(r[2][axis]) * local.extents.z;
    return out;
}

int SkinnedMeshRenderer::blendShapeCount() const {
    return mesh() ? static_cast<int>(mesh()->blendShapes.size()) : 0;
}

int SkinnedMeshRenderer::GetBlendShapeIndex(const std::string& name) const {
    return mesh() ? mesh()->BlendShapeIndex(name) : -1;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        Log::WarningOnce("blendshape:" + name() + std::to_string(index),
                         "SetBlendShapeWeight: no blend shape " + std::to_string(index) + " on this mesh",
                         gameObject());
        return;
    }
    // Weights are allocated on the first valid set, with the others at 0.
    if (weights_.size() < static_cast<std::size_t>(blendShapeCount()))
        weights_.resize(blendShapeCount(), 0.0f);
    // Setting an equal weight leaves the version alone, which avoids needless skinning.
    if (weights_[index] != weight) {
        weights_[index] = weight;
        ++weightsVersion_;
    }
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // Checks the stored weights and not the mesh, so a shape whose weight was never set also reads
    // as 0.
    if (index < 0 || index >= static_cast<int>(weights_.size())) return 0.0f;
    return weights_[index];
}

} // namespace engine
