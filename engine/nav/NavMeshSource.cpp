/*
 * Turns a component's local box into the world-space oriented box that a bake takes.
 */
#include "engine/nav/NavMeshSource.h"

#include "engine/core/Transform.h"

namespace engine {

NavMeshBox NavMeshSource::worldBox() const {
    const Transform* t = transform();
    NavMeshBox box;
    box.center = t->TransformPoint(center_);
    // Mirrored scales would otherwise give negative sizes, which the bake skips.
    box.size = glm::abs(size_ * t->lossyScale());
    box.rotation = t->rotation();
    box.kind = kind_;
    return box;
}

} // namespace engine
