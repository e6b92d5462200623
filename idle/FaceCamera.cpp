/*
 * Turns labels to match the camera and fades an avatar by its distance from the camera. Both work
 * in LateUpdate, so they use the camera's position after the frame's ordinary updates. FaceCamera
 * finds its camera by tag if none is set, while PlayerTransparency does nothing without an
 * assigned cameraTransform and a material made in Start.
 */
#include "idle/FaceCamera.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace {
engine::Camera* MainCamera() {
    for (engine::Camera* c : engine::Runtime::Current().FindObjectsOfType<engine::Camera>())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}
} // namespace

void FaceCamera::Start() {
    if (!mainCamera) mainCamera = MainCamera();
}

// The search is repeated while no camera is known, so one that appears after Start is still picked
// up.
engine::Transform* FaceCamera::CameraTransform() {
    if (!mainCamera) mainCamera = MainCamera();
    return mainCamera ? mainCamera->transform() : nullptr;
}

void FaceCamera::LateUpdate() {
    engine::Transform* cam = CameraTransform();
    if (!cam) return;
    const engine::Vector3 up = cam->rotation() * engine::math::Up();
    transform()->SetRotation(engine::math::LookRotation(cam->forward(), up));
}

// With the limits 1.5 and 4, a distance of 2.75 gives 1.25 / 2.5 = 0.5. Equal limits return 0 and
// avoid a division by zero.
float PlayerTransparency::AlphaAt(float d, float minD, float maxD) {
    if (maxD == minD) return 0;
    return std::clamp((d - minD) / (maxD - minD), 0.0f, 1.0f);
}

void PlayerTransparency::Start() {
    if (!playerRenderer || !playerRenderer->sharedMaterial()) return;
    // Its own copy, so fading this avatar fades no other object.
    playerMaterial = std::make_shared<engine::Material>(*playerRenderer->sharedMaterial());
    playerMaterial->SetFloat("_Mode", 3); // alpha blending: the renderer blends whatever is below 1
    playerRenderer->SetSharedMaterial(playerMaterial);
    baseAlpha_ = playerMaterial->color().a;
}

void PlayerTransparency::LateUpdate() {
    if (!playerMaterial || !cameraTransform) return;
    const float d = glm::length(cameraTransform->position() - transform()->position());
    engine::Color c = playerMaterial->color();
    // A part that was see-through already (glasses, a veil) keeps its share.
    c.a = baseAlpha_ * AlphaAt(d, minDistance, maxDistance);
    // Beyond either limit the clamped alpha stays the same, so the material is left untouched.
    if (c.a == playerMaterial->color().a) return;
    playerMaterial->SetColor(c);
}
