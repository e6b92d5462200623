/*
 * Plays two chores frame by frame with a simulated finger: sharpening pencils and refilling pens.
 * A touch starts the work and holding sends the item into the sharpener or the bottle; it comes
 * out on release, or by itself when a pen is full, and is judged, and a good one is put back and
 * moves the index on. The tests wait for a change of levelState under a time limit instead of
 * counting frames. The level pointer comes from the manager's smart pointer, so it is not read
 * once the next level has opened.
 */
#include "content/chores/ChoresContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/chores/RefillInk.h"
#include "game/levels/chores/SharpenThePencilLevel.h"
#include "game/progress/GameData.h"
#include "services/AdsManager.h"
#include "tests/game/levels/chores/ChoreTest.h"

#include <functional>
#include <map>

namespace {

using S = SharpenPencilLevelState;
using R = RefillInkLevelState;
using Verdict = SharpenThePencilLevel::Verdict;

// Starts from the content's own tuning and replaces just the pencils, so a test chooses how many
// there are and keeps the other values.
SharpenTuning Pencils(int n) {
    SharpenTuning t = content::chores::SharpenData();
    t.pencils.assign(n, engine::Color::White());
    return t;
}

// Makes one pen for each entry of `fills`, where 0 is empty and 1 is full.
RefillTuning Pens(std::vector<float> fills) {
    RefillTuning t = content::chores::RefillData();
    t.pens.clear();
    for (float f : fills)
        t.pens.push_back({engine::Color::White(), f});
    return t;
}

// Drives a pencil through its states for the tests. An ASSERT that fails inside a void helper
// leaves that helper alone and the test body goes on, so one failure here can be followed by
// others.
class SharpenTest : public ChoreTest {
protected:
    // A day of `slots` Sharpen the pencil slots of `pencils` pencils.
    static Day PencilDay(int pencils, int slots, bool classSelection) {
        Day day;
        day.subjectDatas.push_back({"Class_0", SubjectType::GeneralKnowledge, 10, 20, true, false});
        LevelData slot;
        slot.level = content::chores::SharpenThePencilTemplate(Pencils(pencils));
        slot.levelType = LevelType::SharpenThePencil;
        slot.hasClassSelection = classSelection;
        day.levelsData.assign(slots, slot);
        return day;
    }
    SharpenThePencilLevel* Start(int pencils = 3) {
        level = Play<SharpenThePencilLevel>(content::chores::SharpenThePencilTemplate(Pencils(pencils)),
                                            LevelType::SharpenThePencil);
        return level;
    }
    // The tip is a blend shape weight: 0 is sharp, 50 is nearly there and 100 is blunt.
    float Tip() const { return level->currentTip(); }
    void SetTip(float w) { level->CurrentPencil().nibRenderer->SetBlendShapeWeight(0, w); }
    // Also a blend shape weight, which grows as the pencil wears: 0 is unworn and 100 is the end
    // of the range.
    float Length() { return level->CurrentPencil().lengthRenderer->GetBlendShapeWeight(0); }
    // Holds until the current pencil is in the sharpener and has turned a while.
    void SharpenAWhile() {
        Down();
        ASSERT_TRUE(Until([&] { return level->levelState == S::PencilSharpening; }));
        // These extra frames wear some length off, which the tests on wear depend on.
        Frames(20);
    }
    // Takes the current pencil out with its tip set to `tip`, and waits for the verdict.
    void WithdrawWith(float tip) {
        // Sharpening draws the tip anew at random, so the value is set right before the release,
        // with no frame in between to overwrite it.
        SetTip(tip); // as the last frame of sharpening drew it
        Up();
        // Waits out the sharpening state too, because the release is noticed on a later frame;
        // checking for the removing state alone would return too early.
        ASSERT_TRUE(Until([&] {
            return level->levelState != S::PencilRemoving && level->levelState != S::PencilSharpening;
        }));
    }
    void SharpenToPerfect() {
        SharpenAWhile();
        WithdrawWith(0);
    }
    SharpenThePencilLevel* level = nullptr;
};

TEST_F(SharpenTest, PencilsStartBluntAndTheFirstWaitsForATouch) {
    Start();
    for (const Pencil& p : level->pencils)
        EXPECT_EQ(p.nibRenderer->GetBlendShapeWeight(0), SharpenThePencilLevel::kBluntTip);
    // Two seconds without a touch show that the first pencil is not lifted by a timer.
    Advance(2);
    EXPECT_EQ(level->levelState, S::Idle);
    Down();
    Frames(2);
    EXPECT_EQ(level->levelState, S::PencilPicking);
    // The lift has already had two frames, so a full MoveDuration takes it past its end.
    Advance(DeskChore::MoveDuration);
    EXPECT_NE(level->levelState, S::PencilPicking);
}

TEST_F(SharpenTest, TipDrawsComeAtTheirOwnRates) {
    struct Row {
        const char* draw;
        std::function<void(SharpenThePencilLevel&)> step;
        // For the nib row, 0, 3, 6 and 9 are four of the ten digits, hence 0.4 for sharp; the
        // other 0.6 is shared equally, 0.3 and 0.3.
        double sharp, nearly, blunt;
    } rows[] = {
        // A frame of sharpening: sharp one time in two, nearly or blunt one in four each.
        {"sharpening", [](SharpenThePencilLevel& l) { l.SharpenPencil(); }, 0.5, 0.25, 0.25},
        // The spare draw: sharp when 0-9 divides by 3, else nearly or blunt alike.
        {"nib", [](SharpenThePencilLevel& l) { l.Nib(); }, 0.4, 0.3, 0.3},
    };
    Start();
    // Set by hand so that the draws can be called directly; no frame runs in the rest of this
    // test, so nothing else moves the state on.
    level->levelState = S::PencilSharpening;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.draw);
        engine::Random::InitState(20261225);
        std::map<float, int> seen;
        // With 40000 draws the standard deviation of a rate is at most sqrt(0.25 / 40000) =
        // 0.0025, so the margin of 0.01 below is four deviations wide. The fixed seed makes the
        // counts repeatable.
        constexpr int kDraws = 40000;
        std::vector<float> first;
        for (int i = 0; i < kDraws; ++i) {
            row.step(*level);
            ++seen[Tip()];
            if (i < 50) first.push_back(Tip());
        }
        // Must come before the lookups below, since seen[0] on a map would add a missing key and
        // hide that it was never drawn.
        ASSERT_EQ(seen.size(), 3u) << "only 0, 50 and 100 are drawn";
        EXPECT_NEAR(seen[0] / double(kDraws), row.sharp, 0.01);
        EXPECT_NEAR(seen[50] / double(kDraws), row.nearly, 0.01);
        EXPECT_NEAR(seen[100] / double(kDraws), row.blunt, 0.01);
        // The same seed draws the same tips.
        engine::Random::InitState(20261225);
        for (int i = 0; i < 50; ++i) {
            row.step(*level);
            EXPECT_EQ(Tip(), first[i]) << i;
        }
    }
}

TEST_F(SharpenTest, TheTipIsJudgedWhenThePencilIsOut) {
    struct Row {
        float tip;
        Verdict verdict;
        const char* badge;
    } rows[] = {{50, Verdict::NearlyThere, "NearlyThere"},
                {100, Verdict::NotSharp, "NotSharp"},
                {0, Verdict::Perfect, "Perfect"}};
    Start();
    int judged = 0;
    // The two failing tips come first because a perfect one puts the pencil away. All three rows
    // are therefore played with pencil 0, which goes back into the sharpener after each failure.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tip);
        SharpenAWhile();
        WithdrawWith(row.tip);
        EXPECT_EQ(level->lastVerdict(), row.verdict);
        EXPECT_EQ(level->judgements(), ++judged);
        EXPECT_TRUE(
            level->transform()->Find(std::string("LevelCanvas/") + row.badge)->gameObject()->activeSelf());
    }
    // Only the sharp one is put back.
    EXPECT_TRUE(Until([&] { return level->currentPencilIndex == 1; }, 1));
}

TEST_F(SharpenTest, ReleasedBeforeTheSharpenerItComesBackUnsharpened) {
    Start();
    Down();
    ASSERT_TRUE(Until([&] { return level->levelState == S::PencilGoingToSharpen; }));
    Frames(10); // part of the way in
    Up();
    ASSERT_TRUE(Until([&] { return level->levelState == S::PencilRemoved; }));
    // The pencil never got as far as sharpening, so no length is worn off.
    EXPECT_EQ(Length(), 0);
    EXPECT_EQ(level->lastVerdict(), Verdict::NotSharp); // the tip as it was: blunt
    // A new touch sends it straight back in.
    Down();
    Frames(2);
    EXPECT_EQ(level->levelState, S::PencilGoingToSharpen);
}

TEST_F(SharpenTest, ANotSharpPencilGoesBackInAndKeepsWearingDown) {
    Start();
    SharpenAWhile();
    WithdrawWith(50);
    // Read once the pencil is out, when wear has stopped, so it can be compared with the length
    // after the second visit.
    const float worn = Length();
    EXPECT_GT(worn, 0);
    Frames(10);
    EXPECT_EQ(level->levelState, S::PencilRemoved); // waits for a touch
    SharpenAWhile();
    EXPECT_GT(Length(), worn); // sharpening goes on from where it stopped
    WithdrawWith(0);
    EXPECT_EQ(level->lastVerdict(), Verdict::Perfect);
}

TEST_F(SharpenTest, LengthStopsAtAHundred) {
    Start();
    // Fast enough to run past the end of the range within the frames below; the exact comparison
    // then shows that the length is capped and not merely close to 100.
    level->lengthSpeed = 400;
    SharpenAWhile();
    Frames(30);
    EXPECT_EQ(Length(), 100);
}

TEST_F(SharpenTest, BellFillsAShareAPencilAndTheClassEndsWithTheThirdLift) {
    Start();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        SharpenToPerfect();
        ASSERT_TRUE(Until([&] { return level->currentPencilIndex == i + 1; }));
        // Gives the bell time to reach its new level before it is compared; after the second
        // pencil, for example, that is 2 / 3.
        Advance(0.6);
        EXPECT_NEAR(level->schoolBellFiller->fillAmount(), (i + 1) / 3.0f, 1e-4f);
        // The third pencil is lifted as soon as the second is down.
        EXPECT_EQ(CountSent("Day_1_Class_1_End"), i == 0 ? 0 : 1);
        // The next pencil is lifted by itself.
        if (i < 2) {
            EXPECT_TRUE(Until([&] { return level->levelState == S::PencilPicked; }, 2));
        }
    }
    EXPECT_EQ(level->levelState, S::Complete);
    EXPECT_TRUE(level->readyForClass->gameObject()->activeSelf());
    EXPECT_FALSE(level->finishing());
    ASSERT_TRUE(Until([&] { return level->finishing(); }, DeskChore::kFinishDelay));
    EXPECT_TRUE(level->schoolBellAnimatedIcon->activeSelf());
    EXPECT_FALSE(level->schoolBellIcon->gameObject()->activeSelf());
    EXPECT_EQ(level->RewardCash, 10);
    EXPECT_FALSE(level->levelCompletePanel->gameObject()->activeSelf());
    // The next level opens; the chore paid nothing.
    Advance(2);
    EXPECT_EQ(GameManager::LevelNum(), 1);
    EXPECT_EQ(GameData::Cash(), 0);
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
}

// The same flow with one or two pencils, where there is no third lift to end the class. The event
// must then come with the last lift there is, and still just once.
class FewPencilsTest : public SharpenTest, public ::testing::WithParamInterface<int> {};

TEST_P(FewPencilsTest, TheClassEndsWithTheLastLift) {
    const int n = GetParam();
    Start(n);
    for (int i = 0; i < n; ++i) {
        // With two pencils the second round reads this right after the first is put back and
        // before the second is lifted, so the count must still be 0.
        EXPECT_EQ(CountSent("Day_1_Class_1_End"), 0);
        SharpenToPerfect();
        ASSERT_TRUE(Until([&] { return level->currentPencilIndex == i + 1; }));
    }
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
    // The level's own count has to agree with the events that were sent.
    EXPECT_EQ(level->classEndsSent(), 1);
}

INSTANTIATE_TEST_SUITE_P(OneOrTwo, FewPencilsTest, ::testing::Values(1, 2));

TEST_F(SharpenTest, AnAdCountdownTakesThePencilOutOfTheSharpener) {
    Start();
    SharpenAWhile();
    // The flag is static and does not belong to this level, so the test sets it back before it
    // ends.
    AdsManager::interactable = false;
    Frames(1);
    EXPECT_EQ(level->levelState, S::PencilRemoving);
    // Still held, but the gate keeps it coming out.
    ASSERT_TRUE(Until([&] { return level->levelState == S::PencilRemoved; }, 3));
    Frames(30);
    EXPECT_EQ(level->levelState, S::PencilRemoved); // nothing else while the gate is shut
    AdsManager::interactable = true;
}

TEST_F(SharpenTest, AChoreLastInTheDayEndsItWithTheEndOfDayPanel) {
    const Day day = PencilDay(1, 1, false);
    // Two equal days with one slot each: finishing the single slot ends the first day, and DayNum
    // counts from zero, so the second day reads as 1.
    GameManager* gm = MakeManager({day, day});
    Frames(1);
    level = dynamic_cast<SharpenThePencilLevel*>(gm->currentLevel.get());
    ASSERT_NE(level, nullptr);
    SharpenToPerfect();
    ASSERT_TRUE(Until([&] { return level->finishing(); }, 3));
    Advance(1.5);
    EXPECT_EQ(GameManager::DayNum(), 1);
    EXPECT_TRUE(gm->nextLevelPanel->activeSelf());
    EXPECT_TRUE(gm->nextLevelButtonEndDay->activeSelf());
    EXPECT_FALSE(level->levelCompletePanel->gameObject()->activeSelf()); // never shown by a chore
    EXPECT_EQ(GameData::Cash(), 0);
}

TEST_F(SharpenTest, ADayThatOpensWithTheChoreOpensItStraightAfterTheClassChoice) {
    GameManager* gm = MakeManager({PencilDay(3, 2, true)});
    Frames(1);
    // Until the class is chosen no level exists, which is why the pointer is taken after the start
    // call below and not here.
    ASSERT_EQ(classSelection->setUps, 1); // the day waits on the class choice
    ASSERT_EQ(gm->currentLevel.get(), nullptr);
    // What taking the class does when the waiting level is this chore: no fade, a camera blend.
    classSelection->classSelectionDone = true;
    gm->StartNextLevelWithoutTransition(false);
    level = dynamic_cast<SharpenThePencilLevel*>(gm->currentLevel.get());
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->instant);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    Frames(1);
    // And it plays.
    SharpenToPerfect();
    EXPECT_TRUE(Until([&] { return level->currentPencilIndex == 1; }, 1));
}

class RefillTest : public ChoreTest {
protected:
    // By default three empty pens; a test passes other fills to start part of the way or to
    // shorten the filling.
    RefillInk* Start(std::vector<float> fills = {0, 0, 0}) {
        level =
            Play<RefillInk>(content::chores::RefillInkTemplate(Pens(std::move(fills))), LevelType::RefillInk);
        return level;
    }
    RefillInk* level = nullptr;
};

TEST_F(RefillTest, AFullPenComesOutByItselfWhileStillHeld) {
    Start();
    // At speed 1 an empty pen takes about one second to fill, hence the limit of 1.1 s below.
    level->fillSpeed = 1;
    Down();
    ASSERT_TRUE(Until([&] { return level->levelState == R::PenFilling; }));
    EXPECT_TRUE(Until([&] { return level->levelState == R::PenRemoving; }, 1.1));
    EXPECT_GE(level->CurrentPen().fillAmount, 1.0f);
    // The finger is still down, so it was the full pen and not a release that ended the filling.
    EXPECT_TRUE(DeskChore::Held());
    ASSERT_TRUE(Until([&] { return level->levelState != R::PenRemoving; }));
    EXPECT_TRUE(level->lastFull());
    EXPECT_TRUE(level->perfect->gameObject()->activeSelf());
    Frames(2);
    EXPECT_EQ(level->currentPenIndex, 1); // capped and put back; the finger never came up
}

TEST_F(RefillTest, FillingInSeveralVisitsKeepsTheInk) {
    Start({0.3f, 0, 0});
    level->fillSpeed = 1;
    Pen& pen = level->CurrentPen();
    // The travel of the refill is measured on its local x, the same axis that is compared after
    // the first visit.
    const float startY = pen.refill->localPosition().x;
    Down();
    ASSERT_TRUE(Until([&] { return level->levelState == R::PenFilling; }));
    Advance(0.3);
    Up();
    ASSERT_TRUE(Until([&] { return level->levelState == R::PenRemoved; }));
    const float first = pen.fillAmount;
    // The pen starts at 0.3 and gains about 0.3 in 0.3 s at speed 1, so it should hold about 0.6;
    // the range leaves room for the frames around the hold.
    EXPECT_GT(first, 0.5f);
    EXPECT_LT(first, 0.75f);
    EXPECT_FALSE(level->lastFull());
    EXPECT_TRUE(level->nearlyThere->gameObject()->activeSelf());
    const float refillAt = pen.refill->localPosition().x;
    EXPECT_GT(refillAt, startY);
    // The refill's place follows the ink in a straight line between its empty and full positions.
    EXPECT_NEAR(refillAt, glm::mix(level->unfillPos, level->fillPos, first).x, 1e-5f);
    // Back to the bottle: the fill goes on from what the pen holds.
    Down();
    ASSERT_TRUE(Until([&] { return level->levelState == R::PenFilling; }));
    Frames(1);
    EXPECT_GE(pen.fillAmount, first);
    // One frame adds about 1 / 60, or 0.017, so a larger jump would mean that the fill did not
    // resume from the ink already held.
    EXPECT_LT(pen.fillAmount, first + 0.05f);
}

TEST_F(RefillTest, ATouchWhileTheCapSlidesOffIsIgnored) {
    Start();
    Down();
    ASSERT_TRUE(Until([&] { return level->levelState == R::PenPicked; }));
    EXPECT_TRUE(level->CurrentPen().cover->gameObject()->activeSelf());
    Frames(3);
    EXPECT_EQ(level->levelState, R::PenPicked); // held, but the cap is still on its way
    // The cap is hidden when its slide ends. From then on the touch that was held all along
    // counts, without a new press.
    ASSERT_TRUE(Until([&] { return !level->CurrentPen().cover->gameObject()->activeSelf(); }, 1));
    Frames(2);
    EXPECT_EQ(level->levelState, R::PenGoingToFill);
}

TEST_F(RefillTest, ThreePensFillTheBellAndEndTheClassOnTheThirdLift) {
    // Nearly full pens leave about 0.1 s of filling each, so the time goes mostly into the moves
    // between states.
    Start({0.9f, 0.9f, 0.9f});
    level->fillSpeed = 1;
    Down(); // held throughout: each pen fills, comes out and the next is lifted
    ASSERT_TRUE(Until([&] { return level->levelState == R::Complete; }, 20));
    Up();
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
    Advance(0.6);
    EXPECT_NEAR(level->schoolBellFiller->fillAmount(), 1.0f, 1e-4f);
    for (const Pen& p : level->pens) {
        EXPECT_TRUE(p.cover->gameObject()->activeSelf()); // capped again
        // The pen has to land where it was picked up, not just reach the state that follows.
        EXPECT_NEAR(glm::length(p.t->position() - p.startPos), 0, 1e-3f);
    }
    // Covers the finish delay and then the change to the next level.
    Advance(DeskChore::kFinishDelay + 1.5);
    EXPECT_EQ(GameManager::LevelNum(), 1);
}

} // namespace
