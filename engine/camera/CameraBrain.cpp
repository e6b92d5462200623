/*
 * Moves the camera it shares an object with to the pose of the live virtual camera, either at once
 * or through a timed blend. CameraSystem hands UpdateBrain() the chosen virtual camera; a change
 * selects a blend by object names and captures the present pose as its start. Later updates
 * advance the clock and mix that fixed start with the target's newly computed state. While a blend
 * runs its duration is above zero, which the division for the weight relies on.
 */
#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

float CameraBlendDefinition::Weight(float t) const {
    t = math::Clamp01(t);
    // EaseInOut starts and ends with zero slope: t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5
    // gives 0.5.
    switch (style) {
    case CameraBlendStyle::Cut:
        return 1.0f;
    case CameraBlendStyle::Linear:
        return t;
    case CameraBlendStyle::EaseInOut:
        return t * t * (3.0f - 2.0f * t);
    }
    return 1.0f;
}

float CameraBrain::blendProgress() const {
    if (!blending_ || blend_.time <= 0) return 1.0f;
    return math::Clamp01(blendElapsed_ / blend_.time);
}

CameraBlendDefinition CameraBrain::BlendFor(const VirtualCamera* from, const VirtualCamera* to) const {
    const std::string& fromName = from ? from->gameObject()->name() : std::string();
    const std::string& toName = to ? to->gameObject()->name() : std::string();
    // Most specific first: the exact pair, then "any to this", then "this to any".
    const CameraBlendOverride* best = nullptr;
    // Starts below the lowest score, so an override with both names empty (score 0) still beats
    // defaultBlend.
    int bestScore = -1;
    for (const CameraBlendOverride& o : customBlends) {
        const bool fromOk = o.from.empty() || (from && o.from == fromName);
        const bool toOk = o.to.empty() || (to && o.to == toName);
        if (!fromOk || !toOk) continue;
        // Naming both cameras scores 3, only the incoming one 2, only the outgoing one 1. For A to
        // B, an "any to B" entry therefore beats "A to any".
        const int score = (o.to.empty() ? 0 : 2) + (o.from.empty() ? 0 : 1);
        // Strictly greater, so the earlier entry in customBlends wins among equal scores.
        if (score > bestScore) {
            best = &o;
            bestScore = score;
        }
    }
    return best ? best->blend : defaultBlend;
}

CameraState CameraBrain::Current() const {
    CameraState s;
    const Transform* t = transform();
    s.position = t->position();
    s.rotation = t->rotation();
    // Without a Camera on the object the state keeps its default field of view.
    if (const Camera* cam = GetComponent<Camera>()) s.fieldOfView = cam->fieldOfView();
    return s;
}

void CameraBrain::Apply(const CameraState& state) {
    Transform* t = transform();
    t->SetPosition(state.position);
    t->SetRotation(state.rotation);
    // The camera clamps the value, so a lens outside 0.01..179 degrees is limited here.
    if (Camera* cam = GetComponent<Camera>()) cam->SetFieldOfView(state.fieldOfView);
}

void CameraBrain::UpdateBrain(VirtualCamera* best, float deltaTime, float unscaledDeltaTime) {
    VirtualCamera* previous = live_.get();
    if (!best) {
        // Nothing to look through: the camera stays where it is.
        live_.Reset();
        // With live_ cleared, the next virtual camera to go live has no predecessor and is cut to.
        blending_ = false;
        return;
    }
    if (best != previous) {
        live_ = best;
        const CameraBlendDefinition def = BlendFor(previous, best);
        if (!hasOutput_ || !previous || best->cutPending() || def.style == CameraBlendStyle::Cut ||
            def.time <= 0) {
            blending_ = false;
        } else {
            blending_ = true;
            blend_ = def;
            // Reads the actual pose, so a change in the middle of a blend continues from the
            // in-between view without a jump.
            blendFrom_ = Current();
            blendElapsed_ = 0;
        }
        // Listeners run before Apply(): live_ is already the new camera, but the transform still
        // holds the previous output.
        cameraActivated.Invoke(best, previous);
    } else if (blending_) {
        if (best->cutPending()) {
            blending_ = false;
        } else {
            blendElapsed_ += ignoreTimeScale ? unscaledDeltaTime : deltaTime;
            if (blendElapsed_ >= blend_.time) blending_ = false;
        }
    }
    hasOutput_ = true;

    const CameraState target = best->State();
    if (!blending_) {
        Apply(target);
        return;
    }
    // Half a second into a two second EaseInOut blend, t = 0.25 and w = 0.156, so a move from x =
    // 0 to x = 10 stands at about 1.56.
    const float w = blend_.Weight(blendElapsed_ / blend_.time);
    CameraState s;
    s.position = blendFrom_.position + (target.position - blendFrom_.position) * w;
    s.rotation = glm::slerp(blendFrom_.rotation, target.rotation, w);
    s.fieldOfView = math::LerpUnclamped(blendFrom_.fieldOfView, target.fieldOfView, w);
    Apply(s);
}

void CameraBrain::OnEnable() {
    // The first update after enabling cuts: whatever was done to the camera
    // while the brain was off is not blended away from.
    hasOutput_ = false;
    blending_ = false;
    live_.Reset();
    Runtime::Current().GetSystem<CameraSystem>().AddBrain(this);
}

void CameraBrain::OnDisable() {
    Runtime::Current().GetSystem<CameraSystem>().RemoveBrain(this);
}

} // namespace engine
