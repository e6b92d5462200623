#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace engine {

class Camera;

enum class CameraBlendStyle { Cut, EaseInOut, Linear };

struct CameraBlendDefinition {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float time = 2.0f; // seconds
    // Weight of the incoming camera at progress t (0..1).
    float Weight(float t) const;
};

// A blend for one pair of virtual cameras (by object name); an empty name
// matches any camera.
struct CameraBlendOverride {
    std::string from;
    std::string to;
    CameraBlendDefinition blend;
};

// Sits on the main camera and moves it to the live virtual camera after
// LateUpdate. A change of live camera blends from where the camera was at
// that moment to the new one (which keeps moving) over the pair's blend.
// The blend starts with weight 0 in the frame the change is seen and
// advances by game time (real time with ignoreTimeScale). Disabling the
// brain leaves the camera alone; once enabled again its next update cuts to
// the live camera, so "disable, move the camera, enable" is a cut. A virtual
// camera disabled and enabled again within one frame also cuts.
class CameraBrain : public Component {
public:
    CameraBlendDefinition defaultBlend;
    std::vector<CameraBlendOverride> customBlends;
    bool ignoreTimeScale = false;

    VirtualCamera* activeVirtualCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    // Progress 0..1 of the current blend (1 when not blending).
    float blendProgress() const;
    const CameraBlendDefinition& activeBlend() const { return blend_; }

    // The blend the brain would use between two cameras (either may be null).
    CameraBlendDefinition BlendFor(const VirtualCamera* from, const VirtualCamera* to) const;

    // (new live camera, previous one) whenever the live camera changes.
    Event<VirtualCamera*, VirtualCamera*> cameraActivated;

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

    // One update of the brain (called by CameraSystem after LateUpdate).
    void UpdateBrain(VirtualCamera* best, float deltaTime, float unscaledDeltaTime);

private:
    void Apply(const CameraState& state);
    CameraState Current() const;

    Ref<VirtualCamera> live_;
    bool hasOutput_ = false; // false until the first update after enable: cut
    bool blending_ = false;
    CameraBlendDefinition blend_;
    CameraState blendFrom_;
    float blendElapsed_ = 0;
};

} // namespace engine
