/*
 * Plays whole practical-work classes in a simulated engine and checks the queue, the decisions,
 * the fines, the timing, the pay and the loading of assignments. A test builds works and an
 * assignment, hands them to the fixture's Play, which stores the player's choices and starts the
 * slot, and then drives the running level through its button methods. Waiting is done in simulated
 * time: Until runs to a condition and Advance by a number of seconds. The level and its manager
 * are reached through shared state, so tests that play several rows tear both down between rows.
 */
#include "content/checks/ChecksContent.h"
#include "content/students/StudentModels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckThePracticleLevel.h"
#include "game/levels/checks/CheckThePracticleSubjectQuestions.h"
#include "game/levels/checks/PracticleLevelValues.h"
#include "game/levels/checks/PracticleStudent.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"
#include "game/selection/ClassSelection.h"
#include "game/settings/Settings.h"
#include "tests/game/support/LevelPlayTest.h"

#include <algorithm>
#include <functional>
#include <set>

namespace {

// One simulated frame in seconds; the timeline test uses it as the slack on either side of a
// deadline.
constexpr double kFrame = 1.0 / 60.0;

// A work that says which it is: its object is named "Work_<id>".
PracticleData Work(const std::string& id, bool correct) {
    // The lambda captures the id by value because the prefab can be instantiated long after the
    // caller's string is gone.
    return {engine::Prefab("Work/" + id, [id] { return engine::GameObject::Create("Work_" + id); }), correct};
}

// The id, statement and picture are fixed fillers here. A test that checks the statement or
// picture overwrites them afterwards, so that a match can't come from these defaults.
CheckThePracticleData Assignment(std::vector<PracticleData> works) {
    CheckThePracticleData data;
    data.id = 7;
    data.questionStatement = "CTP_Task_Science";
    data.correctPracticle = "work/volcano";
    data.practicles = std::move(works);
    return data;
}

// The work a pupil carries: the name of the first child of its container.
std::string CarriedWork(const PracticleStudent& slot) {
    // A missing model, a missing container and an empty container all give an empty name, so a
    // pupil without a work fails the comparison instead of crashing the test.
    engine::Transform* container = slot.model ? slot.model->practicleContainer.get() : nullptr;
    return container && container->childCount() > 0 ? container->GetChild(0)->gameObject()->name() : "";
}

// Shared driver for the tests below: it starts a class, finds the running level again on request
// and makes decisions at moments when the level accepts them.
class CheckThePracticleTest : public LevelPlayTest {
protected:
    // One Check the practical slot on a `subject` day paying minPay..maxPay.
    CheckThePracticleLevel* Play(std::shared_ptr<const CheckThePracticleSubjectQuestions> questions,
                                 SubjectType subject, int minPay = 10, int maxPay = 20) {
        // The player's choices are stored before PlaySlot starts the class, because the level
        // reads them at start. The female character decides which teacher the first test expects
        // to see.
        GameData::SetCharacterType(CharacterType::Female);
        Settings::SetLanguageSet(true);
        ClassSelection::SetSelectedSubject(static_cast<int>(subject));
        LevelData slot;
        slot.level = content::checks::CheckThePracticleTemplate();
        slot.levelType = LevelType::CheckThePracticle;
        auto values = std::make_shared<PracticleLevelValues>();
        // The questions may be null here; the test for a class without an asset passes null on
        // purpose.
        values->subjectQuestions = std::move(questions);
        slot.levelValues = values;
        PlaySlot(slot, minPay, maxPay, subject);
        return Level();
    }
    // A single subject whose pupils bring `works`.
    CheckThePracticleLevel* Play(std::vector<PracticleData> works, int minPay = 10, int maxPay = 20) {
        auto questions = std::make_shared<CheckThePracticleSubjectQuestions>();
        // The asset holds Science alone, and Science is also the subject selected, so the level
        // finds exactly these works.
        questions->SubjectQuestions[SubjectType::Science] = Assignment(std::move(works));
        return Play(questions, SubjectType::Science, minPay, maxPay);
    }

    CheckThePracticleLevel* Level() const { return Playing<CheckThePracticleLevel>(); }
    LevelCompletePanel* Panel() const { return Level()->levelCompletePanel.get(); }

    void Decide(bool accept) {
        // The decision buttons count only while a pupil stands ready, so the press waits for that
        // moment. A fine that opens is left for the caller to settle.
        Until([&] { return Level()->deciding(); });
        accept ? Level()->AllowButton() : Level()->DontAllowButton();
    }
    // Decides for pupil k and waits for the next step (next pupil, break or result).
    void DecideAndWait(int k, bool accept) {
        // Checking the index as well keeps the press from landing on a different pupil than k.
        Until([&] { return Level()->deciding() && Level()->currentStudentIndex == k; });
        accept ? Level()->AllowButton() : Level()->DontAllowButton();
        // Refusing a right work opens the fine panel, which holds the pupil until it is settled.
        // Paying at once keeps the wait below from stalling.
        if (Level()->fineOpen()) Level()->PayFineButton();
        // Three outcomes end the wait, since what follows pupil k depends on its place in the
        // queue: a next pupil, the result after the last one, or the break panel.
        Until([&] {
            return Level()->currentStudentIndex > k || Level()->finished() ||
                   Level()->continuePanel->activeSelf();
        });
    }
};

// ---- the queue and the works ----------------------------------------------

TEST_F(CheckThePracticleTest, EachPupilCarriesTheWorkAtItsOwnPlaceInTheSubjectsList) {
    // The lists differ in length, five against three, so the number of pupils must follow the
    // selected subject's list and can't be a fixed count.
    struct Row {
        SubjectType subject;
        std::vector<std::string> works;
    } rows[] = {{SubjectType::Maths, {"a", "b", "c", "d", "e"}}, {SubjectType::History, {"x", "y", "z"}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(ToString(row.subject));
        auto questions = std::make_shared<CheckThePracticleSubjectQuestions>();
        // Both subjects are in the asset on each run; a level that read the wrong one would show
        // other work names and another queue length.
        for (const Row& r : rows) {
            std::vector<PracticleData> works;
            for (const std::string& id : r.works)
                works.push_back(Work(id, id == r.works.front()));
            questions->SubjectQuestions[r.subject] = Assignment(works);
        }
        // Just the selected subject gets this picture and statement. The other keeps the defaults
        // from Assignment, so a mix-up between the two shows in the card checks.
        questions->SubjectQuestions[row.subject].correctPracticle = "work/abacus";
        questions->SubjectQuestions[row.subject].questionStatement = "CTP_Task_Maths";
        CheckThePracticleLevel* level = Play(questions, row.subject);

        ASSERT_EQ(level->numberOfStudents, static_cast<int>(row.works.size()));
        ASSERT_EQ(level->students.size(), row.works.size());
        std::set<std::string> pupils;
        const engine::Vector3 head = level->studentSpawnPos->position();
        for (std::size_t i = 0; i < row.works.size(); ++i) {
            const PracticleStudent& slot = *level->students[i];
            ASSERT_TRUE(slot.model);
            pupils.insert(slot.model->studentName);
            EXPECT_EQ(CarriedWork(slot), "Work_" + row.works[i]) << "pupil " << i;
            // Pupils line up from the spawn point along the level's forward direction, one gap
            // apart: pupil 0 stands on the point itself and pupil 2 stands two gaps from it.
            const engine::Vector3 want =
                head + level->transform()->forward() * (level->studentPosGap * static_cast<float>(i));
            EXPECT_NEAR(glm::length(slot.transform()->position() - want), 0.0f, 1e-4f) << i;
            // Either expression is accepted, so the check doesn't depend on which of the two a
            // pupil starts with.
            const Expression e = slot.model->Expression();
            EXPECT_TRUE(e == Expression::Nerd || e == Expression::Idle);
        }
        // A set drops repeated names, so its size equals the number of works only when all names
        // differ.
        EXPECT_EQ(pupils.size(), row.works.size()); // no pupil twice
        // The assignment card shows the subject's own statement and picture.
        EXPECT_TRUE(level->correctParticleBg->activeSelf());
        EXPECT_EQ(level->correctPracticleImage->sprite(), "work/abacus");
        EXPECT_EQ(level->questionText->Term(), "CTP_Task_Maths");
        // The teacher of the player's choice stands in the room from the start.
        EXPECT_TRUE(level->femaleTeach->activeSelf());
        EXPECT_FALSE(level->maleTeach->activeSelf());

        // The level handle is reset before the manager's object is destroyed, and a frame runs
        // before the next row, so that the next Play begins without the old class.
        GameManager::Instance->currentLevel.Reset();
        engine::Runtime::Current().Destroy(GameManager::Instance->gameObject());
        Frames(1);
    }
}

// ---- decisions and their fines ---------------------------------------------

enum class Settle { None, Pay, Detention };

// One row of the decision table. The fine is the total expected on the result panel, and correct
// is 0 or 1 because a single pupil is played. The text in what becomes part of the test's name, so
// it must be unique and made of letters, digits or underscores.
struct DecisionRow {
    const char* what;
    bool workCorrect;
    bool accept;
    Settle settle;
    int fine;
    int correct;
};

class CheckThePracticleDecisionTest : public CheckThePracticleTest,
                                      public ::testing::WithParamInterface<DecisionRow> {};

// Plays one pupil through one combination of work, decision and settlement, then checks the totals
// once the class has finished.
TEST_P(CheckThePracticleDecisionTest, FineAndCorrectChoice) {
    const DecisionRow& row = GetParam();
    Play({Work("w", row.workCorrect)});
    Level()->TapToStartButton();
    Decide(row.accept);
    if (row.settle != Settle::None) {
        // The panel is expected in the same step as the press, with no time advanced between them.
        ASSERT_TRUE(Level()->fineOpen());
        EXPECT_TRUE(Level()->fineUi->activeSelf());
        EXPECT_EQ(Level()->students[0]->model->Expression(), Expression::Angry);
        // The pupil waits for the fine to be settled.
        Advance(6);
        // Six seconds is longer than the 4.6 s a pupil needs to leave after a normal decision, so
        // an unfinished class here shows that the open fine is what holds it.
        EXPECT_FALSE(Level()->finished());
        // Both buttons must close the panel within the call. They differ in the cost: paying adds
        // 20 to the fines, detention adds nothing.
        row.settle == Settle::Pay ? Level()->PayFineButton() : Level()->DetentionButton();
        EXPECT_FALSE(Level()->fineOpen());
        EXPECT_FALSE(Level()->fineUi->activeSelf());
    } else {
        EXPECT_FALSE(Level()->fineOpen());
    }
    Until([&] { return Level()->finished(); });
    EXPECT_EQ(Panel()->fineValue, row.fine);
    EXPECT_EQ(Level()->correctChoices, row.correct);
    // The fine label belongs to accepting a wrong work. The fine for refusing a right one goes
    // through the panel instead, so the label stays hidden even when that fine is paid.
    EXPECT_EQ(Level()->FineText->activeSelf(), row.accept && !row.workCorrect);
    // One pupil on a 10..20 day: 10 + 10 per correct choice, less the fines.
    EXPECT_EQ(Level()->RewardCash, 10 + 10 * row.correct - row.fine);
}

// The rows cover both kinds of work with both decisions, and split the refusal of a right work by
// how it is settled. Accepting a wrong work costs 10 without opening the panel.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckThePracticleDecisionTest,
    ::testing::Values(DecisionRow{"AcceptRightWork", true, true, Settle::None, 0, 1},
                      DecisionRow{"AcceptWrongWork", false, true, Settle::None, 10, 0},
                      DecisionRow{"RefuseWrongWork", false, false, Settle::None, 0, 1},
                      DecisionRow{"RefuseRightWorkThenPay", true, false, Settle::Pay, 20, 0},
                      DecisionRow{"RefuseRightWorkThenDetention", true, false, Settle::Detention, 0, 0}),
    [](const ::testing::TestParamInfo<DecisionRow>& info) { return std::string(info.param.what); });

TEST_F(CheckThePracticleTest, DeclinedDetentionAdKeepsTheFinePanelOpen) {
    // Registered by pointer, this local object must outlive its use by the level; ClearAll at the
    // end of the test drops the registration before the object goes out of scope.
    ScriptedMediationAds ads;
    // The ad is shown but earns no reward, which is how a player who closes it early looks to the
    // level.
    ads.rewardEarned = false;
    ServiceBackends::Mediation().Register(&ads);
    Play({Work("w", true)});
    Level()->TapToStartButton();
    Decide(false);
    Level()->DetentionButton();
    // The ad was really requested, once and for the detention placement, so the panel stays open
    // because of the missing reward and not because the button did nothing.
    EXPECT_EQ(ads.CountShown(AdType::REWARDED, CheckThePracticleLevel::kDetentionPlacement), 1);
    EXPECT_TRUE(Level()->fineOpen());
    EXPECT_TRUE(Level()->fineUi->activeSelf());
    // Ten seconds would be enough for a pupil to leave, so the unchanged index shows that the
    // failed ad didn't release the pupil.
    Advance(10);
    EXPECT_FALSE(Level()->finished());
    EXPECT_EQ(Level()->currentStudentIndex, 0);
    Level()->PayFineButton(); // paying is always possible
    Until([&] { return Level()->finished(); });
    // The full 20 is charged once; the declined ad neither lowers nor doubles the fine.
    EXPECT_EQ(Panel()->fineValue, 20);
    ServiceBackends::ClearAll();
}

TEST_F(CheckThePracticleTest, LateDetentionRewardAfterPayingSettlesNothing) {
    ScriptedMediationAds ads;
    // Holds the reward back until CompleteRewarded is called, which lets the test place other
    // button presses between the request and the reward.
    ads.completeImmediately = false;
    ServiceBackends::Mediation().Register(&ads);
    Play({Work("a", true), Work("b", true)});
    Level()->TapToStartButton();
    Decide(false);
    Level()->DetentionButton(); // the ad is still playing...
    Level()->PayFineButton();   // ...when the player pays after all
    // Paying books the fine immediately, while the detention ad is still pending.
    EXPECT_EQ(Panel()->fineValue, 20);
    Until([&] { return Level()->currentStudentIndex == 1; });
    Decide(false);          // the second pupil's fine panel is up
    ads.CompleteRewarded(); // the first pupil's reward arrives only now
    // The late reward belongs to a fine that was already paid. It must not close the second
    // pupil's panel, and the total stays at the first pupil's 20 because the second fine is still
    // unsettled.
    EXPECT_TRUE(Level()->fineOpen());
    EXPECT_EQ(Panel()->fineValue, 20);
    ServiceBackends::ClearAll();
}

// ---- timeline ----------------------------------------------------------------

TEST_F(CheckThePracticleTest, TimelineFromTheWalkToTheExit) {
    Play({Work("a", true), Work("b", false)});
    CheckThePracticleLevel* level = Level();
    PracticleStudent* first = level->students[0].get();
    // The walking time is distance over speed, measured from where the first pupil stands in the
    // queue. It has to be taken before the start button is pressed, since the pupil moves after
    // that.
    const float walk = glm::length(level->studentCheckingPos->position() - first->transform()->position()) /
                       level->studentSpeed;
    level->TapToStartButton();
    EXPECT_TRUE(first->model->animator->GetBool("Walking"));

    // Arrival at walk seconds, the buttons 0.8 s later.
    Advance(walk + 0.8 - 2 * kFrame);
    // Two frames before the deadline the pupil has arrived and the scan is running, but no
    // decision is possible yet.
    EXPECT_FALSE(first->model->animator->GetBool("Walking"));
    EXPECT_TRUE(level->scanParticles->isPlaying());
    EXPECT_FALSE(level->deciding());
    EXPECT_FALSE(level->AllowDontAllowButtons->activeSelf());
    // Three more frames end one frame past the 0.8 s mark, so the buttons are pinned to a window
    // of three frames.
    Advance(3 * kFrame);
    ASSERT_TRUE(level->deciding());
    EXPECT_TRUE(level->AllowDontAllowButtons->activeSelf());

    // Accepted: turns at 2 s, walks 2.3 s after a 0.3 s turn, gone at 4.6 s.
    level->AllowButton();
    EXPECT_FALSE(level->AllowDontAllowButtons->activeSelf());
    level->AllowButton(); // one decision per pupil
    // The count stays at 1 after the second press; a repeated press that was accepted would make
    // it 2.
    EXPECT_EQ(level->correctChoices, 1);
    // Times count from the decision, each on one side of a change: 1.9 is before the turn at 2,
    // 2.5 is after the 0.3 s turn, and 4.5 and 4.7 lie around the exit at 2 + 0.3 + 2.3 = 4.6.
    struct Step {
        double at;
        bool walking;
        bool visible;
    } steps[] = {{1.9, false, true}, {2.5, true, true}, {4.5, true, true}, {4.7, false, false}};
    double now = 0;
    for (const Step& s : steps) {
        // Advance takes a duration, so the time already spent is subtracted: going from 1.9 to 2.5
        // advances 0.6 s.
        Advance(s.at - now);
        now = s.at;
        SCOPED_TRACE(s.at);
        EXPECT_EQ(first->model->animator->GetBool("Walking"), s.walking);
        EXPECT_EQ(first->model->gameObject()->activeSelf(), s.visible);
    }
    // The slot still has a position after its model is hidden, so the exit used can be checked
    // once the pupil has gone.
    EXPECT_NEAR(glm::length(first->transform()->position() - level->allowPos->position()), 0.0f, 1e-3f);
    EXPECT_EQ(level->currentStudentIndex, 1);

    // Refused wrong work: out through the other exit, also 4.6 s later.
    Decide(false);
    PracticleStudent* second = level->students[1].get();
    // 4.5 s and then 0.2 s more put the two checks on either side of 4.6 s, matching the accepted
    // pupil's timing.
    Advance(4.5);
    EXPECT_TRUE(second->model->gameObject()->activeSelf());
    Advance(0.2);
    EXPECT_FALSE(second->model->gameObject()->activeSelf());
    EXPECT_NEAR(glm::length(second->transform()->position() - level->dontAllowPos->position()), 0.0f, 1e-3f);
    // The second pupil is the last of two, so this exit ends the class without a break panel.
    EXPECT_TRUE(level->finished());
    EXPECT_FALSE(level->correctParticleBg->activeSelf()); // the card goes with the result
}

TEST_F(CheckThePracticleTest, BreakPanelShowsOnceAfterTheSecondOfMoreThanTwo) {
    // Two works are the boundary: the second pupil is then also the last, and there is nothing
    // left to continue with.
    struct Row {
        int works;
        bool shows;
    } rows[] = {{2, false}, {3, true}, {5, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.works);
        std::vector<PracticleData> works;
        for (int i = 0; i < r.works; ++i)
            works.push_back(Work("w" + std::to_string(i), true));
        Play(works);
        Level()->TapToStartButton();
        int shown = 0;
        for (int k = 0; k < r.works; ++k) {
            DecideAndWait(k, true);
            if (Level()->continuePanel->activeSelf()) {
                ++shown;
                // The index has already moved on to the third pupil while the panel is up, so
                // continuing starts pupil 2 and doesn't repeat pupil 1.
                EXPECT_EQ(Level()->currentStudentIndex, 2);
                EXPECT_FALSE(Level()->AllowDontAllowButtons->activeSelf());
                // The class stands still until this press; without it the next DecideAndWait would
                // wait for a pupil who doesn't come.
                Level()->ContinueButton();
            }
        }
        Until([&] { return Level()->finished(); });
        EXPECT_EQ(shown, r.shows ? 1 : 0);
        GameManager::Instance->currentLevel.Reset();
        engine::Runtime::Current().Destroy(GameManager::Instance->gameObject());
        Frames(1);
    }
}

// ---- pay -----------------------------------------------------------------------

TEST_F(CheckThePracticleTest, EndingTheClassAtTheBreakPaysForTheDecisionsSoFar) {
    // 4 works on a 10..30 day: share (30 - 10) / 4 = 5 per correct decision.
    Play({Work("a", true), Work("b", false), Work("c", true), Work("d", true)}, 10, 30);
    Level()->TapToStartButton();
    DecideAndWait(0, true);  // right
    DecideAndWait(1, false); // right
    ASSERT_TRUE(Level()->continuePanel->activeSelf());
    Level()->EndClassButton();
    // Checked without waiting, because ending the class at the break finishes it within the button
    // call.
    EXPECT_TRUE(Level()->finished());
    EXPECT_FALSE(Level()->continuePanel->activeSelf());
    // The share is divided over all four works, not the two judged, so stopping early gives up the
    // pay for the remaining pupils.
    EXPECT_EQ(Level()->RewardCash, 10 + 5 * 2);
    EXPECT_EQ(Panel()->rewardValue, 20);
    // Stars against all four spawned pupils: 2 - 4 + 3 = 1; no confetti.
    EXPECT_EQ(GameData::Stars(), 1);
    EXPECT_FALSE(Panel()->Shower->activeSelf());
    // This check leaves the tutorial mark alone.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("Tutorial"));
    // The result panel appears after a delay, so it is checked 1.3 s after the class has ended.
    Advance(1.3);
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
}

// The share is an integer division and the remainder is lost. In the first row 10 + 3 * 2 = 16
// before a fine of 10; in the second 30 + 5 * 5 = 55, one short of the maximum of 56 although all
// decisions are right.
TEST_F(CheckThePracticleTest, PayIsMinPlusTheTruncatedSharePerCorrectLessFines) {
    struct Row {
        // The salary is the amount before fines, because the panel shows the two figures
        // separately.
        int works, minPay, maxPay;
        std::vector<bool> accept; // the works are right, right, wrong, ...
        int salary, fine;
    } rows[] = {
        // share 10 / 3 = 3: two right, the wrong work accepted.
        {3, 10, 20, {true, true, true}, 16, 10},
        // share 26 / 5 = 5: all five judged right.
        {5, 30, 56, {true, true, false, false, false}, 55, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.works);
        std::vector<PracticleData> works;
        // The first two works are right and the rest wrong, which is the order the accept lists
        // are written for.
        for (int i = 0; i < r.works; ++i)
            works.push_back(Work("w" + std::to_string(i), i < 2));
        Play(works, r.minPay, r.maxPay);
        Level()->TapToStartButton();
        for (int k = 0; k < r.works; ++k) {
            DecideAndWait(k, r.accept[k]);
            // Both rows have more than two works, so each meets the break once and must continue
            // to reach the result.
            if (Level()->continuePanel->activeSelf()) Level()->ContinueButton();
        }
        Until([&] { return Level()->finished(); });
        EXPECT_EQ(Panel()->RewardText->text(), "+$" + std::to_string(r.salary));
        EXPECT_EQ(Panel()->FineText->text(), "-$" + std::to_string(r.fine));
        // Only the reward combines the two figures: 16 - 10 = 6 for the first row.
        EXPECT_EQ(Level()->RewardCash, r.salary - r.fine);
        GameManager::Instance->currentLevel.Reset();
        engine::Runtime::Current().Destroy(GameManager::Instance->gameObject());
        Frames(1);
    }
}

// ---- failures ------------------------------------------------------------------

TEST_F(CheckThePracticleTest, NoCurrentStudentIsLoggedAndNothingMoves) {
    Play({Work("a", true)});
    CheckThePracticleLevel* level = Level();
    // With one pupil the valid index is 0, so 1 is the first value beyond the queue.
    level->currentStudentIndex = 1; // past the queue
    const engine::Vector3 before = level->students[0]->transform()->position();
    level->StartStudentAction();
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No current student available"));
    EXPECT_EQ(level->currentPracticle(), nullptr);
    Advance(5);
    // Compared exactly, without a tolerance, because the pupil must not have moved at all during
    // the five seconds.
    EXPECT_EQ(level->students[0]->transform()->position(), before);
    EXPECT_FALSE(level->deciding());
}

TEST_F(CheckThePracticleTest, ASubjectWithoutAnAssignmentEndsTheClassSanely) {
    // Three ways to end up without an assignment: a real subject with no entry, no asset at all,
    // and a stored number that is no subject. Each has its own message, so the log tells them
    // apart.
    struct Row {
        const char* what;
        bool hasAsset;
        int selected;
        const char* message;
    } rows[] = {
        {"subject missing", true, static_cast<int>(SubjectType::TvFilm),
         "no practical assignment for the subject TvFilm"},
        {"no asset", false, static_cast<int>(SubjectType::Science), "no practical assignments"},
        {"stored subject out of range", true, 42, "the selected subject 42 is no subject"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto questions = std::make_shared<CheckThePracticleSubjectQuestions>();
        questions->SubjectQuestions[SubjectType::Science] = Assignment({Work("a", true)});
        Play(r.hasAsset ? questions : nullptr, SubjectType::Science, 12, 20);
        // Play stores its own subject, so the row's choice can be written only after it. The class
        // is then torn down and built again by hand, without Play, which would overwrite the
        // choice.
        ClassSelection::SetSelectedSubject(r.selected);
        // The stored choice is read at start; start a fresh class with it.
        GameManager::Instance->currentLevel.Reset();
        engine::Runtime::Current().Destroy(GameManager::Instance->gameObject());
        Frames(1);
        Day day;
        day.subjectDatas.push_back({"Class_0", SubjectType::Science, 12, 20, true, false});
        LevelData slot;
        slot.level = content::checks::CheckThePracticleTemplate();
        slot.levelType = LevelType::CheckThePracticle;
        auto values = std::make_shared<PracticleLevelValues>();
        // Without an asset the field stays null, while the values object itself is still present.
        if (r.hasAsset) values->subjectQuestions = questions;
        slot.levelValues = values;
        day.levelsData = {slot, slot};
        GameManager* gm = MakeManager({day});
        gm->studentModelTemplates = content::students::StudentModelTemplates();
        // One frame lets the new manager bring up the level before it is looked up.
        Frames(1);
        CheckThePracticleLevel* level = Level();
        ASSERT_NE(level, nullptr);

        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, r.message));
        EXPECT_TRUE(level->students.empty());
        EXPECT_EQ(level->numberOfStudents, 0);
        EXPECT_FALSE(level->correctParticleBg->activeSelf());
        // The class is finished straight after starting, with no tap needed; otherwise the player
        // would wait in a room without pupils.
        EXPECT_TRUE(level->finished());
        EXPECT_FALSE(level->tapToStartPrompt->activeSelf());
        level->TapToStartButton(); // a late tap changes nothing
        Advance(1.3);
        ASSERT_TRUE(Panel()->gameObject()->activeSelf());
        EXPECT_EQ(level->RewardCash, 12); // the class's minimum, nothing judged
        // Cash is read just before the claim, so the check measures this class's 12 alone and not
        // what the player had already.
        const int cash = GameData::Cash();
        level->ClaimButton();
        EXPECT_EQ(GameData::Cash(), cash + 12);

        GameManager::Instance->currentLevel.Reset();
        engine::Runtime::Current().Destroy(GameManager::Instance->gameObject());
        Frames(1);
    }
}

// ---- the shipped assignments and bad files ------------------------------------

TEST_F(CheckThePracticleTest, ShippedAssignmentsLoadForAllNineSubjects) {
    // Load turns each work's id into a prefab through the function passed in, so this also proves
    // that the shipped ids are known.
    const CheckThePracticleLoadResult loaded =
        CheckThePracticleSubjectQuestions::Load(content::checks::PracticleWork);
    ASSERT_TRUE(loaded.ok()) << loaded.errors.front();
    // A missing table becomes an empty object, so it shows up as a missing statement key for each
    // subject and not as a parse failure.
    const auto english = engine::Json::parse(engine::Resources::LoadText("i18n/en.json").value_or("{}"));
    const auto spanish = engine::Json::parse(engine::Resources::LoadText("i18n/es.json").value_or("{}"));
    const auto french = engine::Json::parse(engine::Resources::LoadText("i18n/fr.json").value_or("{}"));
    std::set<std::string> pictures;
    for (int s = 0; s < kSubjectTypeCount; ++s) {
        // The cast relies on the subjects being numbered from 0 without gaps up to the count.
        const auto subject = static_cast<SubjectType>(s);
        SCOPED_TRACE(ToString(subject));
        const CheckThePracticleData* entry = loaded.questions->GetPracticle(subject);
        ASSERT_NE(entry, nullptr);
        EXPECT_GE(entry->practicles.size(), 4u);
        EXPECT_LE(entry->practicles.size(), 5u);
        // The statement is a translation key, so it must exist in all three tables.
        for (const auto* table : {&english, &spanish, &french})
            EXPECT_TRUE(table->contains(entry->questionStatement)) << entry->questionStatement;
        pictures.insert(entry->correctPracticle);
        // Right works are all the one model; every wrong one is another model.
        std::set<std::string> right, wrong;
        // Names are gathered in two sets, so several right works sharing one model count once.
        for (const PracticleData& work : entry->practicles)
            (work.isCorrect ? right : wrong).insert(work.practicle.name());
        EXPECT_EQ(right.size(), 1u);
        EXPECT_FALSE(wrong.empty());
        for (const std::string& name : wrong)
            EXPECT_FALSE(right.count(name)) << name;
    }
    // The set drops repeats, so two subjects sharing a picture would make it smaller than the
    // number of subjects.
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(kSubjectTypeCount)); // a picture per subject
    EXPECT_EQ(content::checks::PracticleAssignments()->SubjectQuestions.size(),
              static_cast<std::size_t>(kSubjectTypeCount));
}

TEST_F(CheckThePracticleTest, EveryWorkTemplateBuildsAModel) {
    for (const std::string& id : content::checks::PracticleWorkIds()) {
        SCOPED_TRACE(id);
        engine::GameObject* work = content::checks::PracticleWork(id).Instantiate();
        ASSERT_NE(work, nullptr);
        EXPECT_GT(work->transform()->childCount(), 2);
    }
    // An unknown id gives an empty prefab, which tests as false; this is what lets the loader
    // report a work it can't find.
    EXPECT_FALSE(content::checks::PracticleWork("NoSuchWork"));
}

TEST_F(CheckThePracticleTest, BadAssignmentsGetAClearErrorAndLoseOnlyTheirOwnEntry) {
    // This entry is placed first in each document, so the broken one has index 1 in the expected
    // messages.
    const std::string good = R"({"subject": "Food", "id": 1, "questionStatement": "CTP_Task_Food",
        "correctPracticle": "work/food-pyramid", "practicles": [{"work": "FoodPyramid", "isCorrect": true}]})";
    struct Row {
        const char* what;
        std::string entry;
        // The complete message is compared, including the file name and the path to the field,
        // since that is what leads a content author to the mistake.
        const char* error;
    } rows[] = {
        {"unknown subject",
         R"({"subject": "Cooking", "id": 2, "questionStatement": "T", "correctPracticle": "work/globe",
             "practicles": [{"work": "Globe", "isCorrect": true}]})",
         "p.json: field 'assignments[1].subject' is no subject: 'Cooking'"},
        {"repeated subject", good, "p.json: field 'assignments[1].subject' repeats 'Food'"},
        {"unknown work",
         R"({"subject": "Maths", "id": 2, "questionStatement": "T", "correctPracticle": "work/abacus",
             "practicles": [{"work": "Abacus", "isCorrect": true}, {"work": "Kite", "isCorrect": false}]})",
         "p.json: field 'assignments[1].practicles[1].work' names no known work: 'Kite'"},
        {"missing flag",
         R"({"subject": "Maths", "id": 2, "questionStatement": "T", "correctPracticle": "work/abacus",
             "practicles": [{"work": "Abacus"}]})",
         "p.json: field 'assignments[1].practicles[0].isCorrect' is missing"},
        {"picture of no work",
         R"({"subject": "Maths", "id": 2, "questionStatement": "T", "correctPracticle": "star",
             "practicles": [{"work": "Abacus", "isCorrect": true}]})",
         "p.json: field 'assignments[1].correctPracticle' names no work picture: 'star'"},
        {"no works",
         R"({"subject": "Maths", "id": 2, "questionStatement": "T", "correctPracticle": "work/abacus",
             "practicles": []})",
         "p.json: field 'assignments[1].practicles' must list at least one work"},
        {"empty statement",
         R"({"subject": "Maths", "id": 2, "questionStatement": "", "correctPracticle": "work/abacus",
             "practicles": [{"work": "Abacus", "isCorrect": true}]})",
         "p.json: field 'assignments[1].questionStatement' must not be empty"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto root = engine::Json::parse(R"({"assignments": [)" + good + "," + r.entry + "]}");
        const CheckThePracticleLoadResult result =
            CheckThePracticleSubjectQuestions::FromJson(root, "p.json", content::checks::PracticleWork);
        ASSERT_FALSE(result.ok());
        // The message may stand anywhere in the list, so an entry may report further errors
        // without failing the row.
        EXPECT_NE(std::find(result.errors.begin(), result.errors.end(), r.error), result.errors.end())
            << "got: " << result.errors.front();
        EXPECT_TRUE(log->Contains(engine::LogLevel::Error, r.error));
        // The good entry still plays; the broken one is left out.
        EXPECT_NE(result.questions->GetPracticle(SubjectType::Food), nullptr);
        // For the repeated subject this also shows that the second entry adds nothing: Food is
        // still there and is the only key.
        EXPECT_EQ(result.questions->SubjectQuestions.size(), 1u);
    }

    const CheckThePracticleLoadResult notAList = CheckThePracticleSubjectQuestions::FromJson(
        engine::Json::parse(R"({"assignments": {}})"), "p.json", content::checks::PracticleWork);
    EXPECT_FALSE(notAList.ok());
    // Even when the list has the wrong type, the result carries a questions object that can be
    // read, just an empty one.
    EXPECT_TRUE(notAList.questions->SubjectQuestions.empty());
    const CheckThePracticleLoadResult missing =
        CheckThePracticleSubjectQuestions::Load(content::checks::PracticleWork, "checks/no_such_file.json");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.errors.front(), "checks/no_such_file.json: cannot be read");
}

} // namespace
