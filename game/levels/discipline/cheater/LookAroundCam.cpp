/*
 * Turns pointer drags into a smoothed, limited view rotation and then casts a ray through the
 * reticle to see whether it rests on the level's current cheater. While it does, the level's catch
 * bar is fed and the view narrows. When there is nothing to test, the view widens again, the bar
 * is emptied and the cheater carries on. LoseTarget reacts only to the change from held to lost,
 * so it can be called on each frame without a target.
 */
#include "game/levels/discipline/cheater/LookAroundCam.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/settings/Settings.h"
#include "services/AdsManager.h"

#include <algorithm>

namespace {

engine::Camera* MainCamera() {
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->mainCam)
        if (auto* c = gm->mainCam->GetComponent<engine::Camera>()) return c;
    return engine::Camera::main();
}

} // namespace

void LookAroundCam::Update() {
    const float dt = engine::Time::deltaTime();
    const engine::Vector3 p = engine::Input::mousePosition();
    const engine::Vector2 pointer(p.x, p.y);
    if (engine::Input::GetMouseButtonDown(0)) {
        isDragging = true;
        // Restarting from the press point makes the first delta zero, so a finger landing far from
        // the last touch does not swing the view.
        lastMousePosition = pointer;
    } else if (engine::Input::GetMouseButtonUp(0)) {
        isDragging = false;
    }
    if (isDragging && AdsManager::interactable) {
        const engine::Vector2 d = pointer - lastMousePosition;
        // The limits apply to the target itself, so a drag past the edge is not stored up and
        // dragging back answers at once. With a sensitivity of 0.1, a 100 pixel drag turns the
        // view by 10 degrees.
        targetVerticalAngle =
            std::clamp(targetVerticalAngle - d.y * sensitivity, minVerticalAngle, maxVerticalAngle);
        targetHorizontalAngle =
            std::clamp(targetHorizontalAngle + d.x * sensitivity, minHorizontalAngle, maxHorizontalAngle);
    }
    lastMousePosition = pointer;

    // SmoothDamp keeps its speed in rotationVelocity from frame to frame: x belongs to the
    // horizontal angle and y to the vertical one. Resetting or swapping them would make the turn
    // jerk.
    currentHorizontalAngle = engine::math::SmoothDamp(currentHorizontalAngle, targetHorizontalAngle,
                                                      rotationVelocity.x, rotationSmoothTime, dt);
    currentVerticalAngle = engine::math::SmoothDamp(currentVerticalAngle, targetVerticalAngle,
                                                    rotationVelocity.y, rotationSmoothTime, dt);
    transform()->SetLocalEulerAngles({currentVerticalAngle, currentHorizontalAngle, 0});

    engine::RaycastHit hit;
    engine::Camera* camera = MainCamera();
    const bool hitSomething =
        camera && reticle &&
        engine::Physics::Raycast(camera->ScreenPointToRay(reticle->screenRect().center()), hit,
                                 engine::Physics::kInfinity, detectionLayer) &&
        hit.collider;
    CheaterStudent* cheater = level ? level->currentCheater.get() : nullptr;
    if (hitSomething && cheater && AdsManager::interactable) {
        const bool onCheater = hit.collider->gameObject()->GetComponentInParent<CheaterStudent>() == cheater;
        if (cheater->isCheating && onCheater && canDetect) {
            onTarget_ = true;
            cheater->GettingCaught();
            level->FillCatchFiller();
            if (cam)
                cam->SetFieldOfView(
                    engine::math::Lerp(cam->fieldOfView(), maxFov, std::clamp(dt * zoomSpeed, 0.0f, 1.0f)));
            // The loop honours the effects switch, as every sound does.
            if (aimLoopAudioSource && Settings::isSfx()) {
                // Resume a paused loop where it stopped; start a stopped one.
                if (aimLoopAudioSource->isPaused())
                    aimLoopAudioSource->UnPause();
                else if (!aimLoopAudioSource->isPlaying())
                    aimLoopAudioSource->Play();
            }
        }
        return;
    }
    LoseTarget();
    if (cam)
        cam->SetFieldOfView(
            engine::math::Lerp(cam->fieldOfView(), normalFov, std::clamp(dt * kZoomOutSpeed, 0.0f, 1.0f)));
    if (level && level->currentCheater) {
        level->EmptyCatchFiller();
        level->currentCheater->ContinueCheeting();
    }
}

void LookAroundCam::LoseTarget() {
    // The lock follows the aim, not the sound: with effects off the loop never plays.
    const bool wasOnTarget = onTarget_;
    // Cleared before the early return, so the pause and the lock below run once per loss.
    // Otherwise each frame without a target would start another lock.
    onTarget_ = false;
    if (!wasOnTarget) return;
    if (aimLoopAudioSource) aimLoopAudioSource->Pause(); // does nothing unless it plays
    canDetect = false;
    engine::Ref<LookAroundCam> self(this);
    // The component may be gone when the delay ends, hence the checked reference.
    engine::Tweens::DelayedCall(kLockSeconds, [self] {
        if (self) self->canDetect = true;
    }).SetTarget(this);
}
