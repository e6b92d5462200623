/*
 * Plays the blackboard chore with a simulated finger: a press on the board followed by a drag
 * moves the duster, which erases chalk from a paint mask, and a counter reports the share that is
 * left. The level counts as cleaned once a wipe has been made and that share is under the limit.
 * Wiping works only after the button is pressed and its delay has passed, so most tests call
 * Start, Begin and then Drag. The last test checks the chalk letters without a level.
 */
#include "content/chores/ChoresContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintableMesh.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/levels/chores/ChalkFont.h"
#include "game/levels/chores/EraseTheBlackboardLevel.h"
#include "game/levels/chores/EraseTheBoardLevelValues.h"
#include "game/settings/Settings.h"
#include "services/AdsManager.h"
#include "tests/game/levels/chores/ChoreTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class EraseTest : public ChoreTest {
protected:
    // With no writing given, the level gets a null one in its values and takes the writing of the
    // day instead.
    EraseTheBlackboardLevel* Start(std::shared_ptr<const BoardWriting> writing = {}) {
        auto values = std::make_shared<EraseTheBoardLevelValues>();
        values->boardMaterial = std::move(writing);
        level = Play<EraseTheBlackboardLevel>(content::chores::EraseTheBoardTemplate(),
                                              LevelType::CleanTheBoard, values);
        // A camera where the level's camera spot is, for the pointer rays.
        auto* camGo = engine::GameObject::Create("TestCamera");
        camGo->transform()->SetPosition(level->camPos->position());
        camGo->transform()->SetRotation(level->camPos->rotation());
        camera = camGo->AddComponent<engine::Camera>();
        camera->SetFieldOfView(60);
        // The level and At must use the same camera, or a screen point worked out for a spot on
        // the board would not lead back to that spot.
        level->cam = camera;
        return level;
    }
    void Begin() {
        level->CleanTheBoardButton();
        // The extra 0.05 s takes the clock past the delay, so the check does not fall on its very
        // edge.
        Advance(EraseTheBlackboardLevel::kCleanDelay + 0.05);
        ASSERT_TRUE(level->canClean);
    }
    // The screen point over the board at (u, v).
    Vector2 At(float u, float v) const {
        const engine::Transform* b = level->boardMeshRenderer->transform();
        // Treats the scale as the board's full size, so (0.5, 0.5) is the centre. With u = 0.75
        // the offset is 0.25 * 2 * half.x, a quarter of the board's width to the right.
        const Vector3 half = b->lossyScale() * 0.5f;
        const Vector3 w =
            b->position() + b->right() * ((u - 0.5f) * 2 * half.x) + b->up() * ((v - 0.5f) * 2 * half.y);
        const Vector3 s = camera->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    // A finger down at `from`, along to `to` in `steps` frames, resting `rest` frames, then up.
    void Drag(Vector2 from, Vector2 to, int steps = 20, int rest = 6, bool lift = true) {
        Down(from);
        // The press gets a frame of its own, so it is seen at `from` before the finger starts to
        // move.
        Frames(1);
        for (int k = 1; k <= steps + rest; ++k) {
            // The share is capped at 1, so the frames after `steps` hold the finger at `to`. With
            // 20 steps, k = 10 is halfway and k = 21 to 26 rest at the end.
            engine::InputFeed::PointerMove(glm::mix(from, to, std::min(1.0f, float(k) / steps)));
            Frames(1);
        }
        if (lift) {
            Up(to);
            Frames(1);
        }
    }
    float Left() const { return level->coverage->value(); }
    bool Sounding() const {
        // A paused source must not count as sounding, so both flags are asked.
        return level->dusterLoopAudioSource->isPlaying() && !level->dusterLoopAudioSource->isPaused();
    }

    EraseTheBlackboardLevel* level = nullptr;
    engine::Camera* camera = nullptr;
};

std::shared_ptr<BoardWriting> FullBoard() {
    auto w = std::make_shared<BoardWriting>();
    w->id = "full";
    // Rows of chalk 0.05 apart and almost as wide as the board, so a wipe anywhere meets some of
    // it.
    for (float v = 0.05f; v < 1; v += 0.05f)
        w->strokes.push_back({{{0.02f, v}, {0.98f, v}}, 0.03f});
    return w;
}

TEST_F(EraseTest, TheBoardShowsTheSlotsWritingAndTheDutsterWaitsForTheButton) {
    Start(FullBoard());
    EXPECT_EQ(level->writing()->id, "full");
    EXPECT_FLOAT_EQ(Left(), 1.0f);
    EXPECT_EQ(level->counter->text(), "1.0000");
    EXPECT_FALSE(level->paintableMesh->enabled());
    // Before the button a drag does nothing.
    Drag(At(0.2f, 0.5f), At(0.8f, 0.5f));
    EXPECT_FALSE(level->isDragging);
    EXPECT_FLOAT_EQ(Left(), 1.0f);
    Begin();
    EXPECT_TRUE(level->cleanItTag->activeSelf());
    EXPECT_TRUE(level->paintableMesh->enabled());
}

TEST_F(EraseTest, TheDusterWipesWhereTheFingerGoes) {
    Start(FullBoard());
    Begin();
    const Vector3 rest = level->duster->position();
    // Runs leftwards from u = 0.55 to 0.05 along the middle. Chalk right of the start and in the
    // row near v = 0.9 lies outside the stroke and must survive.
    Drag(At(0.55f, 0.5f), At(0.05f, 0.5f));
    EXPECT_FALSE(level->isDragging);
    EXPECT_LT(Left(), 1.0f);
    EXPECT_TRUE(level->erasingDone);
    EXPECT_NE(level->duster->position(), rest);
    for (float u : {0.08f, 0.3f, 0.5f})
        EXPECT_FALSE(level->paintableMesh->IsPainted({u, 0.5f})) << u;
    for (float u : {0.7f, 0.95f})
        EXPECT_TRUE(level->paintableMesh->IsPainted({u, 0.5f})) << u;
    EXPECT_TRUE(level->paintableMesh->IsPainted({0.3f, 0.9f}));
    // The counter text is the kit's plain decimal of what is left (a frame later).
    Frames(1);
    EXPECT_EQ(level->counter->text(), engine::PaintCoverageCounter::Format(Left()));
}

TEST_F(EraseTest, APressOffTheBoardStartsNoWipe) {
    Start(FullBoard());
    Begin();
    const Vector3 rest = level->duster->position();
    // The press lands off the board and the drag then crosses onto it. Where the press began
    // decides, so entering the board later starts nothing.
    Drag({20, 20}, At(0.5f, 0.5f));
    EXPECT_FALSE(level->erasingDone);
    EXPECT_EQ(level->duster->position(), rest);
    EXPECT_FLOAT_EQ(Left(), 1.0f);
}

TEST_F(EraseTest, LiftingTheFingerStopsTheDusterAndTheSound) {
    Start(FullBoard());
    // The duster's sound can be expected only with sound effects switched on.
    Settings::SetIsSfx(true);
    Begin();
    // The last argument keeps the finger down, so the stroke is still going on when it is checked.
    Drag(At(0.2f, 0.5f), At(0.4f, 0.5f), 10, 2, false);
    EXPECT_TRUE(level->isDragging);
    EXPECT_TRUE(Sounding());
    Up(At(0.4f, 0.5f));
    Frames(1);
    EXPECT_FALSE(level->isDragging);
    EXPECT_FALSE(Sounding());
    const Vector3 stopped = level->duster->position();
    // The finger moves on without a press; a stroke that had not ended would drag the duster
    // along.
    engine::InputFeed::PointerMove(At(0.8f, 0.5f));
    Frames(10);
    EXPECT_EQ(level->duster->position(), stopped);
    // Pressing on the board again goes on wiping.
    Drag(At(0.4f, 0.5f), At(0.6f, 0.5f), 10, 2, false);
    EXPECT_TRUE(level->isDragging);
    EXPECT_TRUE(Sounding());
}

TEST_F(EraseTest, AReleaseWhileAnAdBlocksInputStillEndsTheStroke) {
    Start(FullBoard());
    Settings::SetIsSfx(true);
    Begin();
    Drag(At(0.2f, 0.5f), At(0.4f, 0.5f), 10, 2, false);
    ASSERT_TRUE(Sounding());
    // Shut before the finger lifts, so the release happens while input is blocked and must still
    // end the stroke.
    AdsManager::interactable = false;
    Up(At(0.4f, 0.5f));
    Frames(2);
    EXPECT_FALSE(level->isDragging);
    EXPECT_FALSE(Sounding());
    AdsManager::interactable = true;
    Frames(2);
    EXPECT_FALSE(level->isDragging); // no stroke comes back by itself
}

TEST_F(EraseTest, ABoardAlreadyAlmostCleanWaitsForAWipe) {
    Start(FullBoard());
    // Nearly all the chalk gone before anyone wiped.
    level->paintableMesh->EraseSegment({0, 0.5f}, {1, 0.5f}, 2);
    Frames(1);
    ASSERT_LT(Left(), EraseTheBlackboardLevel::kCleanBelow);
    Begin();
    Advance(3);
    EXPECT_FALSE(level->cleaned());
    Drag(At(0.5f, 0.5f), At(0.6f, 0.5f), 5, 1);
    EXPECT_TRUE(level->cleaned());
}

TEST_F(EraseTest, CleanMeansStrictlyUnderOnePercent) {
    // 100 texels of chalk in one row; wipe all but one, then the last.
    Start(FullBoard());
    engine::PaintableMesh* mask = level->paintableMesh.get();
    // One row of 100 texels makes each texel worth exactly one percent of the starting chalk.
    mask->Resize(100, 1);
    mask->PaintRect({0, 0}, {1, 1});
    mask->Commit();
    ASSERT_EQ(mask->initialCount(), 100);
    Begin();
    level->erasingDone = true; // as after a wipe
    // Texel centres lie at (i + 0.5) / 100. The segment ends on the centre of texel 98 at 0.985,
    // and the tiny radius does not reach texel 99 at 0.995.
    mask->EraseSegment({0, 0.5f}, {0.985f, 0.5f}, 0.001f);
    ASSERT_EQ(mask->paintedCount(), 1);
    Frames(3);
    // One texel of 100 is 0.01, which equals the limit without being under it, so the level must
    // go on.
    EXPECT_FLOAT_EQ(Left(), 0.01f);
    EXPECT_FALSE(level->cleaned());
    mask->EraseAt({0.995f, 0.5f}, 0.002f);
    Frames(2);
    EXPECT_TRUE(level->cleaned());
}

TEST_F(EraseTest, TheEndingRingsTheBellSendsTheEventAndMovesOn) {
    Start(FullBoard());
    Begin();
    // Cleared first, so the 3 read below can only have been written by the ending.
    GameManager::EventDelay = 0;
    // Without a wipe on record an empty mask does not end the level, so the flag is set by hand.
    level->erasingDone = true;
    level->paintableMesh->ClearMask();
    Frames(2);
    ASSERT_TRUE(level->cleaned());
    EXPECT_FALSE(level->canClean);
    EXPECT_EQ(GameManager::EventDelay, 3);
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
    EXPECT_TRUE(level->readyForClass->gameObject()->activeSelf());
    EXPECT_TRUE(level->schoolBellAnimatedIcon->activeSelf());
    EXPECT_FALSE(level->cleanItTag->activeSelf());
    Advance(0.6);
    EXPECT_FLOAT_EQ(level->schoolBellFiller->fillAmount(), 1.0f);
    // 1.5 s after the end the next level is asked for (and opens after the fade).
    Advance(EraseTheBlackboardLevel::kFinishDelay + 0.6 + 0.5);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    // Counted again after the next level has opened, to show that moving on does not send the
    // event twice.
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
}

TEST_F(EraseTest, TheCounterTextIsNotWhatTheLevelReads) {
    // Whatever lands in the text (a comma decimal, no number at all), the
    // level judges by the kit's number.
    Start(FullBoard());
    Begin();
    level->erasingDone = true;
    for (const char* text : {"abc", "0,005", "", "nan"}) {
        level->counter->SetText(text);
        Frames(1);
        EXPECT_FALSE(level->cleaned()) << text;
    }
    // The mask is now empty while the text claims the opposite, and the level must side with the
    // mask.
    level->paintableMesh->ClearMask();
    level->counter->SetText("1,0");
    Frames(2);
    EXPECT_TRUE(level->cleaned());
}

TEST_F(EraseTest, EachDayHasItsWritingWhenTheSlotNamesNone) {
    const BoardTuning& data = content::chores::BoardData();
    ASSERT_GE(data.writings.size(), 3u);
    Start();
    // Compares addresses: the level must use the very writing held in the content data, and the
    // first day takes entry 0.
    EXPECT_EQ(level->writing(), data.writings[0].get()); // day 1
    EXPECT_FLOAT_EQ(Left(), 1.0f);
    // Shows that chalk was really drawn into the mask, since a share of 1 alone does not say how
    // much there was.
    EXPECT_GT(level->paintableMesh->initialCount(), 500);
}

TEST(ChalkFont, WritesEveryCharacterItKnowsInsideItsBox) {
    const std::string text = "AZ 09+-=*/?!.,':";
    for (char c : text)
        EXPECT_TRUE(ChalkFont::Knows(c)) << c;
    EXPECT_FALSE(ChalkFont::Knows('#'));
    // Written from (0.1, 0.2) with a height of 0.3, so v must stay between 0.2 and 0.5. The limit
    // in u comes from Width, which has to be given the same height and last argument to match.
    const auto lines = ChalkFont::Write("AB", {0.1f, 0.2f}, 0.3f, 2.0f);
    ASSERT_FALSE(lines.empty());
    const float width = ChalkFont::Width("AB", 0.3f, 2.0f);
    for (const auto& line : lines)
        for (Vector2 p : line) {
            EXPECT_GE(p.x, 0.1f - 1e-5f);
            EXPECT_LE(p.x, 0.1f + width + 1e-5f);
            EXPECT_GE(p.y, 0.2f - 1e-5f);
            EXPECT_LE(p.y, 0.5f + 1e-5f);
        }
}

} // namespace
