/*
 * Lets drags turn a tool within limits and casts a ray through the reticle to find what it points
 * at. BeginAim has to run before TrackDrag or Turn, since it reads the present rotation and
 * derives the limits they work within. Vibrate paces the haptics across repeated calls, with its
 * interval and length adjustable from text.
 */
#include "game/levels/discipline/tools/AimingTool.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameManager.h"
#include "game/settings/HapticFeedbackManager.h"

#include <charconv>

void AimingTool::TimeOFfset(const std::string& text) {
    float value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Taken only when the whole text is a number: "0.5" is accepted, while "0.5s" or an empty text
    // keeps the old value.
    if (ec == std::errc() && end == text.data() + text.size()) timeOffset = value;
}

void AimingTool::VibTime(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc() && end == text.data() + text.size()) vibrationTime = value;
}

void AimingTool::Vibrate() {
    // Adds up frame time, so it must be called once a frame while the tool buzzes; a timeOffset of
    // 0.2 gives a pulse about every 0.2 s.
    time += engine::Time::deltaTime();
    if (time < timeOffset) return;
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->VibrateForTime(vibrationTime);
    time = 0;
}

void AimingTool::BeginAim() {
    const engine::Vector3 e = transform()->localEulerAngles();
    initialRotation = e;
    currentVerticalAngle = engine::math::WrapAngle(e.x);
    currentHorizontalAngle = engine::math::WrapAngle(e.y);
    // Always from the configured limits, so turning the rig between two
    // enablings never compounds the shift.
    _minVerticalAngle = minVerticalAngle + currentVerticalAngle;
    // The limits are relative to the starting pose: with configured limits of -30 and 30 and a
    // starting angle of 10, the tool may turn from -20 to 40.
    _maxVerticalAngle = maxVerticalAngle + currentVerticalAngle;
    _minHorizontalAngle = minHorizontalAngle + currentHorizontalAngle;
    _maxHorizontalAngle = maxHorizontalAngle + currentHorizontalAngle;
    // A button already held when aiming begins doesn't turn the tool; it takes a new press, which
    // also refreshes lastMousePosition.
    isDragging = false;
}

void AimingTool::Turn(engine::Vector2 delta) {
    // Pitch subtracts the drag because a positive x angle tips the view down, so dragging up aims
    // up.
    currentVerticalAngle =
        std::clamp(currentVerticalAngle - delta.y * sensitivity, _minVerticalAngle, _maxVerticalAngle);
    currentHorizontalAngle =
        std::clamp(currentHorizontalAngle + delta.x * sensitivity, _minHorizontalAngle, _maxHorizontalAngle);
    transform()->SetLocalEulerAngles({currentVerticalAngle, currentHorizontalAngle, 0});
}

void AimingTool::TrackDrag() {
    const engine::Vector3 p = engine::Input::mousePosition();
    const engine::Vector2 pointer(p.x, p.y);
    if (engine::Input::GetMouseButtonDown(0)) {
        isDragging = true;
        lastMousePosition = pointer;
    }
    if (isDragging && engine::Input::GetMouseButton(0)) {
        Turn(pointer - lastMousePosition);
        lastMousePosition = pointer;
    }
}

bool AimingTool::CastAim(const engine::Camera* camera, engine::RaycastHit& hit) const {
    if (!camera || !reticle) return false;
    // The ray goes through the reticle's centre, wherever it sits on the screen. Read hit only
    // when this returns true.
    const engine::Vector2 aim = reticle->screenRect().center();
    return engine::Physics::Raycast(camera->ScreenPointToRay(aim), hit, engine::Physics::kInfinity,
                                    detectionLayer) &&
           hit.collider;
}

engine::Camera* AimingTool::AimCamera() {
    // The manager's camera comes first; the engine's main camera serves when the manager, its
    // mainCam or the Camera component is missing.
    if (GameManager* gm = GameManager::Instance.get(); gm && gm->mainCam)
        if (auto* cam = gm->mainCam->GetComponent<engine::Camera>()) return cam;
    return engine::Camera::main();
}
