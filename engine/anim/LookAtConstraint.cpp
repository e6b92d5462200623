/*
 * Turns its object each late update towards the weighted mean position of its sources.
 */
#include "engine/anim/LookAtConstraint.h"

#include "engine/core/Transform.h"

namespace engine {

void LookAtConstraint::AddSource(Transform* source, float weight) {
    sources_.push_back({Ref<Transform>(source), weight});
}

void LookAtConstraint::LateUpdate() {
    if (!constraintActive) return;
    Vector3 sum(0);
    float total = 0;
    for (const Source& s : sources_) {
        if (!s.sourceTransform || s.weight <= 0) continue;
        sum += s.sourceTransform->position() * s.weight;
        total += s.weight;
    }
    if (total <= 0) return;
    const Vector3 dir = sum / total - transform()->position();
    // The target is within 0.00001 units, too close to give a direction, so the rotation stays.
    if (glm::dot(dir, dir) < 1e-10f) return;
    // Multiplied on the right, the offset turns about the already aimed axes.
    transform()->SetRotation(math::LookRotation(dir) * math::Euler(rotationOffset));
}

} // namespace engine
