#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class RectTransform;
class VirtualCamera;
} // namespace engine
class FindTheCheaterLevel;

// The teacher's standing view in the exam: a drag turns it (smoothed), the
// reticle in the middle of the view is tested against the cheating layer
// each frame, and while it holds the cheater the view zooms in and the
// catch bar fills. Losing the cheater empties the bar and locks detection
// for 0.2 s.
class LookAroundCam : public engine::Component {
public:
    static constexpr float kLockSeconds = 0.2f;
    static constexpr float kZoomOutSpeed = 8;

    float sensitivity = 0.1f;
    float minVerticalAngle = -30;
    float maxVerticalAngle = 30;
    float minHorizontalAngle = -60;
    float maxHorizontalAngle = 60;
    int detectionLayer = 0;
    engine::Ref<engine::RectTransform> reticle;
    engine::Vector2 lastMousePosition{0};
    bool isDragging = false;
    float targetVerticalAngle = 0;
    float targetHorizontalAngle = 0;
    float currentVerticalAngle = 0;
    float currentHorizontalAngle = 0;
    float rotationSmoothTime = 0.1f;
    engine::Vector2 rotationVelocity{0};
    engine::Ref<engine::VirtualCamera> cam;
    float normalFov = 60;
    float maxFov = 40;
    float zoomSpeed = 5;
    engine::Ref<FindTheCheaterLevel> level;
    bool canDetect = true;
    engine::Ref<engine::AudioSource> aimLoopAudioSource;

    // The reticle held the cheater in the last frame.
    bool onTarget() const { return onTarget_; }

    void Update() override;
    bool wantsUpdate() const override { return true; }

private:
    void LoseTarget();
    bool onTarget_ = false;
};
