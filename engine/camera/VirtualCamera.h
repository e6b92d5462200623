#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine {

// Where a camera is and how it sees: what a virtual camera proposes and what
// the brain blends.
struct CameraState {
    Vector3 position{0};
    Quaternion rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;
};

// A camera pose the main camera's CameraBrain can take. The live one is the
// enabled virtual camera with the highest priority; among equals, the one
// activated most recently. With `follow` the camera sits at the target plus
// followOffset (world axes); with `lookAt` it turns to face that target.
// Otherwise its own transform is the pose.
class VirtualCamera : public Component {
public:
    int priority() const { return priority_; }
    void SetPriority(int p) { priority_ = p; }
    float fieldOfView() const { return fieldOfView_; } // the lens, vertical degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }

    Ref<Transform> follow;
    Ref<Transform> lookAt;
    Vector3 followOffset{0};

    CameraState State() const;

    // Order of activation, for ties in priority (higher is more recent).
    std::uint64_t activationStamp() const { return activationStamp_; }
    // Disabled and enabled again before the brain looked: the next frame is a cut.
    bool cutPending() const { return cutPending_; }

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraSystem;
    int priority_ = 10;
    float fieldOfView_ = 60.0f;
    std::uint64_t activationStamp_ = 0;
    std::uint64_t disabledAtPass_ = 0;
    bool cutPending_ = false;
};

} // namespace engine
