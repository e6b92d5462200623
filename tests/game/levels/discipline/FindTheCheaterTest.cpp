/*
 * Plays the cheater exam with cheats started by hand and checks catching, losing the aim, the
 * cheat's timer, the ending and the aim sound. Exam builds the level and fills `look`, which
 * LookAway and LookBack steer, so it has to run before them. Cheat makes one pupil the current
 * cheater, and the tests then wait on the pupil, the level or the camera. The tuning tests need no
 * level: they only load data and read the log.
 */
#include "tests/game/levels/discipline/DisciplineFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/serialization/JsonReader.h"
#include "engine/ui/Image.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/cheater/CheaterStudent.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevel.h"
#include "game/levels/discipline/cheater/FindTheCheaterLevelValues.h"
#include "game/levels/discipline/cheater/LookAroundCam.h"

namespace {

class CheaterTest : public DisciplineTest {
protected:
    // The exam with the scheduler held off, so each test starts its own cheats.
    FindTheCheaterLevel* Exam(int cheaters = 3, float catchSpeed = 0.5f) {
        CheaterTuning tuning = DisciplineTuning::LoadCheater();
        tuning.minCheatingDelay = tuning.maxCheatingDelay = 1000;
        tuning.catchFillerSpeed = catchSpeed;
        auto values = std::make_shared<FindTheCheaterLevelValues>();
        values->numOfCheaters = cheaters;
        FindTheCheaterLevel* exam = Play<FindTheCheaterLevel>(
            LevelType::FindTheCheater, content::discipline::FindTheCheaterTemplate(tuning), values);
        exam->FindCheatersButton();
        look = exam->standingCam->GetComponent<LookAroundCam>();
        Frames(2);
        return exam;
    }
    // The middle desk of the front row sits under the reticle at rest.
    CheaterStudent* Cheat(FindTheCheaterLevel* exam, float seconds, int desk = 1) {
        // The index counts the desks still in the draw, and a catch shortens that list.
        CheaterStudent* s = exam->students[desk].get();
        // Stands in for the scheduler's own pick, which the long delay holds off.
        exam->currentCheater = s;
        s->StartCheating(seconds);
        return s;
    }
    // Only the target angle moves here. The camera swings after it over some frames, so tests wait
    // for onTarget() to change.
    void LookAway() { look->targetHorizontalAngle = 50; }
    void LookBack() { look->targetHorizontalAngle = 0; }
    LookAroundCam* look = nullptr;
};

TEST_F(CheaterTest, HoldingTheReticleTwoSecondsCatchesAndTheBellShowsTheShare) {
    FindTheCheaterLevel* exam = Exam(3);
    CheaterStudent* s = Cheat(exam, 4.5f);
    Until([&] { return s->isCheating; });
    const double held = Until([&] { return exam->correctChoices == 1; }, 5);
    // The tolerance of 2.5 frames, about 0.04 s, allows for whole-frame steps.
    EXPECT_NEAR(held, 2.0, 2.5 * kFrame); // catchFillerSpeed 0.5: two seconds of aim
    EXPECT_TRUE(s->caught());
    EXPECT_FALSE(exam->currentCheater);
    EXPECT_EQ(exam->students.size(), 7u); // the caught pupil's desk is out of the draw
    Advance(0.6);
    // One of three in floating point (integers showed 0 until the end).
    EXPECT_NEAR(exam->schoolBellFiller->fillAmount(), 1.0f / 3.0f, 1e-3);
    EXPECT_FLOAT_EQ(exam->catchFill(), 0);
}

TEST_F(CheaterTest, LookingAwayEmptiesTheBarAndLocksDetectionForAFifthOfASecond) {
    FindTheCheaterLevel* exam = Exam(3);
    CheaterStudent* s = Cheat(exam, 100);
    Until([&] { return s->isCheating; });
    // At 0.5 a second this takes about 0.8 s, so the zero checked below comes from a bar that was
    // really filling.
    Until([&] { return exam->catchFill() > 0.4f; }, 3);
    LookAway();
    Until([&] { return !look->onTarget(); }, 1);
    EXPECT_FLOAT_EQ(exam->catchFill(), 0);
    EXPECT_FALSE(look->canDetect);
    // Straight back on target: nothing fills until the lock is over.
    look->currentHorizontalAngle = look->targetHorizontalAngle = 0;
    // Angle and velocity are set together so that the camera does not swing back; the time of a
    // swing would hide the lock being measured.
    look->rotationVelocity = engine::Vector2(0);
    // Six frames are 0.1 s, half of the 0.2 s lock.
    Frames(6);
    EXPECT_FLOAT_EQ(exam->catchFill(), 0);
    Until([&] { return exam->catchFill() > 0; }, 1);
    EXPECT_TRUE(look->canDetect);
}

TEST_F(CheaterTest, TheCheatTimerStandsStillUnderTheAimAndRunsOnAfter) {
    FindTheCheaterLevel* exam = Exam(3, 0.1f); // ten seconds to catch
    // Read before Cheat, which starts the pupil directly, so the final comparison also shows that
    // such a start is not counted.
    const int before = exam->cheatsStarted();
    CheaterStudent* s = Cheat(exam, 1.0f);
    Until([&] { return s->isCheating; });
    // Three seconds at 0.1 fill the bar to about 0.3, too little for a catch to end the cheat
    // instead.
    Advance(3.0); // held the whole time: the 1 s cheat does not run out
    EXPECT_TRUE(s->isCheating);
    LookAway();
    // About 0.7 s of the cheat were left when the aim came on it.
    const double left = Until([&] { return !s->isCheating; }, 3);
    EXPECT_NEAR(left, 0.7, 0.15);
    EXPECT_FALSE(s->caught());
    EXPECT_EQ(exam->correctChoices, 0);
    EXPECT_EQ(exam->cheatsStarted(), before); // the next cheat waits its delay
}

TEST_F(CheaterTest, APupilNotCheatingIsIgnored) {
    FindTheCheaterLevel* exam = Exam(3);
    // The pupil is current and under the reticle, but StartCheating was not called. Three seconds
    // would be enough for a catch, which takes two at this speed.
    exam->currentCheater = exam->students[1];
    Advance(3.0);
    EXPECT_EQ(exam->correctChoices, 0);
    EXPECT_FLOAT_EQ(exam->catchFill(), 0);
}

TEST_F(CheaterTest, TheLastCatchEndsTheClassAfterASecondAndAHalf) {
    FindTheCheaterLevel* exam = Exam(1);
    CheaterStudent* s = Cheat(exam, 4.5f);
    Until([&] { return s->isCheating; });
    Until([&] { return exam->correctChoices == 1; }, 5);
    // 1.4 s falls just short of the 1.5 s wait, and the next 0.2 s step passes it.
    Advance(1.4);
    EXPECT_FALSE(exam->finished());
    Advance(0.2);
    EXPECT_TRUE(exam->finished());
    Advance(1.3);
    EXPECT_TRUE(exam->levelCompletePanel->gameObject()->activeSelf());
    // Exam passes no pay range, so Play's defaults of 10 and 21 apply.
    EXPECT_EQ(exam->RewardCash, 21); // 10 + (11 / 1) x 1
}

TEST_F(CheaterTest, MoreCheatersThanDesksIsCappedWithAClearError) {
    FindTheCheaterLevel* exam = Exam(20);
    // Twenty are asked for, but one pupil can be caught per desk and the room has eight.
    EXPECT_EQ(exam->numberOfCheatersToCatch, 8);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "desks"));
}

// One file carries three faults: a count of 0 falls back to 3, delays of 9 and 5 are swapped into
// order, and a text coordinate is reported with its index in the list. Reading goes on after a
// fault, so both errors reach the log.
TEST(CheaterTuningTest, ABadFileIsReportedByFileAndField) {
    engine::LogCapture log;
    engine::JsonReader reader("find_the_cheater.json");
    const CheaterTuning t = DisciplineTuning::CheaterFromJson(
        engine::Json::parse(R"({"numOfCheaters": 0, "desks": [{"x": "a", "z": 0}],
                                "minCheatingDelay": 9, "maxCheatingDelay": 5})"),
        reader);
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(t.numOfCheaters, 3);
    EXPECT_FLOAT_EQ(t.minCheatingDelay, 5);
    EXPECT_FLOAT_EQ(t.maxCheatingDelay, 9);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "desks[0].x"));
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "numOfCheaters"));
}

TEST(CheaterTuningTest, TheShippedFilesLoadCleanly) {
    engine::LogCapture log;
    const CheaterTuning cheater = DisciplineTuning::LoadCheater();
    const HallTuning hall = DisciplineTuning::LoadHall();
    EXPECT_FALSE(log->Contains(engine::LogLevel::Error, ""));
    EXPECT_GE(cheater.desks.size(), 6u);
    EXPECT_LE(cheater.desks.size(), 8u);
    ASSERT_EQ(hall.tasksData.size(), 4u);
    // Every entry is checked, since one with too few or too many tasks would not show in the count
    // of four.
    for (const TaskData& d : hall.tasksData) {
        EXPECT_GE(d.tasks.size(), 3u);
        EXPECT_LE(d.tasks.size(), 4u);
    }
}

} // namespace

namespace {

TEST_F(CheaterTest, TheAimLoopResumesOnTheCheaterAndStaysSilentWithEffectsOff) {
    // The slow speed needs ten seconds of aim, so the short spells on target below do not catch
    // the pupil and end the test early.
    FindTheCheaterLevel* exam = Exam(3, 0.1f);
    engine::AudioSource* loop = look->aimLoopAudioSource.get();
    ASSERT_NE(loop, nullptr);
    Settings::SetIsSfx(true);
    CheaterStudent* s = Cheat(exam, 100);
    Until([&] { return look->onTarget(); }, 2);
    // The sound is checked one frame after the aim lands, giving the camera an update in which to
    // start it.
    Frames(1);
    EXPECT_TRUE(loop->isPlaying() && !loop->isPaused());
    LookAway();
    Until([&] { return !look->onTarget(); }, 1);
    EXPECT_TRUE(loop->isPaused());
    LookBack();
    Until([&] { return look->onTarget(); }, 2);
    Frames(1);
    EXPECT_FALSE(loop->isPaused()) << "back on the cheater, the loop sounds again";
    // Effects off: no loop, but the lock after losing the cheater still holds.
    LookAway();
    Until([&] { return !look->onTarget(); }, 1);
    // Losing the target only pauses the loop. Stopping it here means that a loop found playing
    // later must have been started anew with effects off.
    loop->Stop();
    Settings::SetIsSfx(false);
    LookBack();
    Until([&] { return look->onTarget(); }, 2);
    Frames(1);
    EXPECT_FALSE(loop->isPlaying());
    LookAway();
    Until([&] { return !look->onTarget(); }, 1);
    EXPECT_FALSE(look->canDetect);
    // The pupil is still cheating, so the lock comes from losing the aim and not from the cheat
    // ending.
    EXPECT_TRUE(s->isCheating);
}

} // namespace
