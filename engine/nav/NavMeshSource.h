#pragma once

#include "engine/core/Component.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// Marks an object's box as bake input: a floor to walk on or an obstacle to
// keep clear of. The box is `size` around `center` in the object's local
// space (scaled by its transform), usually matching its BoxCollider.
class NavMeshSource final : public Component {
public:
    bool wantsUpdate() const override { return false; }

    NavMeshSourceKind kind() const { return kind_; }
    void SetKind(NavMeshSourceKind k) { kind_ = k; }
    Vector3 center() const { return center_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    Vector3 size() const { return size_; }
    void SetSize(const Vector3& s) { size_ = s; }

    // The box in world space, as the baker sees it.
    NavMeshBox worldBox() const;

private:
    NavMeshSourceKind kind_ = NavMeshSourceKind::Walkable;
    Vector3 center_{0};
    Vector3 size_{1};
};

} // namespace engine
