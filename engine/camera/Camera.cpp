/*
 * Turns a component's transform and lens settings into matrices, and converts points between
 * world, viewport and screen space. The conversions share one camera space, with +Z ahead: screen
 * points pass through viewport space, and the perspective branches scale by the tangent of half
 * the field of view. Setters clamp some inputs so that later divisions have non-zero divisors.
 * Enabling and disabling enters and removes the camera in CameraSystem's depth-sorted list, which
 * the static lookups read.
 */
#include "engine/camera/Camera.h"

#include "engine/input/Input.h"

#include "engine/camera/CameraSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {

const std::vector<Camera*>& NoCameras() {
    static const std::vector<Camera*> none;
    return none;
}

} // namespace

// The list is sorted by ascending depth, so among several tagged cameras the one with the lowest
// depth wins.
Camera* Camera::main() {
    if (!Runtime::HasCurrent()) return nullptr;
    CameraSystem* sys = Runtime::Current().FindSystem<CameraSystem>();
    if (!sys) return nullptr;
    for (Camera* c : sys->cameras())
        if (c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

// Returns a reference to the system's live list, not a copy. Enabling, disabling or changing the
// depth of a camera while iterating it alters the list underneath the loop.
const std::vector<Camera*>& Camera::allCameras() {
    if (!Runtime::HasCurrent()) return NoCameras();
    CameraSystem* sys = Runtime::Current().FindSystem<CameraSystem>();
    return sys ? sys->cameras() : NoCameras();
}

// At least one pixel each way, because aspect() and ScreenToViewportPoint() divide by these sizes.
void Camera::SetScreenSize(int width, int height) {
    Screen::SetResolution(std::max(width, 1), std::max(height, 1));
}

int Camera::screenWidth() {
    return Screen::width();
}

int Camera::screenHeight() {
    return Screen::height();
}

// The open ends matter: at 0 the half-angle tangent is 0 and WorldToViewportPoint() would divide
// by it, and at 180 it has no finite value.
void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f);
}

void Camera::SetDepth(float v) {
    depth_ = v;
    // A disabled camera is not in the list; AddCamera() sorts it in when it is enabled.
    if (isActiveAndEnabled()) Runtime::Current().GetSystem<CameraSystem>().SortCameras();
}

// Width and height fall back separately: a target of 512 by 0 gives 512 by the screen's height.
int Camera::pixelWidth() const {
    return targetWidth_ > 0 ? targetWidth_ : Screen::width();
}

int Camera::pixelHeight() const {
    return targetHeight_ > 0 ? targetHeight_ : Screen::height();
}

void Camera::SetTargetSize(int width, int height) {
    targetWidth_ = std::max(width, 0);
    targetHeight_ = std::max(height, 0);
}

float Camera::aspect() const {
    return aspect_ > 0 ? aspect_ : static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Zero and negative values both end up as 0, which makes aspect() derive the ratio from the pixel
// size again.
void Camera::SetAspect(float a) {
    aspect_ = std::max(a, 0.0f);
}

void Camera::ResetAspect() {
    aspect_ = 0;
}

Matrix4 Camera::viewMatrix() const {
    // World (left-handed, +Z forward) to OpenGL eye space (right-handed, -Z forward).
    const Transform* t = transform();
    // Built from position and rotation only, so the transform's scale never reaches the view.
    const Matrix4 pose = glm::translate(Matrix4(1), t->position()) * glm::mat4_cast(t->rotation());
    // Read right to left: the inverse pose goes to camera space, then Z flips. With an unrotated
    // camera at z = -10, the world origin becomes z = 10 ahead, then -10 in eye space.
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::projectionMatrix() const {
    if (orthographic_) {
        const float h = orthoSize_, w = orthoSize_ * aspect();
        return glm::ortho(-w, w, -h, h, near_, far_);
    }
    return glm::perspective(fieldOfView_ * math::Deg2Rad, aspect(), near_, far_);
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Transform* t = transform();
    const Quaternion rot = t->rotation();
    // Maps 0..1 to -1..1, so 0.5 is the centre of the view.
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Ray ray;
    if (orthographic_) {
        // Orthographic rays are parallel: the point shifts the origin, while the direction stays
        // the camera's forward.
        const Vector3 local(nx * orthoSize_ * aspect(), ny * orthoSize_, near_);
        ray.origin = t->position() + rot * local;
        ray.direction = glm::normalize(rot * Vector3(0, 0, 1));
    } else {
        const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::Deg2Rad);
        const Vector3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f); // at depth 1
        // Since local has z = 1, scaling by near_ puts the origin on the near plane. With a 60
        // degree field of view and near 0.3, the top centre starts about 0.173 up and 0.3 ahead.
        ray.origin = t->position() + rot * (local * near_);
        ray.direction = glm::normalize(rot * local);
    }
    return ray;
}

Ray Camera::ScreenPointToRay(const Vector3& s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    const Vector3 p = glm::inverse(t->rotation()) * (world - t->position()); // camera space, +Z ahead
    float nx, ny;
    if (orthographic_) {
        nx = p.x / (orthoSize_ * aspect());
        ny = p.y / orthoSize_;
    } else {
        const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::Deg2Rad);
        // Points behind the camera mirror through it, as a projection does.
        const float z = p.z != 0 ? p.z : 1e-6f;
        // With a 90 degree lens and aspect 1, a point 1 right and 2 ahead gives nx = 0.5, viewport
        // x = 0.75. The substitute z only avoids dividing by zero; the returned z is the unaltered
        // p.z.
        nx = p.x / (z * tanHalf * aspect());
        ny = p.y / (z * tanHalf);
    }
    return {(nx + 1) * 0.5f, (ny + 1) * 0.5f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

// Inverse of WorldToViewportPoint() for points ahead of the camera. In perspective the offset
// grows with v.z, so v.z = 0 yields the camera's own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    const float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 local;
    if (orthographic_) {
        local = Vector3(nx * orthoSize_ * aspect(), ny * orthoSize_, v.z);
    } else {
        const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::Deg2Rad);
        local = Vector3(nx * tanHalf * aspect() * v.z, ny * tanHalf * v.z, v.z);
    }
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    return {s.x / static_cast<float>(pixelWidth()), s.y / static_cast<float>(pixelHeight()), s.z};
}

void Camera::OnEnable() {
    Runtime::Current().GetSystem<CameraSystem>().AddCamera(this);
}

void Camera::OnDisable() {
    Runtime::Current().GetSystem<CameraSystem>().RemoveCamera(this);
}

} // namespace engine
