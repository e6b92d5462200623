#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

#include <string>

namespace engine {
class Camera;
class RectTransform;
struct RaycastHit;
} // namespace engine

// What the stun gun and the extinguisher share: they sit on the aiming rig,
// which a drag turns inside limits taken afresh from the rig's angles at each
// enabling, and they aim along the ray through the screen reticle. Also the
// haptic pulse accumulator both run while working.
class AimingTool : public engine::Component {
public:
    float sensitivity = 0.1f; // degrees per pixel
    float minVerticalAngle = -30;
    float maxVerticalAngle = 30;
    float minHorizontalAngle = -60;
    float maxHorizontalAngle = 60;
    int detectionLayer = engine::LayerMask::kDefaultRaycastLayers;
    engine::Ref<engine::RectTransform> reticle;
    engine::Vector2 lastMousePosition{0};
    bool isDragging = false;
    float currentVerticalAngle = 0;
    float currentHorizontalAngle = 0;
    engine::Vector3 initialRotation{0};
    // The limits in force: the configured ones shifted by the rig's angles when enabled.
    float _minVerticalAngle = -30;
    float _maxVerticalAngle = 30;
    float _minHorizontalAngle = -60;
    float _maxHorizontalAngle = 60;
    // Haptic pulses: one of vibrationTime every timeOffset seconds of work.
    float timeOffset = 10;
    float time = 0;
    int vibrationTime = 0;

    // UI fields: store the parsed value; text that does not parse changes nothing.
    void TimeOFfset(const std::string& text);
    void VibTime(const std::string& text);

    // Adds the frame time; a pulse and a fresh count once timeOffset is reached.
    void Vibrate();

    bool wantsUpdate() const override { return true; }

protected:
    // Records the rig's local angles and rebases the limits on them.
    void BeginAim();
    // The pointer moved by `delta` pixels while dragging: turn within the limits.
    void Turn(engine::Vector2 delta);
    // Press, drag and release bookkeeping for this frame; turns the rig while dragging.
    void TrackDrag();
    // The ray from `camera` through the reticle against detectionLayer.
    bool CastAim(const engine::Camera* camera, engine::RaycastHit& hit) const;
    // The camera the level looks through (the flow's main camera, else the tagged one).
    static engine::Camera* AimCamera();
};
