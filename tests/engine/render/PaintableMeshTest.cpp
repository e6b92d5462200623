/*
 * Drives a paint mask on a quad through its cycle: paint, commit the painted texels as the
 * baseline, erase with round brushes, then read back the share that is left. Most tests call the
 * mask directly, in the order PaintRect, Commit, erase, because remaining() is measured against
 * the committed count. The last two go through components instead, a brush that follows an object
 * and a counter that publishes text, and both need frames to run before there is anything to
 * check.
 */
#include "engine/render/PaintableMesh.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

class PaintTest : public sdtest::EngineTest {
protected:
    // The mask starts with nothing painted. Its 256 x 256 size gives the 65536 texels that a later
    // test divides by.
    PaintTest() {
        board = GameObject::Create("Board");
        board->AddComponent<MeshRenderer>(PrimitiveType::Quad);
        paint = board->AddComponent<PaintableMesh>(256, 256);
    }
    GameObject* board;
    PaintableMesh* paint;
};

TEST_F(PaintTest, EmptyBoardReadsZeroAndStaysZero) {
    EXPECT_FLOAT_EQ(paint->remaining(), 0.0f);
    paint->Commit();
    // With nothing committed the ratio would be 0 / 0, so remaining() has to give 0 here and not
    // NaN.
    paint->EraseSegment({0, 0}, {1, 1}, 0.2f);
    EXPECT_FLOAT_EQ(paint->remaining(), 0.0f);
}

TEST_F(PaintTest, RemainingIsPaintedOverInitial) {
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    EXPECT_FLOAT_EQ(paint->remaining(), 1.0f);
    // Erase the left half exactly with a wide brush over x < 0.5.
    paint->ClearMask();
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    for (int x = 0; x < 128; ++x)
        for (int y = 0; y < 256; ++y)
            ASSERT_TRUE(paint->IsPaintedTexel(x, y));
    // The stroke runs along the edge u = 0, so half of the brush hangs off the board. Radius 0.25
    // then clears about 64 of 256 columns, which leaves roughly 0.75.
    paint->EraseSegment({0.0f, 0.0f}, {0.0f, 1.0f}, 0.25f);
    const int erased = paint->initialCount() - paint->paintedCount();
    EXPECT_GT(erased, 0);
    EXPECT_NEAR(paint->remaining(), 1.0f - erased / 65536.0f, 1e-6);
    EXPECT_NEAR(paint->remaining(), 0.75f, 0.01f);
}

TEST_F(PaintTest, FastStrokeBetweenTwoFramesLeavesNoGap) {
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    // Two frames' points far apart: everything on the line between them is clean.
    paint->EraseSegment({0.1f, 0.5f}, {0.9f, 0.5f}, 0.02f);
    // A step of 1/256 is one texel, so no column between the two ends is skipped.
    for (float u = 0.1f; u <= 0.9f; u += 1.0f / 256)
        EXPECT_FALSE(paint->IsPainted({u, 0.5f})) << "gap at u=" << u;
    EXPECT_TRUE(paint->IsPainted({0.5f, 0.6f}));
    EXPECT_TRUE(paint->IsPainted({0.95f, 0.5f}));
}

TEST_F(PaintTest, ErasingTwiceCountsOnce) {
    paint->PaintRect({0.25f, 0.25f}, {0.75f, 0.75f});
    paint->Commit();
    paint->EraseAt({0.5f, 0.5f}, 0.1f);
    const float once = paint->remaining();
    // The second pass meets texels that are already clean; the count may drop only when a texel
    // changes from painted to clean.
    paint->EraseAt({0.5f, 0.5f}, 0.1f);
    EXPECT_FLOAT_EQ(paint->remaining(), once);
    EXPECT_LT(once, 1.0f);
}

TEST_F(PaintTest, BadInputIsIgnored) {
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    paint->EraseSegment({nan, 0.5f}, {0.5f, 0.5f}, 0.1f);
    paint->EraseSegment({0.5f, 0.5f}, {0.5f, 0.5f}, -1.0f);
    paint->EraseSegment({5.0f, 5.0f}, {6.0f, 6.0f}, 0.1f); // off the board
    EXPECT_FLOAT_EQ(paint->remaining(), 1.0f);
}

TEST_F(PaintTest, NonSquareMaskKeepsTheBrushRound) {
    paint->Resize(512, 128);
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    paint->EraseAt({0.5f, 0.5f}, 0.05f);
    // Radius 0.05 along u is 25.6 texels; along v the same distance in u-units is 6.4 rows.
    EXPECT_FALSE(paint->IsPainted({0.5f + 0.045f, 0.5f}));
    EXPECT_TRUE(paint->IsPainted({0.5f + 0.056f, 0.5f}));
    // The factor 4 is 512 / 128: 0.18 of 128 rows is 23.04 rows, the same texel distance as 0.045
    // of 512 columns, and inside the radius of 25.6.
    EXPECT_FALSE(paint->IsPainted({0.5f, 0.5f + 0.045f * 4}));
    EXPECT_TRUE(paint->IsPainted({0.5f, 0.5f + 0.06f * 4}));
}

TEST_F(PaintTest, BrushFollowingAnObjectErasesItsPathAndLiftsOff) {
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    board->transform()->SetLocalScale({4, 2, 1});
    GameObject* duster = GameObject::Create("Duster");
    auto* brush = duster->AddComponent<EraseBrush>();
    brush->target = paint;
    brush->radius = 0.02f;
    // On the board (quad faces -Z, so just in front of it is z < 0).
    duster->transform()->SetPosition({-1.5f, 0, -0.1f});
    // This frame gives the brush its first contact point; the next frame joins the new position to
    // it.
    Frames(1);
    duster->transform()->SetPosition({1.5f, 0, -0.1f});
    Frames(1);
    // Board is 4 wide: x -1.5..1.5 is u 0.125..0.875.
    for (float u = 0.13f; u < 0.87f; u += 0.01f)
        EXPECT_FALSE(paint->IsPainted({u, 0.5f})) << u;
    // Lift off, move, come back down: no line across the jump.
    duster->transform()->SetPosition({1.5f, 0.8f, -2.0f});
    // A frame must pass while the duster is away from the board, or the next contact would be
    // joined to the old one.
    Frames(1);
    duster->transform()->SetPosition({-1.5f, 0.8f, -0.1f});
    Frames(1);
    // Halfway along the jump: y = 0.8 on a board 2 high is v = 0.9.
    EXPECT_TRUE(paint->IsPainted({0.5f, 0.9f}));
    EXPECT_FALSE(paint->IsPainted({0.125f, 0.9f}));
}

TEST_F(PaintTest, CounterFormatsRemainingAsPlainDecimal) {
    paint->PaintRect({0, 0}, {1, 1});
    paint->Commit();
    auto* counter = board->AddComponent<PaintCoverageCounter>();
    counter->target = paint;
    std::vector<std::string> seen;
    counter->textChanged.Add([&](const std::string& t) { seen.push_back(t); });
    Frames(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "1.0000");
    paint->EraseSegment({0, 0}, {0, 1}, 0.25f);
    Frames(1);
    ASSERT_EQ(seen.size(), 2u);
    // Four decimals are printed, hence the tolerance of 1e-4.
    EXPECT_NEAR(std::stod(seen[1]), paint->remaining(), 1e-4);
    Frames(3);
    EXPECT_EQ(seen.size(), 2u); // unchanged value, no new notice
    EXPECT_EQ(PaintCoverageCounter::Format(0.0f), "0.0000");
    EXPECT_EQ(PaintCoverageCounter::Format(0.0042f), "0.0042");
}

} // namespace
