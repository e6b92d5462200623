/*
 * Runs the transform tweens against a real object and checks position, rotation and scale at
 * chosen moments. Most tests use linear easing, so that half the duration means half the change,
 * and then advance beyond the end to see the final pose. Punches and shakes are sampled over their
 * whole run and judged by bounds and by their return to the start. The last tests cover destroyed,
 * killed and null targets.
 */
#include "engine/tween/TransformTweens.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <vector>

using namespace engine;

namespace {

class TransformTweensTest : public sdtest::EngineTest {
protected:
    // Members are initialised in declaration order, so go has to stay above tr, which is taken
    // from it.
    GameObject* go = GameObject::Create("thing");
    Transform* tr = go->transform();
};

// An eps of 0 demands exactly equal components; the shake test relies on this to compare two runs.
void ExpectVec(const Vector3& actual, const Vector3& expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpace) {
    auto* parent = GameObject::Create("parent");
    parent->transform()->SetPosition(Vector3(10, 0, 0));
    tr->SetParent(parent->transform(), false);
    // The child starts at world (10, 0, 0), so half way to (12, 2, 0) is (11, 1, 0). At the end
    // its local position is the target minus the parent's offset, (2, 2, 0).
    DOMove(tr, Vector3(12, 2, 0), 1).SetEase(Ease::Linear);
    rt.StepFrames(2, 0.25);
    ExpectVec(tr->position(), Vector3(11, 1, 0));
    Advance(1, 0.25);
    ExpectVec(tr->localPosition(), Vector3(2, 2, 0));
    DOLocalMove(tr, Vector3(0), 1).SetEase(Ease::Linear);
    rt.StepFrames(2, 0.25);
    ExpectVec(tr->localPosition(), Vector3(1, 1, 0));
}

TEST_F(TransformTweensTest, SingleAxisMovesLeaveOtherAxes) {
    tr->SetPosition(Vector3(1, 2, 3));
    // Two tweens move the same transform at once. Each must write its own axis alone, or it would
    // undo the other: x goes 1 to 5, z goes 3 to 7 and y stays 2.
    DOMoveX(tr, 5, 1).SetEase(Ease::Linear);
    DOLocalMoveZ(tr, 7, 1).SetEase(Ease::Linear);
    rt.StepFrames(2, 0.25);
    ExpectVec(tr->position(), Vector3(3, 2, 5));
}

TEST_F(TransformTweensTest, RotateModes) {
    // Fast takes the short way: 270 degrees of yaw is -90.
    DORotate(tr, Vector3(0, 270, 0), 1).SetEase(Ease::Linear);
    rt.StepFrames(2, 0.25);
    ExpectVec(tr->forward(), math::Euler(0, -45, 0) * Vector3(0, 0, 1));
    Advance(1, 0.25);

    // Beyond 360 goes through the angles: half of 0 -> 720 is a full turn.
    tr->SetRotation(Quaternion(1, 0, 0, 0));
    DORotate(tr, Vector3(0, 720, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    rt.StepFrames(1, 0.25);
    ExpectVec(tr->forward(), Vector3(0, 0, -1)); // 180
    rt.StepFrames(1, 0.25);
    ExpectVec(tr->forward(), Vector3(0, 0, 1)); // 360
    Advance(1, 0.25);

    // World-axis add turns on from where it starts.
    tr->SetRotation(math::Euler(0, 90, 0));
    // The given angle is added to the starting one: 90 + 90 = 180 degrees of yaw, which faces -z.
    // Taken as an absolute target, it would leave the object facing +x.
    DORotate(tr, Vector3(0, 90, 0), 1, RotateMode::WorldAxisAdd).SetEase(Ease::Linear);
    Advance(1.5, 0.25);
    ExpectVec(tr->forward(), Vector3(0, 0, -1));
}

TEST_F(TransformTweensTest, QuaternionAndLookAt) {
    DORotateQuaternion(tr, math::Euler(0, 90, 0), 1);
    Advance(1.5, 0.25);
    ExpectVec(tr->forward(), Vector3(1, 0, 0));
    tr->SetPosition(Vector3(0, 0, 0));
    DOLookAt(tr, Vector3(0, 0, -5), 1);
    Advance(1.5, 0.25);
    ExpectVec(tr->forward(), Vector3(0, 0, -1));
}

TEST_F(TransformTweensTest, ScaleUniformAndPerAxis) {
    DOScale(tr, 3, 1).SetEase(Ease::Linear);
    rt.StepFrames(2, 0.25);
    ExpectVec(tr->localScale(), Vector3(2));
    Advance(1, 0.25);
    // Starts from the uniform 3 left by the first tween; y goes down to 1 while x and z keep 3.
    DOScaleY(tr, 1, 1).SetEase(Ease::Linear);
    Advance(1.5, 0.25);
    ExpectVec(tr->localScale(), Vector3(3, 1, 3));
}

TEST_F(TransformTweensTest, JumpArcsAndLands) {
    // Two jumps of height 2 share one second, so each arc lasts 0.5 s. Quarter-second frames hit a
    // top, a landing, a top and the final landing, while x advances evenly by 1.
    DOJump(tr, Vector3(4, 0, 0), 2, 2, 1).SetEase(Ease::Linear);
    std::vector<Vector3> path;
    for (int i = 0; i < 4; ++i) {
        rt.Step(0.25);
        path.push_back(tr->position());
    }
    ExpectVec(path[0], Vector3(1, 2, 0)); // top of the first arc
    ExpectVec(path[1], Vector3(2, 0, 0)); // between the jumps
    ExpectVec(path[2], Vector3(3, 2, 0));
    ExpectVec(path[3], Vector3(4, 0, 0));
}

TEST_F(TransformTweensTest, PunchReturnsToStartAndElasticityLimitsTheSwingBack) {
    tr->SetLocalPosition(Vector3(1, 1, 1));
    DOPunchPosition(tr, Vector3(0, 1, 0), 1, 4, 0);
    float lowest = 1, highest = 1;
    // 40 frames of 0.025 s cover the full second of the punch, so the last sample is the settled
    // pose.
    for (int i = 0; i < 40; ++i) {
        rt.Step(0.025);
        lowest = std::min(lowest, tr->localPosition().y);
        highest = std::max(highest, tr->localPosition().y);
    }
    EXPECT_GT(highest, 1.5f);
    EXPECT_GE(lowest, 1 - 1e-5f); // elasticity 0: never beyond the start
    ExpectVec(tr->localPosition(), Vector3(1, 1, 1));

    DOPunchScale(tr, Vector3(1), 1, 4, 1);
    lowest = 1;
    for (int i = 0; i < 40; ++i) {
        rt.Step(0.025);
        lowest = std::min(lowest, tr->localScale().x);
    }
    EXPECT_LT(lowest, 0.9f); // full elasticity swings back past the start
    ExpectVec(tr->localScale(), Vector3(1));
}

std::vector<Vector3> ShakeRun(Runtime& rt, Transform* tr, std::uint64_t seed) {
    // Seeding has to come before the shake is created and run, so that equal seeds give equal
    // random numbers. Resetting the position makes the recorded path an offset from zero, and the
    // 20 frames of 0.05 s let the shake finish before the next run.
    Random::InitState(seed);
    tr->SetLocalPosition(Vector3(0));
    DOShakePosition(tr, 1, 2, 10, 90, true);
    std::vector<Vector3> path;
    for (int i = 0; i < 20; ++i) {
        rt.Step(0.05);
        path.push_back(tr->localPosition());
    }
    return path;
}

TEST_F(TransformTweensTest, ShakeIsDeterministicPerSeedAndSettles) {
    const auto first = ShakeRun(rt, tr, 42);
    const auto again = ShakeRun(rt, tr, 42);
    const auto other = ShakeRun(rt, tr, 7);
    ASSERT_EQ(first.size(), again.size());
    bool differs = false;
    float biggest = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        ExpectVec(first[i], again[i], 0);
        differs = differs || glm::length(first[i] - other[i]) > 1e-3f;
        biggest = std::max(biggest, glm::length(first[i]));
    }
    EXPECT_TRUE(differs);
    EXPECT_GT(biggest, 0.5f);
    // A strength of 2 on each of three axes bounds the offset by the diagonal, 2 * sqrt(3), about
    // 3.46.
    EXPECT_LE(biggest, 2 * std::sqrt(3.0f) + 1e-4f);
    ExpectVec(first.back(), Vector3(0));
}

TEST_F(TransformTweensTest, ShakeRotationEndsOnTheStartRotation) {
    const Quaternion start = math::Euler(10, 20, 30);
    tr->SetLocalRotation(start);
    DOShakeRotation(tr, 0.5f, 30);
    // Half of the 0.5 s shake, where the forward direction must be off its start; the second
    // Advance goes past the end.
    Advance(0.25, 0.05);
    EXPECT_GT(glm::length(tr->localRotation() * Vector3(0, 0, 1) - start * Vector3(0, 0, 1)), 1e-3f);
    Advance(0.5, 0.05);
    ExpectVec(tr->localRotation() * Vector3(0, 0, 1), start * Vector3(0, 0, 1));
}

TEST_F(TransformTweensTest, DestroyedTransformEndsItsTweensQuietly) {
    int completes = 0;
    Tween move = DOMove(tr, Vector3(5), 1).OnComplete([&] { ++completes; });
    Tween shake = DOShakeScale(tr, 1).OnComplete([&] { ++completes; });
    rt.Step(0.25);
    EXPECT_TRUE(Tweens::IsTweening(tr));
    // A destroyed target kills its tweens rather than completing them: the callbacks stay silent,
    // both handles turn inactive and none is left playing.
    Destroy(go);
    Advance(2, 0.25);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(shake.IsActive());
    EXPECT_EQ(Tweens::TotalPlayingTweens(), 0);
}

TEST_F(TransformTweensTest, KillByTargetTransform) {
    DOMove(tr, Vector3(5), 1);
    DOScale(tr, 2, 1);
    auto* other = GameObject::Create("other");
    DOScale(other->transform(), 2, 1);
    // The transform given to a tween also serves as its key: the call returns how many tweens it
    // killed, and the one on the other transform goes on.
    EXPECT_EQ(Tweens::Kill(tr), 2);
    EXPECT_TRUE(Tweens::IsTweening(other->transform()));
}

TEST_F(TransformTweensTest, NullTransformIsRefused) {
    Tween t = DOMove(nullptr, Vector3(1), 1);
    // The refusal still returns a usable handle, which reports itself inactive, and leaves a
    // message in the log.
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log->Contains("null transform"));
}

} // namespace
