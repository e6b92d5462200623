/*
 * Tests how the brain chooses a virtual camera and moves the real camera to it, by a cut or by a
 * blend. The fixture puts A at x = 0 with priority 10 and B at x = 10 with priority 5, so the main
 * camera's x shows directly how far a blend from A to B has come. A test changes priorities,
 * enabled states or positions and then calls Step to let the brain react. Whether a Step falls
 * between two changes matters, because it decides between a cut and a blend.
 */
#include "engine/camera/CameraBrain.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

constexpr double kDt = 0.1;

class CameraBrainTest : public sdtest::EngineTest {
protected:
    CameraBrainTest() {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        // At 0.1 s per step this blend takes ten steps, which the timelines below count on.
        brain->defaultBlend = {CameraBlendStyle::EaseInOut, 1.0f};
        // A is created before B, and the test of equal priorities depends on that order.
        a = MakeVirtual("A", {0, 0, 0}, 10);
        b = MakeVirtual("B", {10, 0, 0}, 5);
        b->SetFieldOfView(40);
        Step(); // the first update cuts to A
    }

    VirtualCamera* MakeVirtual(const char* name, Vector3 pos, int priority) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(pos);
        auto* v = go->AddComponent<VirtualCamera>();
        v->SetPriority(priority);
        return v;
    }
    void Step() { rt.Step(kDt); }
    float x() const { return cam->transform()->position().x; }

    Camera* cam;
    CameraBrain* brain;
    VirtualCamera* a;
    VirtualCamera* b;
};

// The curve expected of an EaseInOut blend. It is flat at both ends and passes 0.5 at the middle:
// at t = 0.1 it gives 0.028, so x is 0.28 on a path of 10.
float Smooth(float t) {
    return t * t * (3 - 2 * t);
}

TEST_F(CameraBrainTest, PrioritySwitchBlendsOnAnExactTimeline) {
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_FLOAT_EQ(x(), 0);
    b->SetPriority(20);
    // (frames after the switch was seen, expected x, blending)
    struct Row {
        int frame;
        float x;
        bool blending;
    };
    const Row rows[] = {{0, 0, true},    {1, 10 * Smooth(0.1f), true},
                        {5, 5, true},    {9, 10 * Smooth(0.9f), true},
                        {10, 10, false}, {12, 10, false}};
    // Starting at -1 makes the step in which the brain first sees the new priority frame 0, where
    // the blend has begun but x is still 0. Frame 10 then completes the 1 s blend.
    int frame = -1;
    for (const Row& r : rows) {
        while (frame < r.frame) {
            Step();
            ++frame;
        }
        SCOPED_TRACE(r.frame);
        EXPECT_NEAR(x(), r.x, 1e-4f);
        EXPECT_EQ(brain->isBlending(), r.blending);
    }
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 40);
}

TEST_F(CameraBrainTest, BlendUsesGameTimeUnlessToldOtherwise) {
    b->SetPriority(20);
    Step();
    // The blend has already started, so a time scale of 0 freezes it at its first frame.
    Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(x(), 0);
    brain->ignoreTimeScale = true;
    for (int i = 0; i < 5; ++i)
        Step();
    // Five unscaled steps are half of the 1 s blend, and the curve gives 0.5 there, so x is 5. The
    // frozen steps are not made up afterwards.
    EXPECT_NEAR(x(), 5, 1e-4f);
    Time::SetTimeScale(1);
}

TEST_F(CameraBrainTest, PairOverridesPickTheMostSpecificBlend) {
    auto* c = MakeVirtual("C", {0, 10, 0}, 1);
    brain->customBlends = {{"", "B", {CameraBlendStyle::Linear, 2.0f}},
                           {"A", "B", {CameraBlendStyle::Cut, 0}},
                           {"A", "", {CameraBlendStyle::Linear, 0.5f}}};
    struct Case {
        VirtualCamera* from;
        VirtualCamera* to;
        CameraBlendStyle style;
        float time;
    };
    // A to B must get the cut from the entry that names both cameras, although that entry is
    // listed second. C to A fits no entry and falls back to the fixture's default of 1 s.
    const Case cases[] = {{a, b, CameraBlendStyle::Cut, 0},
                          {c, b, CameraBlendStyle::Linear, 2.0f},
                          {a, c, CameraBlendStyle::Linear, 0.5f},
                          {c, a, CameraBlendStyle::EaseInOut, 1.0f},
                          {nullptr, b, CameraBlendStyle::Linear, 2.0f}};
    for (const Case& k : cases) {
        const CameraBlendDefinition d = brain->BlendFor(k.from, k.to);
        EXPECT_EQ(d.style, k.style);
        EXPECT_FLOAT_EQ(d.time, k.time);
    }
    b->SetPriority(20);
    Step();
    EXPECT_FLOAT_EQ(x(), 10); // A to B cuts
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, EqualPrioritiesGoToTheMostRecentlyActivated) {
    b->SetPriority(10); // B was enabled after A
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    // Going inactive and active again renews A's place in the order, so it wins the tie at 10
    // without a priority change.
    a->gameObject()->SetActive(false);
    Step();
    a->gameObject()->SetActive(true); // now A is the latest
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    b->SetPriority(11); // a priority change beats recency
    Step();
    EXPECT_EQ(brain->activeVirtualCamera(), b);
}

TEST_F(CameraBrainTest, DisableMoveEnableOfTheLiveCameraIsACut) {
    // No step runs while A is off, so the brain never switches away from it. It must still notice
    // the interruption and jump to -20 instead of blending there.
    a->SetEnabled(false);
    a->transform()->SetPosition({-20, 0, 0});
    a->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(x(), -20);
    EXPECT_FALSE(brain->isBlending());

    // Also in the middle of a blend towards it.
    b->SetPriority(20);
    Step();
    Step();
    ASSERT_TRUE(brain->isBlending());
    // B is the target of the running blend here. Toggling it drops that blend, and the camera
    // lands on the new position at once.
    b->gameObject()->SetActive(false);
    b->transform()->SetPosition({30, 0, 0});
    b->gameObject()->SetActive(true);
    Step();
    EXPECT_FLOAT_EQ(x(), 30);
    EXPECT_FALSE(brain->isBlending());
}

TEST_F(CameraBrainTest, ReenabledOnALaterFrameBlendsAsAnyNewCamera) {
    a->SetEnabled(false);
    // This step is the difference from the cut case: the brain has moved on to B, so the return of
    // A is a real switch.
    Step(); // B takes over (blend starts)
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    a->SetEnabled(true);
    Step(); // A is back: a normal blend from wherever the camera is
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_TRUE(brain->isBlending());
}

TEST_F(CameraBrainTest, BrainDisableMoveEnableCuts) {
    b->SetPriority(20);
    Step();
    Step();
    ASSERT_TRUE(brain->isBlending());
    brain->SetEnabled(false);
    cam->transform()->SetPosition({10, 0, 0}); // placed at B by hand
    Step();
    EXPECT_FLOAT_EQ(x(), 10); // the brain left it alone
    // The blend was interrupted near its start. Resuming it would pull the camera back from 10
    // towards A, so the brain must drop it and take B's pose directly.
    brain->SetEnabled(true);
    Step();
    EXPECT_FLOAT_EQ(x(), 10);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_EQ(brain->activeVirtualCamera(), b);
}

TEST_F(CameraBrainTest, FollowAndLookAtDriveThePose) {
    auto* target = GameObject::Create("Target");
    target->transform()->SetPosition({5, 0, 5});
    a->follow = target->transform();
    // The camera goes to target plus offset, (5, 0, 5) + (0, 2, -4) = (5, 2, 1). From there the
    // target lies along (0, -2, 4), the direction checked below.
    a->followOffset = {0, 2, -4};
    a->lookAt = target->transform();
    Step();
    EXPECT_NEAR(cam->transform()->position().y, 2, 1e-4f);
    EXPECT_NEAR(cam->transform()->position().z, 1, 1e-4f);
    const Vector3 fwd = cam->transform()->forward();
    const Vector3 want = glm::normalize(Vector3(0, -2, 4));
    EXPECT_NEAR(glm::dot(fwd, want), 1, 1e-4f);
    target->transform()->SetPosition({6, 0, 5});
    Step();
    EXPECT_NEAR(x(), 6, 1e-4f);
}

TEST_F(CameraBrainTest, NoLiveCameraLeavesTheCameraWhereItIs) {
    a->SetEnabled(false);
    b->SetEnabled(false);
    cam->transform()->SetPosition({3, 3, 3});
    Step();
    EXPECT_FLOAT_EQ(x(), 3);
    EXPECT_EQ(brain->activeVirtualCamera(), nullptr);
}

TEST_F(CameraBrainTest, ActivationEventNamesBothCameras) {
    std::vector<std::pair<VirtualCamera*, VirtualCamera*>> seen;
    // Declared after seen, so it is destroyed before the vector its handler writes to.
    Subscription s(brain->cameraActivated, [&](VirtualCamera* to, VirtualCamera* from) {
        seen.push_back({to, from});
    });
    b->SetPriority(20);
    Step();
    // This step merely continues the blend and must not raise the event again.
    Step();
    b->SetPriority(0);
    Step();
    EXPECT_EQ(seen, (std::vector<std::pair<VirtualCamera*, VirtualCamera*>>{{b, a}, {a, b}}));
}

} // namespace
