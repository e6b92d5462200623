/*
 * Checks how rigid bodies, colliders and transforms act on each other over time, and how
 * CharacterBody walks on top of them. Tests build a few objects in code, let time run with
 * Advance, or with rt.Step(0.02) where a single physics step matters, and compare positions and
 * velocities with values worked out by hand. Data flows both ways: simulation moves transforms,
 * and a transform set by code moves its body. Tests that loop over cases destroy their objects at
 * the end of each pass, because leftovers would collide with the next case.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/CharacterBody.h"

using namespace engine;
using sdtest::MakeBox;

namespace {

class BodyTest : public sdtest::EngineTest {};

TEST_F(BodyTest, PencilDroppedOnTableComesToRest) {
    MakeBox("table", {0, 0.5f, 0}, {2, 1, 1}); // top at y = 1
    // Lying flat, and tilted so it lands on one end and topples.
    for (float tilt : {0.0f, 30.0f}) {
        SCOPED_TRACE(tilt);
        GameObject* pencil = GameObject::Create("pencil");
        pencil->transform()->SetPosition({0.2f, 2.0f, 0}); // lifted 1 unit above the top
        pencil->transform()->SetEulerAngles({0, 0, tilt});
        pencil->AddComponent<BoxCollider>()->SetSize({0.16f, 0.02f, 0.02f});
        auto* rb = pencil->AddComponent<Rigidbody>();
        rb->SetMass(0.01f);
        // After 0.25 s of free fall the pencil has dropped about 0.31, from 2.0 to 1.69, and has
        // not reached the table yet.
        Advance(0.25);
        EXPECT_LT(pencil->transform()->position().y, 1.8f); // falling
        Advance(3.0);
        // The table top is at 1 and half the pencil's thickness is 0.01. This holds for the tilted
        // start too, but only once it has toppled flat.
        EXPECT_NEAR(pencil->transform()->position().y, 1.01f, 0.01f);
        EXPECT_LT(glm::length(rb->velocity()), 0.05f);
        // Toppling may shift the pencil sideways, so x gets a wider tolerance than the height.
        EXPECT_NEAR(pencil->transform()->position().x, 0.2f, 0.15f);
        RaycastHit hit; // the table sees it lying on top
        // The ray starts 1 above the pencil and points down, so it meets the pencil before the
        // table below it.
        ASSERT_TRUE(Physics::Raycast(
            Ray{pencil->transform()->position() + Vector3(0, 1, 0), Vector3(0, -1, 0)}, hit));
        EXPECT_EQ(hit.collider->gameObject(), pencil);
        rt.DestroyImmediate(pencil);
    }
}

TEST_F(BodyTest, NoSimulationAtTimeScaleZero) {
    GameObject* ball = GameObject::Create("ball");
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    Time::SetTimeScale(0);
    Advance(1.0);
    // Exact equality, since not even one step may have run while time stood still.
    EXPECT_EQ(ball->transform()->position().y, 0.0f);
    Time::SetTimeScale(1);
    // The exact fall is 1.226. Updating velocity before position over 25 steps gives 9.81 x 0.0004
    // x 325 = 1.275, about 0.05 further, which the tolerance of 0.06 covers.
    Advance(0.5);
    // Free fall for 0.5 s of 0.02 s steps (semi-implicit Euler).
    EXPECT_NEAR(ball->transform()->position().y, -0.5f * 9.81f * 0.25f, 0.06f);
}

TEST_F(BodyTest, GravityOffAndConstraints) {
    struct Case {
        const char* name;
        bool gravity;
        RigidbodyConstraints constraints;
        Vector3 push;
        Vector3 expectedVelocity;
    };
    // A frozen axis takes up neither gravity nor a push. In the last case the push of (1, 0, 1) is
    // lost entirely, and only the fall of 9.81 x 0.5 = 4.9 is left.
    const Case cases[] = {
        {"floats without gravity", false, RigidbodyConstraints::None, {0, 0, 0}, {0, 0, 0}},
        {"freeze y keeps height", true, RigidbodyConstraints::FreezePositionY, {1, 0, 0}, {1, 0, 0}},
        {"freeze x and z",
         true,
         RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
         {1, 0, 1},
         {0, -9.81f * 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = GameObject::Create(c.name);
        go->transform()->SetPosition({0, 10, 0});
        go->AddComponent<SphereCollider>();
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(c.gravity);
        rb->SetConstraints(c.constraints);
        // VelocityChange ignores mass, so the push is directly the speed expected afterwards.
        rb->AddForce(c.push, ForceMode::VelocityChange);
        Advance(0.5);
        const Vector3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expectedVelocity.x, 0.05f);
        EXPECT_NEAR(v.y, c.expectedVelocity.y, 0.15f);
        EXPECT_NEAR(v.z, c.expectedVelocity.z, 0.05f);
        rt.DestroyImmediate(go);
    }
}

TEST_F(BodyTest, FrozenRotationStaysUpright) {
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* go = GameObject::Create("box");
    go->transform()->SetPosition({0, 1, 0});
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    rb->AddTorque({5, 5, 5}, ForceMode::Impulse);
    rb->AddForce({0, 0, 2}, ForceMode::VelocityChange);
    Advance(1.0);
    const Quaternion q = go->transform()->rotation();
    // The identity rotation has w = 1. The absolute value is taken because a quaternion and its
    // negative describe the same rotation.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicMovePositionSweepsAndPushes) {
    GameObject* paddle = GameObject::Create("paddle");
    paddle->AddComponent<BoxCollider>();
    auto* rb = paddle->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* ball = GameObject::Create("ball");
    // With radius 0.5 the ball's near side is at x = 1.1. The paddle's centre travels to 1.0, so
    // its front must run into the ball.
    ball->transform()->SetPosition({1.6f, 0, 0});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);

    Frames(1);
    EXPECT_EQ(paddle->transform()->position(), Vector3(0));
    // The kinematic body keeps its pose until moved; each MovePosition lands at the next step.
    for (int i = 1; i <= 10; ++i) {
        // Moving 0.1 per step of 0.02 s amounts to a speed of 5. The sweep carries this speed into
        // the contact, so the ball is left with a velocity of its own and not just a new place.
        rb->MovePosition({0.1f * i, 0, 0});
        rt.Step(0.02);
        EXPECT_NEAR(paddle->transform()->position().x, 0.1f * i, 1e-5f);
    }
    EXPECT_FALSE(rb->useGravity() && paddle->transform()->position().y != 0);
    EXPECT_GT(ball->transform()->position().x, 1.6f); // pushed along
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 0.5f);
}

// A kinematic body left still sleeps like a resting one (its steps cost
// nothing); a move by MovePosition or by its transform wakes it, and it pushes again.
TEST_F(BodyTest, AStillKinematicBodySleepsAndWakesWhenMoved) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*move)(Rigidbody& paddle, float x);
    };
    const Case cases[] = {
        {"MovePosition",
         [](Rigidbody& rb, float x) {
             rb.MovePosition({x, 0, 0});
         }},
        {"transform",
         [](Rigidbody& rb, float x) {
             rb.transform()->SetPosition({x, 0, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* paddle = GameObject::Create("paddle");
        paddle->AddComponent<BoxCollider>();
        auto* rb = paddle->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        GameObject* ball = GameObject::Create("ball");
        ball->transform()->SetPosition({1.6f, 0, 0});
        ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
        auto* ballBody = ball->AddComponent<Rigidbody>();
        ballBody->SetUseGravity(false);
        // The paddle must be left alone long enough to fall asleep, or the loop below would not
        // test waking.
        Advance(3.0);
        ASSERT_TRUE(rb->IsSleeping());
        for (int i = 1; i <= 10; ++i) {
            c.move(*rb, 0.1f * i);
            rt.Step(0.02);
            // Asked after each step, since every move has to keep the body awake, not only the
            // first one.
            EXPECT_FALSE(rb->IsSleeping());
            EXPECT_NEAR(paddle->transform()->position().x, 0.1f * i, 1e-5f);
        }
        EXPECT_GT(ball->transform()->position().x, 1.6f); // pushed along
        rt.DestroyImmediate(ball);
        rt.DestroyImmediate(paddle);
    }
}

TEST_F(BodyTest, MovingATransformTeleportsItsBody) {
    GameObject* go = GameObject::Create("crate");
    go->AddComponent<BoxCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetVelocity({1, 0, 0});
    rt.Step(0.02);
    go->transform()->SetPosition({5, 5, 5});
    rt.Step(0.02);
    // The body continues from the new place with its old velocity: 5 + 1 x 0.02 = 5.02. The jump
    // itself must not be turned into speed, which the velocity check below confirms.
    EXPECT_NEAR(go->transform()->position().x, 5.02f, 1e-3f);
    EXPECT_NEAR(go->transform()->position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

// Resting bodies sleep (cheap steps), and wake when what holds them up moves or goes.
TEST_F(BodyTest, SleepingBookFallsWhenTheTableGoes) {
    struct Case {
        const char* name;
        void (*takeAway)(BoxCollider& table);
    };
    // Three ways to lose support: it moves away, its collider stops counting, or its whole object
    // goes inactive. None of them touches the book, which must still wake.
    const Case cases[] = {
        {"table lowered",
         [](BoxCollider& t) {
             t.transform()->SetPosition({0, -0.5f, 0});
         }},
        {"collider disabled", [](BoxCollider& t) { t.SetEnabled(false); }},
        {"table deactivated", [](BoxCollider& t) { t.gameObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider* table = MakeBox("table", {0, 0.5f, 0}, {2, 1, 1}); // top at y = 1
        // The book is 0.2 high around y = 1.1, so its underside starts exactly on the table top
        // and it has no drop to recover from.
        BoxCollider* book = MakeBox("book", {0, 1.1f, 0}, {0.3f, 0.2f, 0.4f});
        auto* rb = book->gameObject()->AddComponent<Rigidbody>();
        Advance(4.0);
        ASSERT_TRUE(rb->IsSleeping());
        const float restingY = book->transform()->position().y;
        EXPECT_NEAR(restingY, 1.1f, 0.01f);
        c.takeAway(*table);
        // Free fall for 0.2 s covers about 0.2, well over the 0.1 asked for below.
        Advance(0.2);
        EXPECT_FALSE(rb->IsSleeping());
        EXPECT_LT(book->transform()->position().y, restingY - 0.1f);
        rt.DestroyImmediate(book->gameObject());
        rt.DestroyImmediate(table->gameObject());
    }
}

TEST_F(BodyTest, IgnoredLayersFallThroughEachOther) {
    LayerMask::SetLayerName(8, "Ghost");
    MakeBox("floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ghost = GameObject::Create("ghost");
    ghost->SetLayer(8);
    ghost->transform()->SetPosition({0, 1, 0});
    ghost->AddComponent<BoxCollider>();
    ghost->AddComponent<Rigidbody>();
    Physics::IgnoreLayerCollision(0, 8);
    // Set as (0, 8) and asked as (8, 0): the order of the two layers does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 0));
    Advance(1.0);
    // The floor's underside is at y = -1, so a lower position means that the box has gone right
    // through.
    EXPECT_LT(ghost->transform()->position().y, -1.0f);
}

// A collider without a body of its own belongs to the body on its parent, so hits on the wheel
// report the cart's Rigidbody.
TEST_F(BodyTest, ColliderBelowABodyMovesWithIt) {
    GameObject* cart = GameObject::Create("cart");
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    GameObject* wheel = GameObject::Create("wheel", cart->transform());
    wheel->transform()->SetLocalPosition({0, 0, 2});
    auto* box = wheel->AddComponent<BoxCollider>();
    EXPECT_EQ(box->attachedRigidbody(), rb);
    rb->SetVelocity({0, 1, 0});
    // At speed 1 for one second the cart rises to y = 1 and carries the wheel to (0, 1, 2), into
    // the path of the ray along z at that height.
    Advance(1.0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0, 1, -5), Vector3(0, 0, 1)}, hit));
    EXPECT_EQ(hit.collider.get(), box);
    EXPECT_EQ(hit.rigidbody(), rb);
    // Without the body it is static again and stays where it is.
    rb->SetEnabled(false);
    // Disabling the body detaches the collider but does not remove it, so the same ray must still
    // hit at the height reached.
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    ASSERT_TRUE(Physics::Raycast(Ray{Vector3(0, 1, -5), Vector3(0, 0, 1)}, hit));
}

// ---------------------------------------------------------------- character

class CharacterTest : public sdtest::EngineTest {
protected:
    // The capsule is 1.8 high with its centre at 0.9, which puts the object's position at the
    // character's feet. On a floor at y = 0 a standing character therefore has y = 0.
    CharacterBody* MakeTeacher(const Vector3& pos) {
        GameObject* go = GameObject::Create("teacher");
        go->transform()->SetPosition(pos);
        auto* cap = go->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(1.8f);
        cap->SetCenter({0, 0.9f, 0});
        return go->AddComponent<CharacterBody>();
    }
};

TEST_F(CharacterTest, WalksIntoAWallAndStops) {
    MakeBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    MakeBox("wall", {0, 1.5f, 5.1f}, {10, 3, 0.2f}); // face at z = 5
    CharacterBody* teacher = MakeTeacher({0, 0, 0});
    ASSERT_NE(teacher->body(), nullptr);
    Advance(0.5);
    EXPECT_TRUE(teacher->isGrounded());
    // The same character is used for both speeds and is not put back. At 2 it walks up to the
    // wall; at 6 it starts in contact and presses harder, which must not push it through.
    for (float speed : {2.0f, 6.0f}) {
        SCOPED_TRACE(speed);
        teacher->SetMoveVelocity({0, 0, speed});
        Advance(4.0);
        const Vector3 p = teacher->transform()->position();
        // The wall's face is at 5 and the capsule's radius is 0.3, so its centre stops at 4.7.
        EXPECT_NEAR(p.z, 5.0f - 0.3f, 0.05f); // touching, not through
        EXPECT_NEAR(p.y, 0.0f, 0.05f);
        EXPECT_NEAR(p.x, 0.0f, 0.01f);
    }
    // Sliding along the wall still works.
    teacher->SetMoveVelocity({3, 0, 3});
    // The wall runs from x = -5 to 5, so after a second at speed 3 the character is still sliding
    // along it at x = 3.
    Advance(1.0);
    EXPECT_NEAR(teacher->transform()->position().x, 3.0f, 0.2f);
    EXPECT_LT(teacher->transform()->position().z, 5.0f);
    EXPECT_NEAR(std::abs(teacher->transform()->rotation().w), 1.0f, 1e-4f);
}

TEST_F(CharacterTest, FallsOffAnEdge) {
    MakeBox("floor", {0, -0.5f, 0}, {4, 1, 4});
    CharacterBody* teacher = MakeTeacher({0, 0, 0});
    teacher->SetMoveVelocity({0, 5, 4}); // y is ignored
    // The floor ends at z = 2, which a speed of 4 passes after about 0.5 s. That leaves roughly a
    // second of falling.
    Advance(1.5);
    EXPECT_FALSE(teacher->isGrounded());
    EXPECT_LT(teacher->transform()->position().y, -0.5f);
}

} // namespace
