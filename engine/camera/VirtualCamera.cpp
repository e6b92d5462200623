/*
 * Computes the pose a virtual camera proposes, from its own transform or its follow and look-at
 * targets, and registers it with CameraSystem while enabled.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

CameraState VirtualCamera::State() const {
    CameraState s;
    s.position = follow ? follow->position() + followOffset : transform()->position();
    s.rotation = transform()->rotation();
    if (lookAt) {
        // Aims from the followed position, so the position must be settled first. Within about a
        // millionth of a unit there is no usable direction, and the transform's own rotation
        // stays.
        const Vector3 to = lookAt->position() - s.position;
        if (glm::dot(to, to) > 1e-12f) s.rotation = math::LookRotation(to);
    }
    s.fieldOfView = fieldOfView_;
    return s;
}

void VirtualCamera::OnEnable() {
    Runtime::Current().GetSystem<CameraSystem>().AddVirtualCamera(this);
}

void VirtualCamera::OnDisable() {
    Runtime::Current().GetSystem<CameraSystem>().RemoveVirtualCamera(this);
}

} // namespace engine
