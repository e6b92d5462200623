/*
 * Plays the bag check level headlessly and checks its decisions, fines, pay, queue, break panel
 * and result sequence. The fixture builds a one-slot day from a list of items, a pupil count and a
 * pay range, then presses the level's own button handlers, or taps the real buttons in the last
 * test. Simulated time moves through Until, which waits for a state, and Advance, which runs for a
 * set span, so a decision can be pressed only after Start and once the scan has finished. Pay is
 * checked against one rule: the minimum, plus the truncated share (max - min) / pupils for each
 * correct choice, less the fines.
 */
#include "game/levels/checks/CheckTheBag.h"
#include "content/checks/ChecksContent.h"
#include "content/students/StudentModels.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckTheBagLevelValues.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/CheckTheBagTuning.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "tests/game/support/LevelPlayTest.h"

#include <functional>
#include <set>

namespace {

// One frame at 60 per second. Timed checks use it as slack, because an event falls on a frame and
// not at an exact instant.
constexpr double kFrame = 1.0 / 60.0;

// The picture key is derived from the name, so "pencil" gets "item/pencil". The item cycling test
// relies on this to match the shown picture with the current item.
BagItem Item(const std::string& name, bool allowed) {
    return {"item/" + name, allowed, name, engine::Color::White()};
}

class CheckTheBagTest : public LevelPlayTest {
protected:
    // One Check the bag slot of `students` pupils on a day paying 10..20.
    CheckTheBag* Play(std::vector<BagItem> items, int students, int minPay = 10, int maxPay = 20) {
        // The completion test expects the male teacher to be the visible one, so the character is
        // pinned here and not left to saved data.
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        CheckTheBagTuning tuning;
        tuning.items = std::move(items);
        tuning.numOfStudents = students;
        LevelData slot;
        slot.level = content::checks::CheckTheBagTemplate(tuning);
        slot.levelType = LevelType::CheckTheBag;
        auto values = std::make_shared<CheckTheBagLevelValues>();
        // The pupil count goes into both the tuning and the level values, and the two are kept
        // equal so that the queue and the pay share agree.
        values->numOfStudents = students;
        slot.levelValues = values;
        PlaySlot(slot, minPay, maxPay);
        return Bag();
    }

    // Looked up afresh on each call. Several tests play one level after another in a loop, and a
    // stored pointer would still refer to the destroyed level.
    CheckTheBag* Bag() const { return Playing<CheckTheBag>(); }
    LevelCompletePanel* Panel() const { return Bag()->levelCompletePanel.get(); }

    // Waits for the scan to end before pressing, then returns straight after the press. Walking
    // off, fines and the break panel are still to come, so callers wait for those themselves.
    void Decide(bool allow) {
        Until([&] { return Bag()->deciding(); });
        allow ? Bag()->AllowButton() : Bag()->DontAllowButton();
    }
    void Start() { Bag()->TapToStartButton(); }
};

// ---- decisions and their fines ----------------------------------------

enum class Settle { None, Pay, Detention };

// One decision for a single pupil and what it must cost. A choice is correct when allow equals
// itemAllowed.
struct DecisionRow {
    const char* what;
    bool itemAllowed;
    bool allow;
    // None also states that no fine panel may open. Only refusing an allowed item opens one, while
    // allowing a forbidden item is fined without asking.
    Settle settle;
    // Total fine once settled: 10 for letting a forbidden item in, 20 for paying after a wrong
    // refusal, 0 when detention replaces the payment.
    int fine;
    int correct;
};

class CheckTheBagDecisionTest : public CheckTheBagTest, public ::testing::WithParamInterface<DecisionRow> {};

// Runs one pupil through the whole class for each row. With a single pupil the share is (20 - 10)
// / 1 = 10, so a right choice earns 20, a forbidden item let in earns 10 - 10 = 0, and a paid
// wrong refusal earns 10 - 20 = -10.
TEST_P(CheckTheBagDecisionTest, FineAndCorrectChoice) {
    const DecisionRow& row = GetParam();
    Play({Item("thing", row.itemAllowed)}, 1);
    Start();
    Decide(row.allow);
    if (row.settle != Settle::None) {
        ASSERT_TRUE(Bag()->fineOpen());
        EXPECT_TRUE(Bag()->fineUi->activeSelf());
        // Both ways of settling must close the panel within the press itself, since the next lines
        // check it with no frame run in between.
        row.settle == Settle::Pay ? Bag()->PayFineButton() : Bag()->DetentionButton();
        EXPECT_FALSE(Bag()->fineOpen());
        EXPECT_FALSE(Bag()->fineUi->activeSelf());
    } else {
        EXPECT_FALSE(Bag()->fineOpen());
    }
    Until([&] { return Bag()->finished(); });
    EXPECT_EQ(Panel()->fineValue, row.fine);
    EXPECT_EQ(Bag()->correctChoices, row.correct);
    // The fine label belongs to the forbidden item that was let in. A wrong refusal is handled by
    // the panel and leaves the label hidden.
    EXPECT_EQ(Bag()->FineText->activeSelf(), row.allow && !row.itemAllowed);
    // One pupil on a 10..20 day: 10 + 10 per correct choice, less the fines.
    EXPECT_EQ(Bag()->RewardCash, 10 + 10 * row.correct - row.fine);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CheckTheBagDecisionTest,
    ::testing::Values(DecisionRow{"AllowAllowed", true, true, Settle::None, 0, 1},
                      DecisionRow{"AllowForbidden", false, true, Settle::None, 10, 0},
                      DecisionRow{"RefuseForbidden", false, false, Settle::None, 0, 1},
                      DecisionRow{"RefuseAllowedThenPay", true, false, Settle::Pay, 20, 0},
                      DecisionRow{"RefuseAllowedThenDetention", true, false, Settle::Detention, 0, 0}),
    [](const ::testing::TestParamInfo<DecisionRow>& info) { return std::string(info.param.what); });

// ---- the fine is settled once ------------------------------------------

TEST_F(CheckTheBagTest, LateDetentionRewardAfterPayingSettlesNothing) {
    ScriptedMediationAds ads;
    // Holds the reward back until CompleteRewarded is called, so the test can put other presses
    // between the detention press and its reward.
    ads.completeImmediately = false;
    ServiceBackends::Mediation().Register(&ads);
    Play({Item("pencil", true)}, 2);
    Start();
    Decide(false);
    ASSERT_TRUE(Bag()->fineOpen());
    Bag()->DetentionButton(); // the ad is still playing...
    Bag()->PayFineButton();   // ...when the player pays after all
    Bag()->PayFineButton();   // a second press pays nothing more
    EXPECT_EQ(Panel()->fineValue, 20);
    ads.CompleteRewarded(); // the late reward
    EXPECT_EQ(Panel()->fineValue, 20);

    // The first pupil leaves once: the second walks up, is checked, and the level ends.
    Until([&] { return Bag()->currentStudentIndex == 1; });
    Decide(true);
    Until([&] { return Bag()->finished(); });
    // The index counts pupils who are done. Had the late reward dismissed the first pupil a second
    // time, the count would no longer match the two pupils checked.
    EXPECT_EQ(Bag()->currentStudentIndex, 2);
    EXPECT_EQ(Panel()->fineValue, 20);
    // The backend was registered by the address of a local object, so it is cleared before that
    // object goes out of scope.
    ServiceBackends::ClearAll();
}

// A reward belongs to the pupil whose detention was requested. Here the first pupil's reward
// arrives while the second pupil's panel is open, a state that looks the same if the level checks
// merely that some fine is pending.
TEST_F(CheckTheBagTest, LateRewardDoesNotSettleTheNextPupilsFine) {
    ScriptedMediationAds ads;
    ads.completeImmediately = false;
    ServiceBackends::Mediation().Register(&ads);
    Play({Item("pencil", true)}, 2);
    Start();
    Decide(false);
    Bag()->DetentionButton();
    Bag()->PayFineButton();
    Until([&] { return Bag()->currentStudentIndex == 1; });
    Decide(false); // the second pupil's fine panel is up
    ASSERT_TRUE(Bag()->fineOpen());
    ads.CompleteRewarded(); // the first pupil's reward arrives only now
    EXPECT_TRUE(Bag()->fineOpen());
    EXPECT_TRUE(Bag()->fineUi->activeSelf());
    ServiceBackends::ClearAll();
}

TEST_F(CheckTheBagTest, DeclinedDetentionLeavesThePanelOpen) {
    ScriptedMediationAds ads;
    // The ad is shown but ends without a reward, so it must neither waive the fine nor close the
    // panel.
    ads.rewardEarned = false;
    ServiceBackends::Mediation().Register(&ads);
    Play({Item("pencil", true)}, 1);
    Start();
    Decide(false);
    Bag()->DetentionButton();
    EXPECT_EQ(ads.CountShown(AdType::REWARDED, CheckTheBag::kDetentionPlacement), 1);
    EXPECT_TRUE(Bag()->fineOpen());
    // Ten seconds with no press show that the class waits for the fine to be settled and does not
    // time out.
    Advance(10);
    EXPECT_FALSE(Bag()->finished());
    Bag()->PayFineButton(); // paying is always possible
    Until([&] { return Bag()->finished(); });
    EXPECT_EQ(Panel()->fineValue, 20);
    ServiceBackends::ClearAll();
}

// ---- items ----------------------------------------------------------------

TEST_F(CheckTheBagTest, MorePupilsThanItemsCycleThroughTheShuffledPick) {
    Play({Item("a", true), Item("b", true), Item("c", true)}, 5);
    // The pick holds min(items, pupils) entries, here 3 for 5 pupils. The size must hold before
    // the loop below indexes with k % 3.
    ASSERT_EQ(Bag()->randomizedBagItems.size(), 3u);
    std::set<std::string> picked;
    for (const BagItem& item : Bag()->randomizedBagItems)
        picked.insert(item.name);
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));

    Start();
    for (int k = 0; k < 5; ++k) {
        Until([&] { return Bag()->deciding(); });
        EXPECT_EQ(Bag()->currentStudentIndex, k);
        // Pupils 0 to 4 get entries 0, 1, 2, 0, 1 of the shuffled pick, so the order repeats and
        // is not shuffled again.
        EXPECT_EQ(Bag()->currentBagItem.name, Bag()->randomizedBagItems[k % 3].name) << "pupil " << k;
        EXPECT_EQ(Bag()->itemImage->sprite(), "item/" + Bag()->currentBagItem.name);
        Bag()->AllowButton();
        // With more than two pupils the break panel opens after the second one, and the third does
        // not come up until Continue is pressed.
        if (k == 1) {
            Until([&] { return Bag()->continuePanel->activeSelf(); });
            Bag()->ContinueButton();
        }
    }
    Until([&] { return Bag()->finished(); });
}

// Twelve differently named items for four pupils: four names in the set mean that the pick drew no
// item twice.
TEST_F(CheckTheBagTest, FewerPupilsThanItemsGetDistinctItems) {
    std::vector<BagItem> items;
    for (int i = 0; i < 12; ++i)
        items.push_back(Item("i" + std::to_string(i), i % 2 == 0));
    Play(items, 4);
    ASSERT_EQ(Bag()->randomizedBagItems.size(), 4u);
    std::set<std::string> names;
    for (const BagItem& item : Bag()->randomizedBagItems)
        names.insert(item.name);
    EXPECT_EQ(names.size(), 4u);
}

struct BrokenItemsCase {
    const char* name;
    bool emptyList; // else one item without a picture
    const char* error;
};

// Bad item data never strands the player: the class ends through the normal
// result (no decision taken, the pay for none right) with the error logged.
TEST_F(CheckTheBagTest, BrokenItemsEndTheClassThroughTheResult) {
    const BrokenItemsCase cases[] = {
        {"empty item list", true, "randomizedBagItems is null or empty!"},
        {"item without a picture", false, "Sprite is null for BagItem at index 0!"},
    };
    for (const BrokenItemsCase& c : cases) {
        SCOPED_TRACE(c.name);
        BagItem blank = Item("x", true);
        // The name stays and only the picture key is emptied, which separates a picture fault from
        // an empty list.
        blank.sprite.clear();
        Play(c.emptyList ? std::vector<BagItem>{} : std::vector<BagItem>{blank}, 2);
        Start();
        Until([&] { return Bag()->finished(); }, 8);
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, c.error));
        // The class has ended without asking for a decision, which is why the pay below is the
        // bare minimum of 10 with no share and no fine.
        EXPECT_FALSE(Bag()->deciding());
        Advance(1.3);
        EXPECT_TRUE(Panel()->gameObject()->activeSelf());
        EXPECT_EQ(Bag()->correctChoices, 0);
        EXPECT_EQ(Bag()->RewardCash, 10);
        // Both the manager and the level are destroyed, and frames are run before the next row
        // plays, so that lookups then find the new level and not this one.
        engine::Destroy(GameManager::Instance->gameObject());
        engine::Destroy(Bag()->gameObject());
        Frames(2);
    }
}

// Needs no running level, so it is a plain test. The error must name both the file and the field,
// so that whoever edits the data can find the fault.
TEST(CheckTheBagTuning, AnEmptyItemListIsRefusedNamingFileAndField) {
    engine::LogCapture log;
    const auto json = engine::Json::parse(R"({"numOfStudents": 3, "items": []})");
    const CheckTheBagTuningResult r = CheckTheBagTuningLoader::FromJson(json, "checks/check_the_bag.json");
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.errors.empty());
    EXPECT_NE(r.errors[0].find("checks/check_the_bag.json"), std::string::npos) << r.errors[0];
    EXPECT_NE(r.errors[0].find("items"), std::string::npos) << r.errors[0];
}

// ---- queue and pupils --------------------------------------------------

TEST_F(CheckTheBagTest, QueueSpawnsDistinctPupilsAlongTheLevelsForward) {
    Play({Item("a", true)}, 4);
    ASSERT_EQ(Bag()->students.size(), 4u);
    std::set<std::string> models;
    const engine::Vector3 head = Bag()->studentSpawnPos->position();
    for (int i = 0; i < 4; ++i) {
        CheckTheBagStudent* s = Bag()->students[i].get();
        ASSERT_TRUE(s->model);
        models.insert(s->model->studentName);
        // Pupil i stands i gaps from the spawn point along the level's own forward direction, so
        // pupil 0 is exactly on it and the queue turns with the level.
        const engine::Vector3 want = head + Bag()->transform()->forward() * (Bag()->studentPosGap * i);
        EXPECT_NEAR(glm::length(s->transform()->position() - want), 0.0f, 1e-4f) << i;
        EXPECT_TRUE(s->model->bag->activeSelf());
        const Expression e = s->model->Expression();
        // Either face is accepted because the starting expression may differ from pupil to pupil.
        EXPECT_TRUE(e == Expression::Nerd || e == Expression::Idle);
    }
    EXPECT_EQ(models.size(), 4u);
}

// ---- break panel ----------------------------------------------------------

TEST_F(CheckTheBagTest, BreakPanelShowsOnceAfterTheSecondOfMoreThanTwo) {
    // Rows sit on both sides of the limit: two pupils give no break, as the class is over by then,
    // and three are the fewest that do. Five show that the panel does not come back after the
    // fourth.
    struct Row {
        int students;
        bool shows;
    } rows[] = {{1, false}, {2, false}, {3, true}, {5, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.students);
        Play({Item("a", true)}, r.students);
        Start();
        int shown = 0;
        for (int k = 0; k < r.students; ++k) {
            Decide(true);
            // Ends on whichever comes first: the panel, the end of the class, or the index moving
            // past pupil k. The last exit covers pupils with no break after them, and the returned
            // time is how long the wait took.
            const double left = Until([&] {
                return Bag()->continuePanel->activeSelf() || Bag()->finished() ||
                       Bag()->currentStudentIndex > k;
            });
            if (Bag()->continuePanel->activeSelf()) {
                ++shown;
                // The index has already moved on to the third pupil when the panel opens, so
                // continuing does not have to advance it.
                EXPECT_EQ(Bag()->currentStudentIndex, 2);
                // An allowed pupil is gone 4.6 s after the decision.
                EXPECT_NEAR(left, 4.6, 2 * kFrame);
                Bag()->ContinueButton();
                EXPECT_FALSE(Bag()->continuePanel->activeSelf());
            }
        }
        Until([&] { return Bag()->finished(); });
        EXPECT_EQ(shown, r.shows ? 1 : 0);
        // A fresh level for the next row.
        GameManager::Instance->currentLevel.Reset();
        engine::Runtime::Current().Destroy(GameManager::Instance->gameObject());
        Frames(1);
    }
}

// Leaving early pays for the two correct checks made, but the share is still split over all four
// pupils. The two who were not checked add nothing to the pay and lower the stars.
TEST_F(CheckTheBagTest, EndClassAtTheBreakPaysForTheChecksSoFar) {
    // 4 pupils on a 10..30 day: share (30 - 10) / 4 = 5 per correct choice.
    Play({Item("a", true)}, 4, 10, 30);
    Start();
    Decide(true); // correct
    Until([&] { return Bag()->currentStudentIndex == 1; });
    Decide(true); // correct
    Until([&] { return Bag()->continuePanel->activeSelf(); });
    Bag()->EndClassButton();
    // Finished at once, with no wait: the press itself ends the class and works out the pay.
    EXPECT_TRUE(Bag()->finished());
    EXPECT_FALSE(Bag()->continuePanel->activeSelf());
    EXPECT_EQ(Bag()->RewardCash, 10 + 5 * 2);
    EXPECT_EQ(Panel()->rewardValue, 20);
    // Stars against all four spawned pupils: 2 - 4 + 3 = 1; no confetti.
    EXPECT_EQ(GameData::Stars(), 1);
    EXPECT_FALSE(Panel()->Shower->activeSelf());
    // The default of 0 makes this fail if ending at the break leaves the key unwritten.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Tutorial", 0), 1);
    Bag()->EndClassButton(); // a second press finds no panel
    EXPECT_EQ(Bag()->RewardCash, 20);
}

// ---- salary and the result sequence ------------------------------------

TEST_F(CheckTheBagTest, SalaryTruncatesTheShareAndNetsTheFines) {
    // 3 pupils on a 10..20 day: share 10 / 3 = 3. Two right, one forbidden allowed.
    Play({Item("ok", true)}, 3);
    // Replaces the shuffled pick after Play has built it and before Start, which fixes the order.
    // Play was given one item, so its own pick would have held a single entry.
    Bag()->randomizedBagItems = {Item("ok", true), Item("ok", true), Item("bad", false)};
    Start();
    for (int k = 0; k < 3; ++k) {
        Until([&] { return Bag()->deciding() && Bag()->currentStudentIndex == k; });
        Bag()->AllowButton();
        if (k == 1) {
            Until([&] { return Bag()->continuePanel->activeSelf(); });
            Bag()->ContinueButton();
        }
    }
    Until([&] { return Bag()->finished(); });
    EXPECT_EQ(Bag()->correctChoices, 2);
    // The panel shows the parts separately: 10 + 3 * 2 = 16 before fines, 10 for the forbidden
    // item, 6 left. RewardCash and rewardValue hold the net figure, not the 16.
    EXPECT_EQ(Panel()->RewardText->text(), "+$16");
    EXPECT_EQ(Panel()->FineText->text(), "-$10");
    EXPECT_EQ(Panel()->NetRewardText->text(), "+$6");
    EXPECT_EQ(Bag()->RewardCash, 6);
    EXPECT_EQ(Panel()->rewardValue, 6);
}

// The net is not clamped at zero. One wrong refusal on a 10..20 day earns the minimum of 10 and
// costs 20, giving -10, and the multiplier and its stop button stay away.
TEST_F(CheckTheBagTest, FinesAboveThePayLeaveANegativeNet) {
    Play({Item("ok", true)}, 1);
    Start();
    Decide(false);
    Bag()->PayFineButton();
    Until([&] { return Bag()->finished(); });
    EXPECT_EQ(Bag()->RewardCash, 10 - 20);
    // A loss reads as one, and there is nothing to multiply.
    EXPECT_EQ(Panel()->NetRewardText->text(), "-$10");
    EXPECT_FALSE(Panel()->multiplierOffered());
    EXPECT_FALSE(Panel()->stopButton->gameObject()->activeSelf());
}

TEST_F(CheckTheBagTest, CompletionPanelOpensAfterTheResultDelay) {
    Play({Item("ok", true)}, 1);
    Start();
    Decide(true);
    Until([&] { return Bag()->finished(); });
    EXPECT_TRUE(Bag()->teacherCam->activeSelf());
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    // Brackets the 1.2 s delay: the panel is still closed two frames before it, and open one frame
    // after it once three more frames have run.
    Advance(1.2 - 2 * kFrame);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    Advance(3 * kFrame);
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_TRUE(Panel()->Shower->activeSelf()); // all correct
    EXPECT_TRUE(Bag()->maleTeach->activeSelf());
    EXPECT_FALSE(Bag()->femaleTeach->activeSelf());
}

struct TeacherFaceCase {
    const char* name;
    bool rightDecision;
    // Samples lie 0.05 s either side of the two changes. Shock is due at 0.5 + 0.8 = 1.3 and
    // happiness at 1.3 + 0.8 = 2.1, so each pair catches a change that comes too early or too
    // late.
    Expression at1_25, at1_35, at2_05, at2_15; // after the class ends, in real seconds
};

// The door checks' teacher reacts with its face: shocked 0.8 s after it
// appears (at +0.5), happy 0.8 s later; with nothing right the face stays.
TEST_F(CheckTheBagTest, TheTeachersFaceFollowsTheResult) {
    const TeacherFaceCase cases[] = {
        {"a right check", true, Expression::Idle, Expression::Shocked, Expression::Shocked,
         Expression::Happy},
        {"nothing right", false, Expression::Idle, Expression::Idle, Expression::Idle, Expression::Idle},
    };
    for (const TeacherFaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The test allows the item in both rows, so the item's own flag decides whether the choice
        // was right. Letting a forbidden one in opens no fine panel, so the class ends unaided in
        // both cases.
        Play({Item("ok", c.rightDecision)}, 1);
        Start();
        Decide(true);
        Until([&] { return Bag()->finished(); });
        auto* teacher = Bag()->maleTeach->GetComponentInChildren<Teacher>(true);
        ASSERT_NE(teacher, nullptr) << "the door check's teacher is the dressed one, with faces";
        // Sets a known starting face, so that an unchanged Idle in the second row shows that
        // nothing touched it.
        teacher->SetExpression(Expression::Idle);
        const double t0 = engine::Time::realtimeSinceStartup();
        // Steps to a time measured from t0, not from the last sample, so rounding to frames does
        // not add up. Calls must go in rising order. The small tolerance avoids an extra frame
        // from floating point error.
        auto at = [&](double t) {
            while (engine::Time::realtimeSinceStartup() - t0 < t - 1e-9)
                Frames(1);
            return teacher->Expression();
        };
        EXPECT_EQ(at(1.25), c.at1_25);
        EXPECT_EQ(at(1.35), c.at1_35);
        EXPECT_EQ(at(2.05), c.at2_05);
        EXPECT_EQ(at(2.15), c.at2_15);
        EXPECT_TRUE(Bag()->maleTeach->activeSelf());
        engine::Destroy(GameManager::Instance->gameObject());
        engine::Destroy(Bag()->gameObject());
        Frames(2);
    }
}

// The scan bar and the scan's own timer keep one clock: with the game slowed
// to half speed the bar still empties at the end of the 1.5 s (real) scan.
TEST_F(CheckTheBagTest, TheScanBarDrainsOnTheScanTimersClock) {
    Play({Item("ok", true)}, 1);
    Start();
    Until([&] { return Bag()->scanFiller->gameObject()->activeSelf(); });
    // Slowed after the bar appears, so nearly the whole scan runs at half speed. On game time,
    // 1.52 real seconds would drain 0.76 of 1.5 and leave about half the bar.
    engine::Time::SetTimeScale(0.5f);
    Advance(1.4);
    EXPECT_GT(Bag()->scanFiller->fillAmount(), 0.0f);
    Advance(0.12);
    EXPECT_NEAR(Bag()->scanFiller->fillAmount(), 0.0f, 1e-4f);
    // The time scale is global, so it is put back for the tests that follow.
    engine::Time::SetTimeScale(1);
}

// ---- a whole class through taps ------------------------------------------

TEST_F(CheckTheBagTest, FullLevelPlayedThroughTaps) {
    Play({Item("pencil", true), Item("phone", false)}, 3);
    // Fixes the order to pencil, phone. With two entries and three pupils the third gets entry 2 %
    // 2 = 0, the pencil again.
    Bag()->randomizedBagItems = {Item("pencil", true), Item("phone", false)};
    const int cashBefore = GameData::Cash();
    ASSERT_FALSE(Tap(content::checks::names::Allow)); // hidden before the scan
    ASSERT_TRUE(Tap(content::checks::names::TapToStart));

    // Pupil 0 (pencil): walks up, then 3 s of scanning before the buttons.
    const float walk =
        glm::length(Bag()->studentCheckingPos->position() - Bag()->studentSpawnPos->position()) /
        Bag()->studentSpeed;
    // Stops just short of the 3 s that follow the walk, when the item is already shown but no
    // decision is open. The next 0.2 s carry it past that point.
    Advance(walk + 2.9 - 2 * kFrame);
    EXPECT_FALSE(Bag()->deciding());
    EXPECT_TRUE(Bag()->itemImage->gameObject()->activeSelf());
    Advance(0.2);
    ASSERT_TRUE(Bag()->deciding());
    ASSERT_TRUE(Tap(content::checks::names::Allow));
    EXPECT_FALSE(Tap(content::checks::names::Allow)); // hidden at once: one decision

    // Pupil 1 (phone): refused correctly.
    Until([&] { return Bag()->deciding(); });
    EXPECT_EQ(Bag()->currentStudentIndex, 1);
    ASSERT_TRUE(Tap(content::checks::names::DontAllow));
    Until([&] { return Bag()->continuePanel->activeSelf(); });
    ASSERT_TRUE(Tap(content::checks::names::Continue));

    // Pupil 2 (pencil again) refused wrongly: pay the fine.
    Until([&] { return Bag()->deciding(); });
    ASSERT_TRUE(Tap(content::checks::names::DontAllow));
    ASSERT_TRUE(Bag()->fineOpen());
    ASSERT_TRUE(Tap(content::checks::names::PayFine));
    Until([&] { return Bag()->finished(); });
    Advance(1.3);
    ASSERT_TRUE(Panel()->gameObject()->activeSelf());
    // 10 + (10 / 3) * 2 = 16, less the 20 fine.
    EXPECT_EQ(Bag()->RewardCash, -4);
    ASSERT_TRUE(Tap(content::checks::names::Claim));
    // Claiming books the negative net as it is, so the balance drops by 4 and the loss is not
    // rounded up to zero.
    EXPECT_EQ(GameData::Cash(), cashBefore - 4);
}

} // namespace
