/*
 * Checks how the camera maps between world points, screen pixels, viewport coordinates and rays,
 * in perspective and orthographic projection. The fixture sets an 800 x 600 screen and a 60 degree
 * camera at (0, 1, -10) that looks along +Z until a test turns it, so results can be worked out by
 * hand. Other tests compare the mapping with the matrices and check how the aspect and the main
 * camera are chosen. The screen size is static, so the fixture sets it again when it is torn down.
 */
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

using engine::Camera;
using engine::Vector3;

constexpr float kEps = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public sdtest::EngineTest {
protected:
    CameraTest() {
        Camera::SetScreenSize(800, 600);
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 1, -10});
        cam = go->AddComponent<Camera>();
        cam->SetFieldOfView(60);
    }
    ~CameraTest() override { Camera::SetScreenSize(1080, 1920); }
    Camera* cam;
};

TEST_F(CameraTest, ScreenRaysThroughCentreAndCorners) {
    // The field of view is vertical, so half of it is 30 degrees. At distance 1 the view reaches t
    // = 0.577 up and t * a = 0.770 sideways. Pixel (0, 0) is the lower left corner, and (600, 300)
    // is halfway from the centre to the right edge.
    const float t = std::tan(30.0f * engine::math::Deg2Rad);
    const float a = 800.0f / 600.0f;
    struct Case {
        engine::Vector2 pixel;
        Vector3 direction; // before normalizing, camera looking +Z from (0,1,-10)
    };
    const Case cases[] = {
        {{400, 300}, {0, 0, 1}},    {{0, 0}, {-t * a, -t, 1}},   {{800, 0}, {t * a, -t, 1}},
        {{0, 600}, {-t * a, t, 1}}, {{800, 600}, {t * a, t, 1}}, {{600, 300}, {t * a * 0.5f, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixel.x << "," << c.pixel.y);
        const engine::Ray ray = cam->ScreenPointToRay(c.pixel);
        // The table's directions have z = 1, so scaling one by the near distance lands exactly on
        // the near plane. That is why the origin check below uses the direction without
        // normalizing it.
        ExpectNear(ray.direction, glm::normalize(c.direction));
        // The ray starts on the near plane.
        ExpectNear(ray.origin, Vector3(0, 1, -10) + c.direction * cam->nearClipPlane());
    }
}

TEST_F(CameraTest, RaysFollowTheCameraRotation) {
    cam->transform()->SetEulerAngles({0, 90, 0}); // now looking along +X
    ExpectNear(cam->ScreenPointToRay(engine::Vector2(400, 300)).direction, {1, 0, 0});
    // Screen right is the camera's right, which is world -Z after a quarter turn.
    const Vector3 rightEdge = cam->ScreenPointToRay(engine::Vector2(800, 300)).direction;
    EXPECT_LT(rightEdge.z, -0.1f);
    EXPECT_NEAR(rightEdge.y, 0, kEps);

    cam->transform()->SetEulerAngles({90, 0, 0}); // looking straight down
    // A pitch of +90 turns the view downwards, and viewport (0.5, 0.5) is the centre at whatever
    // screen size.
    ExpectNear(cam->ViewportPointToRay({0.5f, 0.5f, 0}).direction, {0, -1, 0});
}

TEST_F(CameraTest, WorldToScreenPointRoundTrips) {
    // Turning about three axes at once keeps a wrong sign or rotation order from going unnoticed.
    cam->transform()->SetEulerAngles({20, -35, 5});
    const Vector3 points[] = {{0, 0, 0}, {3, -2, 5}, {-7, 4, 20}, {0.5f, 1, -8}};
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        for (const Vector3& p : points) {
            SCOPED_TRACE(testing::Message()
                         << "ortho " << ortho << " point " << p.x << "," << p.y << "," << p.z);
            const Vector3 screen = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f);
            // z is the distance in front of the camera.
            EXPECT_NEAR(screen.z, glm::dot(p - cam->transform()->position(), cam->transform()->forward()),
                        1e-3f);
            // The screen point's ray passes through the point.
            const engine::Ray ray = cam->ScreenPointToRay(screen);
            // Measured from the ray's origin, not the camera's position, because orthographic rays
            // run parallel and start at different points.
            const Vector3 toP = p - ray.origin;
            ExpectNear(glm::normalize(toP), ray.direction, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenCentreMapsToTheLookedAtPoint) {
    // The point lies straight ahead of the camera at (0, 1, -10), so it falls on the centre pixel
    // with a depth of 10.
    const Vector3 s = cam->WorldToScreenPoint({0, 1, 0});
    ExpectNear(s, {400, 300, 10});
}

TEST_F(CameraTest, MatricesMatchTheScreenMappingForOpenGL) {
    cam->transform()->SetEulerAngles({10, 30, 0});
    cam->transform()->SetPosition({2, 3, -4});
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        const engine::Matrix4 m = cam->projectionMatrix() * cam->viewMatrix();
        for (const Vector3& p : {Vector3(2, 3, 6), Vector3(4, 1, 10), Vector3(-3, 5, 30)}) {
            const engine::Vector4 clip = m * engine::Vector4(p, 1);
            // Dividing by w gives coordinates from -1 to 1, while the viewport runs from 0 to 1.
            // Hence v * 2 - 1 below, where a viewport value of 0.5 becomes 0.
            const Vector3 ndc = Vector3(clip) / clip.w;
            const Vector3 v = cam->WorldToViewportPoint(p);
            EXPECT_NEAR(ndc.x, v.x * 2 - 1, 1e-3f);
            EXPECT_NEAR(ndc.y, v.y * 2 - 1, 1e-3f);
        }
        // Near plane maps to -1 and far plane to +1, as OpenGL expects.
        const Vector3 eye = cam->transform()->position(), fwd = cam->transform()->forward();
        const engine::Vector4 n = m * engine::Vector4(eye + fwd * cam->nearClipPlane(), 1);
        const engine::Vector4 f = m * engine::Vector4(eye + fwd * cam->farClipPlane(), 1);
        EXPECT_NEAR(n.z / n.w, -1, 1e-3f);
        EXPECT_NEAR(f.z / f.w, 1, 1e-3f);
    }
}

TEST_F(CameraTest, AspectComesFromTheScreenOrATargetOrIsSet) {
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    // A target size replaces the screen for pixels as well as for the aspect, so the centre moves
    // from x = 400 to 256.
    cam->SetTargetSize(512, 512);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    EXPECT_FLOAT_EQ(cam->WorldToScreenPoint({0, 1, 0}).x, 256.0f);
    // A set aspect overrides the one from the target until ResetAspect. The size of 0 x 0 then
    // removes the target, and the screen's 4:3 returns.
    cam->SetAspect(2.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    cam->ResetAspect();
    cam->SetTargetSize(0, 0);
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
}

TEST_F(CameraTest, MainIsTheEnabledTaggedCamera) {
    auto* other = engine::GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    cam->SetEnabled(false);
    // The other camera is enabled but not tagged yet, and main gives null instead of falling back
    // to it.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    engine::Destroy(other->gameObject());
    // A frame has to run before the destroyed camera is expected to be gone.
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // The list is empty although cam still exists, because a disabled camera is not in it.
    EXPECT_TRUE(Camera::allCameras().empty());
}

} // namespace
