#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <vector>

namespace engine {

// A view into the world. World space is left-handed (+X right, +Y up, +Z
// forward); the camera looks along its transform's +Z. Screen points are
// pixels with the origin at the bottom-left; viewport points run 0..1.
//
// viewMatrix() maps world to an OpenGL eye space (right-handed, looking down
// -Z): the inverse of the camera's rigid pose followed by a flip of Z.
// projectionMatrix() is the usual OpenGL one (clip z in -w..w), so the
// renderer uses both as they are.
class Camera : public Component {
public:
    static Camera* main();                           // the first enabled camera tagged "MainCamera"
    static const std::vector<Camera*>& allCameras(); // enabled cameras, by depth

    // Size of the screen every camera renders to, in pixels: the engine's Screen.
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();

    float fieldOfView() const { return fieldOfView_; } // vertical, degrees
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float v) { near_ = v; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float v) { far_ = v; }
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    float orthographicSize() const { return orthoSize_; } // half the view height
    void SetOrthographicSize(float v) { orthoSize_ = v; }
    float depth() const { return depth_; }
    void SetDepth(float v);
    const Color& backgroundColor() const { return background_; }
    void SetBackgroundColor(const Color& c) { background_ = c; }

    // Pixel size of what the camera renders: a set target size, else the screen.
    int pixelWidth() const;
    int pixelHeight() const;
    void SetTargetSize(int width, int height); // 0, 0 goes back to the screen
    // Width / height, from the pixel size unless set explicitly.
    float aspect() const;
    void SetAspect(float aspect);
    void ResetAspect();

    Matrix4 viewMatrix() const;       // worldToCameraMatrix, OpenGL eye space
    Matrix4 projectionMatrix() const; // OpenGL clip space

    // The ray starts on the near plane. Screen z is ignored.
    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    Ray ScreenPointToRay(const Vector2& screenPoint) const {
        return ScreenPointToRay(Vector3(screenPoint, 0));
    }
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;
    // x, y in pixels; z is the distance in front of the camera (world units).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    Vector3 ViewportToScreenPoint(const Vector3& v) const;
    Vector3 ScreenToViewportPoint(const Vector3& s) const;

    bool wantsUpdate() const override { return false; }
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    bool orthographic_ = false;
    float orthoSize_ = 5.0f;
    float depth_ = 0.0f;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    float aspect_ = 0.0f; // 0: from the pixel size
};

} // namespace engine
