/*
 * Drives the gesture recognizer through the engine with pointer input, one event per frame, and
 * checks what it records, reports and colours. The fixture places a paper for the pointer to hit,
 * MakeRecognizer adds the component and subscribes to its results, and Draw plays a generated
 * drawing as presses, moves and releases. Results arrive later through the callback, so a test
 * makes the recognizer first, draws, and then lets frames pass before it looks at the results.
 */
#include "game/levels/lessons/gesture/GestureRecognition.h"
#include "Drawings.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using engine::GameObject;
using engine::Vector2;
using PDollar::Point;

namespace {

constexpr int kPaperLayer = 8;
constexpr double kFrame = 1.0 / 60.0;

// A camera at the origin looking at a paper box 10 units ahead, and the
// recognizer drawing on the paper's layer.
class GestureRecognitionTest : public sdtest::EngineTest {
protected:
    GestureRecognitionTest() {
        auto* camObject = GameObject::Create("Main Camera");
        camObject->SetTag("MainCamera");
        camObject->AddComponent<engine::Camera>();
        paper = GameObject::Create("Box1");
        paper->transform()->SetPosition({0, 0, 10});
        paper->SetLayer(kPaperLayer);
        paper->AddComponent<engine::BoxCollider>()->SetSize({8, 8, 0.1f});
        // Something on another layer in front of the paper: not a target, no obstacle.
        auto* glass = GameObject::Create("Glass");
        // Wider than the paper and nearer to the camera, so it lies in front of all of it.
        glass->transform()->SetPosition({0, 0, 5});
        glass->AddComponent<engine::BoxCollider>()->SetSize({20, 20, 0.1f});
    }

    GestureRecognition* MakeRecognizer() {
        auto* go = GameObject::Create("Recognizer");
        auto* r = go->AddComponent<GestureRecognition>();
        // The value is a bit mask, not a layer number: 1 << 8 = 256 selects layer 8 alone.
        r->spriteLayer.value = 1 << kPaperLayer;
        r->SelfChecking = true;
        r->textDebug = GameObject::Create("Debug")->AddComponent<engine::Text>();
        // Both vectors grow together, so resultTimes[i] is the game time at which results[i]
        // arrived.
        r->Recognized.Add([this](const GestureRecognitionResult& result) {
            results.push_back(result);
            resultTimes.push_back(engine::Time::time());
        });
        // Runs only after the fields are set. The templates are loaded by the end of this frame,
        // which lets a test swap the resources root just around this call.
        Frames(1);
        return r;
    }

    // The drawing fitted into a 500-pixel box at the screen centre (the
    // drawing's y grows downwards, the screen's upwards). One frame per point.
    // Returns the game time of the last point.
    double Draw(const std::vector<Point>& points, Vector2 centre = {540, 960}) {
        // Start values beyond any coordinate the drawings reach, so the first point replaces all
        // four.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const Point& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // The longer side decides the scale, which keeps the shape: a box of 100 by 50 gets s = 5
        // and becomes 500 by 250 pixels. The points must not all coincide, or this divides by
        // zero.
        const double s = 500 / std::max(maxX - minX, maxY - minY);
        auto screen = [&](const Point& p) {
            // Measured from the middle of the drawing's box. The minus in y turns the drawing
            // over: in a box 500 pixels high, the point with the smallest y lands at centre.y +
            // 250.
            return Vector2(centre.x + (p.x - (minX + maxX) / 2) * s,
                           centre.y - (p.y - (minY + maxY) / 2) * s);
        };
        double last = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const bool first = i == 0 || points[i].strokeId != points[i - 1].strokeId;
            // A new stroke id lifts the pointer where the last stroke ended. The release gets a
            // frame of its own, so it is not merged with the press that follows.
            if (first && i > 0) {
                engine::InputFeed::PointerUp(screen(points[i - 1]));
                Frames(1);
            }
            if (first)
                engine::InputFeed::PointerDown(screen(points[i]));
            else
                engine::InputFeed::PointerMove(screen(points[i]));
            Frames(1);
            // Read before the final release, which takes one more frame: when Draw returns, the
            // clock is already a frame past this value.
            last = engine::Time::time();
        }
        engine::InputFeed::PointerUp(screen(points.back()));
        Frames(1);
        return last;
    }

    // Steps frame by frame until a result arrives (at most `seconds`).
    void WaitForResult(double seconds) {
        // Counts frames of kFrame, not game time, so a slower time scale covers less game time for
        // the same limit. It returns at once if a result is already there.
        for (double t = 0; t < seconds && results.empty(); t += kFrame)
            Frames(1);
    }

    GameObject* paper = nullptr;
    std::vector<GestureRecognitionResult> results;
    std::vector<double> resultTimes;
};

// Follows one recognition through its two waits: a second without new points makes it pending, and
// a further second delivers the result.
TEST_F(GestureRecognitionTest, CheckmarkIsRecognizedTwoPausesAfterTheLastPointAndColouredGreen) {
    auto* r = MakeRecognizer();
    EXPECT_TRUE(log->Contains("Loaded gestures: " + std::to_string(r->trainingSet.size())));
    const double last = Draw(drawings::Draw(drawings::Mark::Checkmark, 5));
    ASSERT_FALSE(r->PointsOn(paper).empty());

    // (time after the last point, a recognition pending, recognized)
    struct Row {
        double after;
        bool pending;
        bool recognized;
    };
    // Each change is checked one frame before it is due and on the frame itself. The rows must
    // stay in rising order because the clock only runs forward.
    const Row timeline[] = {
        {1 - kFrame, false, false}, {1, true, false}, {2 - kFrame, true, false}, {2, false, true}};
    for (const Row& row : timeline) {
        // The small margin stops rounding in the summed frame times from costing an extra frame.
        while (engine::Time::time() < last + row.after - 1e-9)
            Frames(1);
        EXPECT_EQ(r->isRecognizing, row.pending) << "at +" << row.after;
        EXPECT_EQ(results.size(), row.recognized ? 1u : 0u) << "at +" << row.after;
    }
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NEAR(resultTimes[0] - last, 2.0, 1e-9);
    EXPECT_TRUE(results[0].target == paper);
    EXPECT_EQ(results[0].result.name, "Checkmark");
    EXPECT_FALSE(r->currentSprite);

    // The log and the debug text both print the score with six decimals, so the expected text is
    // built the same way.
    char score[32];
    std::snprintf(score, sizeof score, "%.6f", results[0].result.score);
    EXPECT_TRUE(log->Contains(std::string("Recognized Gesture on Box1: Checkmark with Score: ") + score));
    EXPECT_EQ(r->textDebug->text(), std::string("On Box1: Checkmark Score: ") + score);
    const auto lines = r->LinesOn(paper);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->startColor, engine::Color(0, 1, 0, 1));
    // The line has one vertex for each recorded point.
    EXPECT_EQ(lines[0]->positionCount(), static_cast<int>(r->PointsOn(paper).size()));
    // The paper's centre is at z = 10, so the line floats half a unit nearer to the camera.
    EXPECT_FLOAT_EQ(lines[0]->GetPosition(0).z, 9.5f);
}

class GestureTimeScale : public GestureRecognitionTest, public ::testing::WithParamInterface<float> {};

// The pause and the wait are both game time.
TEST_P(GestureTimeScale, WaitsInGameTime) {
    MakeRecognizer();
    engine::Time::SetTimeScale(GetParam());
    Draw(drawings::Draw(drawings::Mark::Checkmark, 2));
    const double realStart = engine::Time::unscaledTime();
    WaitForResult(10);
    ASSERT_EQ(results.size(), 1u);
    // realStart is taken after Draw has spent its release frame, so that frame is added back. At
    // scale 0.5 the two game seconds take 2 / 0.5 = 4 real ones. The result can only land on a
    // frame, hence the tolerance of about one frame.
    const double realAfterLastPoint =
        engine::Time::unscaledTime() - realStart + kFrame; // + the pointer-up frame
    EXPECT_NEAR(realAfterLastPoint, 2.0 / GetParam(), kFrame * 1.01);
    // The scale is set on engine::Time and not on the fixture, so it is put back to normal here.
    engine::Time::SetTimeScale(1);
}

INSTANTIATE_TEST_SUITE_P(Scales, GestureTimeScale, ::testing::Values(1.0f, 0.5f));

// Only two frames lie between the last point of one stroke and the first of the next, far less
// than the one-second pause, so both strokes go into a single recognition.
TEST_F(GestureRecognitionTest, CrossDrawnInTwoStrokesIsOneRecognitionColouredRed) {
    auto* r = MakeRecognizer();
    Draw(drawings::Draw(drawings::Mark::Cross, 4));
    WaitForResult(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result.name, "Cross");
    const auto& points = r->PointsOn(paper);
    EXPECT_NE(points.front().strokeId, points.back().strokeId);
    const auto lines = r->LinesOn(paper);
    ASSERT_EQ(lines.size(), 2u);
    for (auto* line : lines)
        EXPECT_EQ(line->startColor, engine::Color(1, 0, 0, 1));
}

TEST_F(GestureRecognitionTest, EmptyTrainingSetGivesAnEmptyNameAndRedStrokes) {
    sdtest::TempDir emptyAssets;
    const std::string savedRoot = engine::Resources::root();
    // The empty root is needed only while the recognizer loads its templates, so it is put back
    // before anything is drawn.
    engine::Resources::SetRoot(emptyAssets.path());
    auto* r = MakeRecognizer();
    engine::Resources::SetRoot(savedRoot);
    EXPECT_TRUE(log->Contains("Loaded gestures: 0"));
    Draw(drawings::Draw(drawings::Mark::Checkmark, 1));
    WaitForResult(3);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].result.name, "");
    EXPECT_EQ(results[0].result.score, 0);
    EXPECT_EQ(r->LinesOn(paper).at(0)->startColor, engine::Color(1, 0, 0, 1));
}

TEST_F(GestureRecognitionTest, DrawingOffTheTargetsLeavesNoStroke) {
    auto* r = MakeRecognizer();
    // The centre is moved 840 pixels away from the middle of the screen, so no point of the
    // drawing hits the paper. No stroke is begun, and strokeId keeps its value of -1.
    Draw(drawings::Draw(drawings::Mark::Line, 1), {540, 1800}); // below the paper
    WaitForResult(3);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(r->PointsOn(paper).empty());
    EXPECT_EQ(r->strokeId, -1);
}

TEST_F(GestureRecognitionTest, DoesNothingUnlessSelfChecking) {
    auto* r = MakeRecognizer();
    // Switched off after the first frame, so the flag has to be respected while running. It stops
    // the recording of points as well as the recognition.
    r->SelfChecking = false;
    Draw(drawings::Draw(drawings::Mark::Checkmark, 1));
    WaitForResult(3);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(r->PointsOn(paper).empty());
}

TEST_F(GestureRecognitionTest, DeactivatedWhileWaitingItStillRecognizesLaterDrawings) {
    auto* r = MakeRecognizer();
    Draw(drawings::Draw(drawings::Mark::Checkmark, 3));
    // About 1.5 seconds after the last point lies between the pause at 1 and the result at 2, so
    // the recognition is pending.
    Advance(1.5);
    ASSERT_TRUE(r->isRecognizing);
    r->gameObject()->SetActive(false);
    // Longer than the half second that was left, so a wait that survived deactivation would have
    // delivered its result by now.
    Advance(2);
    r->gameObject()->SetActive(true);
    EXPECT_FALSE(r->isRecognizing);
    EXPECT_TRUE(results.empty());
    Draw(drawings::Draw(drawings::Mark::Line, 2), {540, 960});
    WaitForResult(3);
    ASSERT_EQ(results.size(), 1u);
}

// Clearing cancels the pending recognition quietly: no result arrives, and the warning about
// missing points is not logged either.
TEST_F(GestureRecognitionTest, StrokesClearedWhileTheRecognitionWaitsLeaveNothingToRecognize) {
    auto* r = MakeRecognizer();
    Draw(drawings::Draw(drawings::Mark::Checkmark, 3));
    Advance(1.5);
    ASSERT_TRUE(r->isRecognizing);
    r->ClearAllSprites(); // the paper went before the pause was waited out
    WaitForResult(2);
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(r->isRecognizing);
    EXPECT_FALSE(log->Contains("No points detected"));
}

TEST_F(GestureRecognitionTest, ClearAllSpritesRemovesEveryStroke) {
    auto* r = MakeRecognizer();
    Draw(drawings::Draw(drawings::Mark::Cross, 2));
    WaitForResult(3);
    const auto lines = r->LinesOn(paper);
    ASSERT_EQ(lines.size(), 2u);
    // Taken before clearing, because a Ref tests false once its object is gone, while the plain
    // pointers in lines cannot tell.
    std::vector<engine::Ref<GameObject>> lineObjects;
    for (auto* line : lines)
        lineObjects.emplace_back(line->gameObject());
    r->ClearAllSprites();
    Frames(1);
    EXPECT_TRUE(r->PointsOn(paper).empty());
    EXPECT_TRUE(r->LinesOn(paper).empty());
    for (const auto& line : lineObjects)
        EXPECT_FALSE(line);
    EXPECT_TRUE(log->Contains("All sprites and line renderers cleared."));
    // Called directly on a target without points, Recognize returns an empty name and does log the
    // warning.
    EXPECT_EQ(r->Recognize(paper).name, "");
    EXPECT_TRUE(
        log->Contains(engine::LogLevel::Warning, "No points detected on Box1. Skipping recognition."));
}

} // namespace
