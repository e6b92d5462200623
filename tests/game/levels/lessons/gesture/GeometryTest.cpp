#include "game/levels/lessons/gesture/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using PDollar::Point;
namespace Geometry = PDollar::Geometry;

namespace {

struct ResampleCase {
    const char* name;
    std::vector<Point> points;
};

class ResampleTest : public ::testing::TestWithParam<ResampleCase> {};

// Samples lie on the drawing one interval apart along it, so no straight
// step between two of them is longer than the interval, and the last one
// ends the drawing.
TEST_P(ResampleTest, GivesExactlyNSamplesSpreadOverTheWholeDrawing) {
    const auto& input = GetParam().points;
    const double length = Geometry::PathLength(input);
    for (int n : {2, 8, 32, 64}) {
        const auto out = Geometry::Resample(input, n);
        ASSERT_EQ(out.size(), static_cast<std::size_t>(n)) << "n = " << n;
        EXPECT_EQ(out.front(), input.front());
        EXPECT_NEAR(out.back().x, input.back().x, 1e-9 * (1 + length));
        EXPECT_NEAR(out.back().y, input.back().y, 1e-9 * (1 + length));
        const double interval = length / (n - 1);
        for (std::size_t i = 1; i < out.size(); ++i)
            EXPECT_LE(Geometry::Distance(out[i - 1], out[i]), interval * (1 + 1e-9)) << "n = " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, ResampleTest,
                         ::testing::Values(ResampleCase{"line", {{0, 0}, {10, 0}}},
                                           ResampleCase{"many_short_segments",
                                                        [] {
                                                            std::vector<Point> p;
                                                            for (int i = 0; i <= 200; ++i)
                                                                p.emplace_back(i * 0.37, std::sin(i * 0.1));
                                                            return p;
                                                        }()},
                                           ResampleCase{"repeated_points",
                                                        {{0, 0}, {0, 0}, {5, 0}, {5, 0}, {5, 0}, {5, 5}}},
                                           ResampleCase{"diagonal", {{0, 0}, {3, 4}, {6, 8}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Resample, StraightLineSamplesAreEquallySpaced) {
    const auto out = Geometry::Resample({{0, 0}, {31, 0}}, 32);
    for (int i = 0; i < 32; ++i) {
        EXPECT_NEAR(out[i].x, i, 1e-9);
        EXPECT_EQ(out[i].y, 0);
    }
}

TEST(Resample, JumpBetweenStrokesIsNotWalked) {
    // Two strokes of length 10 each, far apart: the gap adds no samples, and
    // every sample keeps the stroke it lies on.
    const std::vector<Point> cross{{0, 0, 0}, {10, 0, 0}, {100, 100, 1}, {100, 110, 1}};
    EXPECT_DOUBLE_EQ(Geometry::PathLength(cross), 20.0);
    const auto out = Geometry::Resample(cross, 5); // interval 5
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0], Point(0, 0, 0));
    EXPECT_EQ(out[1], Point(5, 0, 0));
    EXPECT_EQ(out[2], Point(10, 0, 0));
    EXPECT_EQ(out[3], Point(100, 105, 1));
    EXPECT_EQ(out[4], Point(100, 110, 1));
}

TEST(Resample, DrawingWithoutLengthGivesCopiesNotNaN) {
    // A finger held still reports the same point every frame.
    const std::vector<Point> still(50, Point(3, 4, 0));
    const auto out = Geometry::Resample(still, 32);
    ASSERT_EQ(out.size(), 32u);
    for (const Point& p : out)
        EXPECT_EQ(p, Point(3, 4, 0));
    EXPECT_EQ(Geometry::Resample({Point(1, 2, 0)}, 32).size(), 32u);
    EXPECT_TRUE(Geometry::Resample({}, 32).empty());
    // Two taps: two strokes of one point each.
    EXPECT_EQ(Geometry::Resample({Point(0, 0, 0), Point(9, 9, 1)}, 32).size(), 32u);
}

TEST(Resample, FarFromTheOriginEndsWithNSamples) {
    // Each step of about 4 rounds back onto the same double near 1e17: the
    // walk must still end, with exactly n samples.
    const auto out = Geometry::Resample({Point(1e17, 0, 0), Point(1e17 + 128, 0, 0)}, 32);
    EXPECT_EQ(out.size(), 32u);
    const auto wide = Geometry::Resample({Point(-1e300, 0, 0), Point(1e300, 1, 0), Point(1e300, 2, 0)}, 32);
    EXPECT_EQ(wide.size(), 32u);
}

TEST(Scale, FitsTheLongerSideIntoTheUnitBoxKeepingAspect) {
    const auto out = Geometry::Scale({{10, 20}, {30, 20}, {30, 25}});
    EXPECT_EQ(out[0], Point(0, 0));
    EXPECT_EQ(out[1], Point(1, 0));
    EXPECT_EQ(out[2], Point(1, 0.25));
}

TEST(Scale, ZeroSizeBoxIsMovedNotDividedByZero) {
    const auto out = Geometry::Scale({{7, 7, 0}, {7, 7, 1}});
    EXPECT_EQ(out[0], Point(0, 0, 0));
    EXPECT_EQ(out[1], Point(0, 0, 1));
}

TEST(TranslateTo, MovesTheCentroidOntoTheTarget) {
    const auto out = Geometry::TranslateTo({{0, 0}, {4, 0}, {4, 6}, {0, 6}}, Point(1, 1));
    const Point c = Geometry::Centroid(out);
    EXPECT_DOUBLE_EQ(c.x, 1);
    EXPECT_DOUBLE_EQ(c.y, 1);
    EXPECT_EQ(out[0], Point(-1, -2));
}

TEST(CloudDistance, UsesEuclideanDistance) {
    // Not squared: one pair 3-4-5 apart is 5.
    EXPECT_DOUBLE_EQ(Geometry::CloudDistance({{0, 0}}, {{3, 4}}, 0), 5.0);
}

TEST(CloudDistance, WeightsMatchesByOrderAndMatchesGreedily) {
    const std::vector<Point> a{{0, 0}, {2, 0}};
    const std::vector<Point> b{{1, 0}, {3, 0}};
    // From a[0]: (0,0)-(1,0) = 1 at weight 1, then (2,0)-(3,0) = 1 at weight 1/2.
    EXPECT_DOUBLE_EQ(Geometry::CloudDistance(a, b, 0), 1.5);
    // From a[1]: (2,0) ties between (1,0) and (3,0) and takes the first; then
    // (0,0) is left with (3,0): 1 + 3 / 2.
    EXPECT_DOUBLE_EQ(Geometry::CloudDistance(a, b, 1), 2.5);
    EXPECT_DOUBLE_EQ(Geometry::GreedyCloudMatch(a, b), 1.5);
}

TEST(GreedyCloudMatch, TriesOnlyEveryStepthStartInBothDirections) {
    // n = 4, step = floor(4^0.5) = 2: starts 0 and 2. Start 3 would give
    // 2.957..., so a full search would differ from the published one.
    const std::vector<Point> a{{2, 1}, {1, 3}, {2, 0}, {3, 0}};
    const std::vector<Point> b{{1, 2}, {0, 2}, {3, 1}, {2, 2}};
    EXPECT_NEAR(Geometry::CloudDistance(a, b, 3), 2.9571067811865475, 1e-12);
    EXPECT_NEAR(Geometry::GreedyCloudMatch(a, b), 3.6513878188659974, 1e-12);
    EXPECT_DOUBLE_EQ(Geometry::GreedyCloudMatch(a, b), Geometry::GreedyCloudMatch(b, a));
}

TEST(GreedyCloudMatch, CloudAgainstItselfIsZeroAndShuffledOrderToo) {
    const std::vector<Point> a{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5, 0.5}};
    EXPECT_EQ(Geometry::GreedyCloudMatch(a, a), 0.0);
    const std::vector<Point> shuffled{a[3], a[0], a[4], a[2], a[1]};
    EXPECT_EQ(Geometry::GreedyCloudMatch(a, shuffled), 0.0);
}

TEST(GreedyCloudMatch, EmptyOrUnequalCloudsNeverMatch) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Geometry::GreedyCloudMatch({}, {}), inf);
    EXPECT_EQ(Geometry::GreedyCloudMatch({{0, 0}}, {{0, 0}, {1, 1}}), inf);
}

} // namespace
