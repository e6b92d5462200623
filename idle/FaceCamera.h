#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
class Camera;
class Material;
class Renderer;
class Transform;
} // namespace engine

// A label or icon that always lies parallel to the screen: it looks along
// the camera's forward with the camera's up.
class FaceCamera : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera; // the main camera when not set

    void Start() override;
    void LateUpdate() override;

private:
    engine::Transform* CameraTransform();
};

// Fades the avatar out as the camera comes close: invisible at minDistance,
// opaque from maxDistance on, linear in between. One per renderer of the
// avatar; the distance is the component's own object's.
class PlayerTransparency : public engine::Component {
public:
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<engine::Renderer> playerRenderer;
    float minDistance = 1.5f;
    float maxDistance = 4;

    static float AlphaAt(float distance, float minDistance, float maxDistance);

    void Start() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Material> playerMaterial;
    float baseAlpha_ = 1;
};
