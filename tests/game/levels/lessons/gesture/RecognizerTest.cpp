/*
 * Exercises the point-cloud matcher in layers: normalising a drawing into a Gesture, classifying
 * it against templates, and the MarkRecognizer component that wraps both. Small hand-made shapes
 * pin down scoring, ties and empty input. A fixture then loads the shipped template folder afresh
 * for each test, and generated drawings are classified against it. The last test compares names,
 * indices, distances and scores with a plain implementation of the same algorithm, so a change
 * made for speed must leave the results bit for bit equal.
 */
#include "Drawings.h"
#include "engine/core/GameObject.h"
#include "game/levels/lessons/gesture/GestureIO.h"
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "game/levels/lessons/gesture/MarkRecognizer.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"
#include "tests/support/EngineTest.h"
#include "tests/support/PlainPDollar.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using PDollar::Gesture;
using PDollar::Point;
using PDollar::PointCloudRecognizer;

namespace {

// The shape is 6 wide and 10 high on purpose: with unequal sides, a test can tell scaling by the
// larger side from stretching each side to fit.
const std::vector<Point> kL{{0, 0}, {0, 10}, {6, 10}};
const std::vector<Point> kSlash{{0, 10}, {10, 0}};

TEST(Gesture, IsNormalisedToThirtyTwoPointsInTheUnitBoxAroundTheOrigin) {
    const Gesture g(kL, "L");
    // The count must hold before the loop, because the centroid below is built by dividing by a
    // fixed 32.
    ASSERT_EQ(g.points().size(), 32u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9, cx = 0, cy = 0;
    for (const Point& p : g.points()) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // Adding a thirty-second of each coordinate leaves the mean in cx and cy when the loop
        // ends.
        cx += p.x / 32, cy += p.y / 32;
    }
    // Only the larger side has to measure 1. The L keeps its proportions, so its height becomes 1
    // while its width stays near 0.6.
    EXPECT_NEAR(std::max(maxX - minX, maxY - minY), 1.0, 1e-9);
    EXPECT_NEAR(cx, 0, 1e-9);
    EXPECT_NEAR(cy, 0, 1e-9);
    // No points gives an empty gesture, not 32 points at the origin; the classifier test below
    // relies on such a candidate.
    EXPECT_TRUE(Gesture(std::vector<Point>{}).empty());
}

TEST(PointCloudRecognizer, ScoreIsTwoMinusDistanceHalvedAndNeverNegative) {
    // The score is (2 - d) / 2, held at 0 from d = 2 on. A distance of 0.5 gives 1.5 / 2 = 0.75,
    // while 3.5 would give -0.75 and is raised to 0.
    const std::vector<std::pair<double, double>> table{{0, 1}, {0.5, 0.75}, {1, 0.5}, {2, 0}, {3.5, 0}};
    for (auto [d, score] : table)
        EXPECT_DOUBLE_EQ(PointCloudRecognizer::ScoreOf(d), score) << "d = " << d;
}

TEST(PointCloudRecognizer, MovedAndResizedCopiesMatchExactly) {
    // One factor for both axes keeps the proportions, so normalising can undo it. The corner (6,
    // 10) lands on (45 - 300, 75 + 42) = (-255, 117).
    std::vector<Point> moved;
    for (const Point& p : kL)
        moved.emplace_back(p.x * 7.5 - 300, p.y * 7.5 + 42, p.strokeId);
    // The matching template stands second, so index 1 can't come from a result that merely
    // defaults to the first entry.
    const auto r =
        PointCloudRecognizer::Classify(Gesture(moved), {Gesture(kSlash, "Slash"), Gesture(kL, "L")});
    EXPECT_EQ(r.name, "L");
    EXPECT_EQ(r.templateIndex, 1);
    EXPECT_NEAR(r.distance, 0, 1e-9);
    EXPECT_NEAR(r.score, 1, 1e-9);
}

TEST(PointCloudRecognizer, TieGoesToTheFirstTemplate) {
    // First and Second hold the same points, so their distances are equal and order alone decides.
    // The swapped list below reverses the two names to show that the name plays no part.
    const std::vector<Gesture> set{Gesture(kSlash, "First"), Gesture(kSlash, "Second"), Gesture(kL, "L")};
    EXPECT_EQ(PointCloudRecognizer::Classify(Gesture(kSlash), set).name, "First");
    const std::vector<Gesture> swapped{Gesture(kL, "L"), Gesture(kSlash, "Second"), Gesture(kSlash, "First")};
    EXPECT_EQ(PointCloudRecognizer::Classify(Gesture(kSlash), swapped).name, "Second");
}

TEST(PointCloudRecognizer, NothingToMatchGivesEmptyNameAndZero) {
    // The two ways to have nothing to match are an empty template list here and a candidate
    // without points below. Both return a result, so callers test the name or the index.
    const auto none = PointCloudRecognizer::Classify(Gesture(kL), {});
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.score, 0);
    // The index is -1 because 0 would mean the first template.
    EXPECT_EQ(none.templateIndex, -1);
    const auto empty = PointCloudRecognizer::Classify(Gesture(std::vector<Point>{}), {Gesture(kL, "L")});
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.score, 0);
}

// The shipped templates, read as the game reads them.
class ShippedTemplates : public sdtest::EngineTest {
protected:
    // This initialiser runs after the EngineTest base has been constructed, and googletest builds
    // a new fixture per test, so a test can't pass a changed set on to the next.
    std::vector<Gesture> set = PDollar::GestureIO::LoadFolder(kGestureSetFolder);
};

TEST_F(ShippedTemplates, HaveTheMarksTheLessonsNeedWithSeveralSamplesEach) {
    std::map<std::string, int> perClass;
    for (const Gesture& g : set)
        perClass[g.name()] += 1;
    // The number of classes is checked before the lookups below: operator[] on a missing name
    // inserts it with 0, which would raise the size.
    EXPECT_GE(perClass.size(), 4u);
    EXPECT_GE(perClass["Checkmark"], 3);
    EXPECT_GE(perClass["Cross"], 3);
    // Four classes of at least three samples also give the minimum of 12 templates that the
    // MarkRecognizer test expects.
    for (const auto& [name, count] : perClass)
        EXPECT_GE(count, 3) << name;
    EXPECT_EQ(log->Count(engine::LogLevel::Error), 0u);
}

TEST_F(ShippedTemplates, EachTemplateMatchedAgainstItselfScoresOne) {
    // Without this an empty folder would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_FALSE(set.empty());
    for (std::size_t i = 0; i < set.size(); ++i) {
        // The template is the whole set here, so a perfect score can't come from a similar
        // neighbour.
        const auto r = PointCloudRecognizer::Classify(set[i], {set[i]});
        EXPECT_DOUBLE_EQ(r.score, 1.0) << i;
    }
}

// One row of the table below: the shape to draw, how far to turn it, and the template class it
// must be matched to.
struct DrawingCase {
    drawings::Mark mark;
    double rotationDeg;
    const char* expected;
};

// Joins the loaded templates with a table row, so each row runs as a test of its own against the
// shipped set.
class PerturbedDrawing : public ShippedTemplates, public ::testing::WithParamInterface<DrawingCase> {};

// Wobbly, rotated, resized, moved drawings, with strokes in either order and
// direction, still come out as their mark.
TEST_P(PerturbedDrawing, IsRecognizedAsItsMark) {
    const DrawingCase& c = GetParam();
    // The seed varies the drawing, so the nine rows with eight seeds each make 72 classifications.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const auto r =
            PointCloudRecognizer::Classify(Gesture(drawings::Draw(c.mark, seed, c.rotationDeg)), set);
        // EXPECT lets the remaining seeds run after a miss, so a failure shows how many of the
        // eight went wrong.
        EXPECT_EQ(r.name, c.expected) << "seed " << seed;
    }
}

// CrossReversed and CircleClockwise expect the same names as the plain shapes: drawing order and
// direction must not create a class of their own.
INSTANTIATE_TEST_SUITE_P(Marks, PerturbedDrawing,
                         ::testing::Values(DrawingCase{drawings::Mark::Checkmark, 0, "Checkmark"},
                                           DrawingCase{drawings::Mark::Checkmark, 12, "Checkmark"},
                                           DrawingCase{drawings::Mark::Checkmark, -12, "Checkmark"},
                                           DrawingCase{drawings::Mark::Cross, 0, "Cross"},
                                           DrawingCase{drawings::Mark::CrossReversed, 10, "Cross"},
                                           DrawingCase{drawings::Mark::Circle, 0, "Circle"},
                                           DrawingCase{drawings::Mark::CircleClockwise, 20, "Circle"},
                                           DrawingCase{drawings::Mark::Line, 0, "Line"},
                                           DrawingCase{drawings::Mark::Line, -8, "Line"}));

using MarkRecognizerTest = sdtest::EngineTest;

TEST_F(MarkRecognizerTest, LoadsTheTemplatesOnlyIntoAnEmptySet) {
    auto* loads = engine::GameObject::Create("Marks")->AddComponent<MarkRecognizer>();
    auto* keeps = engine::GameObject::Create("Own")->AddComponent<MarkRecognizer>();
    // Assigned before the first frame, because that frame is when an empty set gets filled.
    keeps->trainingSet = {Gesture(kSlash, "Slash")};
    Frames(1);
    EXPECT_GE(loads->trainingSet.size(), 12u);
    EXPECT_TRUE(log->Contains("Loaded gestures: " + std::to_string(loads->trainingSet.size())));
    // One message from two components shows that the prefilled one loaded nothing.
    EXPECT_EQ(log->CountContaining("Loaded gestures: "), 1u);
    ASSERT_EQ(keeps->trainingSet.size(), 1u);

    std::vector<PDollar::Result> heard;
    // The listener is on one component only, so the Recognize call on the other must leave the
    // list untouched.
    keeps->Recognized.Add([&](const PDollar::Result& r) { heard.push_back(r); });
    EXPECT_EQ(loads->Recognize(drawings::Draw(drawings::Mark::Checkmark, 3)).name, "Checkmark");
    // An L comes out as Slash because the nearest template wins however unlike it is; there is no
    // rejection threshold in this answer.
    EXPECT_EQ(keeps->Recognize(kL).name, "Slash");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].name, "Slash");
}

} // namespace

// The recognizer skips and abandons what cannot win, but must give the plain
// published algorithm's answer to the last bit: name, template, distance and
// score, on every shipped template against the others and itself, and on many
// drawings of every mark (rotated, wobbly, strokes in either order), including
// ones that resemble no mark well.
TEST_F(ShippedTemplates, AnswersAreThoseOfThePlainAlgorithmToTheLastBit) {
    // The exact count ties this test to the shipped folder: adding or removing a template means
    // changing this number.
    ASSERT_EQ(set.size(), 20u);
    std::vector<std::pair<std::string, Gesture>> candidates;
    for (std::size_t i = 0; i < set.size(); ++i)
        candidates.emplace_back("template " + std::to_string(i), set[i]);
    const drawings::Mark marks[] = {drawings::Mark::Checkmark,       drawings::Mark::Cross,
                                    drawings::Mark::CrossReversed,   drawings::Mark::Circle,
                                    drawings::Mark::CircleClockwise, drawings::Mark::Line};
    // Six marks, ten seeds and four rotations add 240 drawings to the 20 templates, 260 candidates
    // in total. Turns such as 90 degrees bring in poor matches, where giving up early on a
    // template matters most.
    for (drawings::Mark mark : marks)
        for (unsigned seed = 1; seed <= 10; ++seed)
            for (double rotation : {-40.0, 0.0, 25.0, 90.0})
                candidates.emplace_back("mark " + std::to_string(static_cast<int>(mark)) + " seed " +
                                            std::to_string(seed) + " rotation " + std::to_string(rotation),
                                        Gesture(drawings::Draw(mark, seed, rotation)));
    // EXPECT_EQ compares doubles exactly. EXPECT_DOUBLE_EQ would let a difference of a few units
    // in the last place through.
    const auto expectSame = [](const Gesture& candidate, const std::vector<Gesture>& templates) {
        const auto ours = PointCloudRecognizer::Classify(candidate, templates);
        const auto plain = sdtest::plain::Classify(candidate, templates);
        EXPECT_EQ(ours.name, plain.name);
        EXPECT_EQ(ours.templateIndex, plain.templateIndex);
        EXPECT_EQ(ours.distance, plain.distance);
        EXPECT_EQ(ours.score, plain.score);
    };
    for (const auto& [what, candidate] : candidates) {
        SCOPED_TRACE(what);
        expectSame(candidate, set);
    }
    // Leave-one-out: each template against the other nineteen.
    for (std::size_t i = 0; i < set.size(); ++i) {
        SCOPED_TRACE("without template " + std::to_string(i));
        std::vector<Gesture> others = set;
        // Erasing moves later templates down by one, but both implementations get the same
        // shortened list, so their indices remain comparable.
        others.erase(others.begin() + static_cast<long>(i));
        // Against the full set a template meets its own copy at distance 0. With that copy
        // removed, the winner has to be found among the rest.
        expectSame(set[i], others);
    }
}
