/*
 * Plays the Check attendance level through its buttons and handlers, from the first call to the
 * claimed reward, and checks scoring, fines, timing and screen state. A test builds a level with
 * Play, starts the calling, waits until an answer is accepted, marks the pupil and reads the
 * level, its seats and its completion panel. Presence is drawn at random, so tests either force it
 * or derive the mark from what was drawn. Tables of rows drive the cases that differ only in their
 * values, and the last tests cover the validation of the tuning data.
 */
#include "content/attendance/AttendanceContent.h"
#include "content/kit/FigurePoser.h"
#include "content/students/StudentModels.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/render/Figure.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/attendance/CheckAttendanceLevel.h"
#include "game/levels/attendance/CheckAttendanceLevelValues.h"
#include "game/levels/attendance/CheckAttendanceStudent.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "game/skins/Teacher.h"
#include "services/AdsManager.h"
#include "tests/game/support/LevelPlayTest.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace {

// Tap spends two of these frames, so the tests that measure exact times subtract 2 * kFrame from
// what they advance.
constexpr double kFrame = 1.0 / 60.0;
namespace names = content::attendance::names;

// Seats are named Seat0, Seat1 and so on, which lets a test compare calling order with seat order.
// More calls than seats can be asked for, and one test does so.
CheckAttendanceTuning Room(int seats, int calls) {
    CheckAttendanceTuning t;
    t.noOfStudents = calls;
    for (int i = 0; i < seats; ++i)
        t.seats.push_back("Seat" + std::to_string(i));
    return t;
}

class CheckAttendanceTest : public LevelPlayTest {
protected:
    // One Check attendance slot of `seats` seats calling `calls` pupils, on a day paying minPay..maxPay.
    CheckAttendanceLevel* Play(int seats, int calls, int minPay = 10, int maxPay = 20) {
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        LevelData slot;
        slot.level = content::attendance::CheckAttendanceTemplate(Room(seats, calls));
        slot.levelType = LevelType::CheckAttendance;
        auto values = std::make_shared<CheckAttendanceLevelValues>();
        values->noOfStudents = calls;
        slot.levelValues = values;
        PlaySlot(slot, minPay, maxPay);
        return Att();
    }

    // Looked up on each use, since a test may destroy one level and play another. It can be null
    // when no level is playing, while Panel needs one.
    CheckAttendanceLevel* Att() const { return Playing<CheckAttendanceLevel>(); }
    LevelCompletePanel* Panel() const { return Att()->levelCompletePanel.get(); }

    // Where a player would tap the named button; false when it is off screen or covered.
    bool PointOf(const std::string& name, engine::Vector2& point) {
        // Buttons are tried in turn until one of that name is hit at its own centre. The point is
        // written before the hit test, so it means something only when the result is true.
        for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>()) {
            if (b->gameObject()->name() != name || !b->isActiveAndEnabled()) continue;
            point = b->GetComponent<engine::RectTransform>()->screenRect().center();
            const auto hit = engine::Runtime::Current().GetSystem<engine::UiSystem>().Raycast(point);
            if (hit.gameObject && hit.gameObject->transform()->IsChildOf(b->transform())) return true;
        }
        return false;
    }
    // A player's tap on an interactable button, then two frames.
    bool Tap(const std::string& name) {
        // PointOf looks only at what lies under the point, so a visible button that is not
        // interactable would pass it; this loop refuses such a button first.
        for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == name && b->isActiveAndEnabled() && !b->interactable())
                return false;
        engine::Vector2 point;
        if (!PointOf(name, point)) return false;
        engine::InputFeed::Tap(point);
        Frames(2);
        return true;
    }

    // Runs the game until an answer is accepted. Marks made between two calls change nothing, so a
    // test waits here before it marks.
    void WaitForCall() {
        Until([&] { return Att()->canAnswer(); });
    }
    // Makes the pupil being called present or absent, whatever the draw said.
    void Force(bool present) {
        // The model's active state is what makes a pupil present. Tests that look at the raised
        // hand force it before WaitForCall, because the hand goes up during the call. A failed
        // ASSERT leaves only this helper and not the test that called it.
        ASSERT_NE(Att()->CurrentSeat(), nullptr);
        ASSERT_TRUE(Att()->CurrentSeat()->model);
        Att()->CurrentSeat()->model->gameObject()->SetActive(present);
    }
    // Goes straight to the handler, past the hit test and the interactable check that Tap applies.
    void Mark(bool present) { present ? Att()->PresentButtonPressed() : Att()->AbsentButtonPressed(); }
    // Answers the current call as the truth says (or against it).
    void AnswerCall(bool right) {
        WaitForCall();
        // Equality picks the button: right with an absent pupil gives Absent, wrong with an absent
        // pupil gives Present, and the reverse for a present one.
        Mark(right == Att()->CurrentSeat()->IsPresent());
    }

    int Faces(const char* name) const {
        int n = 0;
        engine::Transform* parent = Panel()->characterFacesParent.get();
        // rfind with start 0 matches only at the beginning of the name, so an object whose longer
        // name starts with the given one counts too.
        for (std::size_t i = 0; i < parent->childCount(); ++i)
            n += parent->GetChild(i)->gameObject()->name().rfind(name, 0) == 0;
        return n;
    }
};

// ---- the seats ------------------------------------------------------------

TEST_F(CheckAttendanceTest, OneOrTwoAbsentDistinctPupilsAndAShuffledCallingOrder) {
    // Each seed must leave one or two pupils absent. That both counts occur, and that the order is
    // shuffled, is only asked of the 24 seeds together, since a single draw may miss any of these.
    bool sawOne = false, sawTwo = false, sawShuffle = false;
    for (std::uint64_t seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE(seed);
        // Seeding comes before Play, so the draws made for the new level follow from the seed and
        // a failing one can be repeated.
        engine::Random::InitState(seed);
        if (Att()) rt.Destroy(Att()->gameObject());
        if (GameManager::Instance) rt.Destroy(GameManager::Instance->gameObject());
        Frames(1);
        CheckAttendanceLevel* level = Play(6, 4);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->students.size(), 6u);
        std::set<std::string> names;
        for (const auto& s : level->students) {
            ASSERT_TRUE(s && s->model);
            names.insert(s->model->studentName);
        }
        EXPECT_EQ(names.size(), level->students.size()) << "every seat has its own pupil";
        const int absent = level->absentCount();
        EXPECT_GE(absent, 1);
        EXPECT_LE(absent, 2);
        sawOne |= absent == 1;
        sawTwo |= absent == 2;
        // students is in calling order while the names keep the seat order, so one name out of
        // place proves a shuffle.
        for (std::size_t i = 0; i < level->students.size(); ++i)
            sawShuffle |= level->students[i]->gameObject()->name() != "Seat" + std::to_string(i);
    }
    EXPECT_TRUE(sawOne);
    EXPECT_TRUE(sawTwo);
    EXPECT_TRUE(sawShuffle) << "the calling order differs from the seat order";
}

TEST_F(CheckAttendanceTest, TheCallNamesThePupilAndShowsItsFaceAndAPresentPupilRaisesItsHand) {
    Play(4, 4);
    EXPECT_TRUE(Tap(names::StartButton));
    EXPECT_FALSE(Att()->askTheClassQuestionButton->activeSelf());
    CheckAttendanceStudent* seat = Att()->CurrentSeat();
    // The banner and the picture are set as soon as the start button is tapped; the hand and the
    // arrow are read only once the call accepts an answer.
    EXPECT_EQ(Att()->questionBannerText->Term(), "Is " + seat->model->studentName + " Present?");
    EXPECT_EQ(Att()->studentPic->sprite(), seat->model->faceSprite);
    WaitForCall();
    EXPECT_EQ(seat->HandRaised, seat->IsPresent());
    EXPECT_EQ(seat->arrow->gameObject()->activeSelf(), seat->IsPresent());
}

TEST_F(CheckAttendanceTest, EveryPupilsCallIsInEveryLanguage) {
    auto& state = engine::LocalizationManager::State();
    // Emptied first so that only the shipped languages are checked, and emptied again at the end
    // so they do not stay in the shared state.
    state.Clear();
    state.LoadFromResources("i18n");
    ASSERT_GE(state.languages().size(), 3u);
    for (const auto& lang : state.languages())
        for (const auto& pupil : content::students::PupilLooks()) {
            // The term depends on the pupil's name, so each pupil needs an entry of its own in
            // each language; a new pupil fails here until all of them have one.
            const std::string term = CheckAttendanceLevel::CallTerm(pupil.name);
            EXPECT_TRUE(lang.terms.count(term)) << lang.code << " lacks " << term;
        }
    state.Clear();
}

// ---- the answer table ------------------------------------------------------

enum class Face { Tick, Cross };

// One mark against one truth, with the fine, score and face it must give. A wrong mark costs 10
// and scores nothing.
struct AnswerRow {
    const char* what;
    bool markPresent;
    bool reallyPresent;
    int fine;
    int correct;
    Face face;
};

class CheckAttendanceAnswerTest : public CheckAttendanceTest,
                                  public ::testing::WithParamInterface<AnswerRow> {};

TEST_P(CheckAttendanceAnswerTest, ScoreFineFaceAndExpression) {
    const AnswerRow& row = GetParam();
    Play(1, 1);
    ASSERT_TRUE(Tap(names::StartButton));
    Force(row.reallyPresent);
    WaitForCall();
    Mark(row.markPresent);
    EXPECT_EQ(Att()->correctChoices, row.correct);
    EXPECT_EQ(Panel()->fineValue, row.fine);
    EXPECT_EQ(Att()->FineText->activeSelf(), row.fine > 0);
    EXPECT_EQ(Faces("FaceTick"), row.face == Face::Tick ? 1 : 0);
    EXPECT_EQ(Faces("FaceCross"), row.face == Face::Cross ? 1 : 0);
    const Expression e = Att()->CurrentSeat()->model->Expression();
    // The expression follows the mark and not the verdict: an absent pupil wrongly marked present
    // still draws from correctAnswerExpressions.
    const auto& pool = row.markPresent ? Att()->correctAnswerExpressions : Att()->wrongAnswerExpressions;
    EXPECT_NE(std::find(pool.begin(), pool.end(), e), pool.end()) << ToString(e);
    EXPECT_FALSE(Att()->CurrentSeat()->HandRaised) << "the pupil sits";
    EXPECT_TRUE(Att()->finished()) << "the only call was the last";
}

// All four pairs of mark and truth. The what text becomes the test's name, so in this and the
// other tables it must be unique and made of letters, digits and underscores, as googletest
// demands.
INSTANTIATE_TEST_SUITE_P(Table, CheckAttendanceAnswerTest,
                         ::testing::Values(AnswerRow{"PresentMarkedPresent", true, true, 0, 1, Face::Tick},
                                           AnswerRow{"AbsentMarkedPresent", true, false, 10, 0, Face::Cross},
                                           AnswerRow{"AbsentMarkedAbsent", false, false, 0, 1, Face::Tick},
                                           AnswerRow{"PresentMarkedAbsent", false, true, 10, 0, Face::Cross}),
                         [](const ::testing::TestParamInfo<AnswerRow>& info) {
                             return std::string(info.param.what);
                         });

// ---- the break panel -------------------------------------------------------

struct BreakRow {
    const char* what;
    int calls;
    bool secondRight;
    bool breakShown;
};

class CheckAttendanceBreakTest : public CheckAttendanceTest,
                                 public ::testing::WithParamInterface<BreakRow> {};

// The break comes after the second call, except when that call was the last and was answered
// right; then the class finishes at once. A wrong second answer brings the break even with no call
// left.
TEST_P(CheckAttendanceBreakTest, AfterTheSecondCall) {
    const BreakRow& row = GetParam();
    Play(4, row.calls);
    ASSERT_TRUE(Tap(names::StartButton));
    AnswerCall(true);
    EXPECT_FALSE(Att()->continuePanel->activeSelf()) << "no break after the first call";
    AnswerCall(row.secondRight);
    EXPECT_EQ(Att()->continuePanel->activeSelf(), row.breakShown);
    if (row.breakShown) {
        EXPECT_FALSE(Att()->questionBanner->gameObject()->activeSelf());
        EXPECT_FALSE(Att()->finished());
        Advance(5);
        EXPECT_FALSE(Att()->finished()) << "the break waits for the player";
    } else {
        EXPECT_TRUE(row.calls == 2 ? Att()->finished() : Att()->currentStudent == 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CheckAttendanceBreakTest,
                         ::testing::Values(BreakRow{"TwoCallsRightFinishesAtOnce", 2, true, false},
                                           BreakRow{"TwoCallsWrongBreaks", 2, false, true},
                                           BreakRow{"ThreeCallsRightBreaks", 3, true, true},
                                           BreakRow{"ThreeCallsWrongBreaks", 3, false, true},
                                           BreakRow{"FourCallsRightBreaks", 4, true, true}),
                         [](const ::testing::TestParamInfo<BreakRow>& info) {
                             return std::string(info.param.what);
                         });

TEST_F(CheckAttendanceTest, ContinueShowsTheBreakAdAndCallsTheNextPupilASecondLater) {
    ScriptedMediationAds ads;
    ServiceBackends::Mediation().Register(&ads);
    {
        engine::Runtime::BuildScope scope(rt);
        engine::GameObject::Create("AdsManager")->AddComponent<AdsManager>();
    }
    Play(4, 4);
    ASSERT_TRUE(Tap(names::StartButton));
    AnswerCall(true);
    AnswerCall(true);
    ASSERT_TRUE(Att()->continuePanel->activeSelf());
    ASSERT_TRUE(Tap(names::ContinueButton));
    EXPECT_FALSE(Att()->continuePanel->activeSelf());
    EXPECT_EQ(Att()->currentStudent, 1);
    // The tap took two frames, so this stops 0.95 s after Continue and the next advance ends at
    // 1.05 s, one on each side of the one-second delay.
    Advance(1.0 - 2 * kFrame - 0.05);
    EXPECT_EQ(Att()->currentStudent, 1);
    Advance(0.1);
    EXPECT_EQ(Att()->currentStudent, 2) << "the third call starts one second after Continue";
    Advance(AdsManager::kAdBreakSeconds);
    EXPECT_EQ(ads.CountShown(AdType::INTERSTITIAL, "Continue"), 1);
    // The backend was registered by pointer to the local ads object, so it is cleared before that
    // object goes out of scope.
    ServiceBackends::ClearAll();
}

TEST_F(CheckAttendanceTest, ContinuePressedTwiceCallsOnePupil) {
    Play(4, 4);
    ASSERT_TRUE(Tap(names::StartButton));
    AnswerCall(true);
    AnswerCall(true);
    ASSERT_TRUE(Att()->continuePanel->activeSelf());
    // The first press closes the break; the second and the End Class press come with no frame in
    // between and must be ignored. If both Continue presses counted, two calls would follow and
    // currentStudent would move on to 3.
    Att()->ContinueButton();
    Att()->ContinueButton();
    Att()->EndClassButton();
    Advance(1.1);
    EXPECT_EQ(Att()->currentStudent, 2);
    EXPECT_FALSE(Att()->finished());
    WaitForCall();
    EXPECT_EQ(Att()->currentStudent, 2) << "the third pupil is called once, the fourth not yet";
}

// Only the answered calls are judged: one right, one wrong and fined 10. The two pupils never
// called bring no fine, but their seats still count in the divisor, so the class earns 12 - 10 =
// 2.
TEST_F(CheckAttendanceTest, EndClassFinishesAtTheBreak) {
    Play(4, 4);
    ASSERT_TRUE(Tap(names::StartButton));
    AnswerCall(true);
    AnswerCall(false);
    ASSERT_TRUE(Tap(names::EndClassButton));
    EXPECT_TRUE(Att()->finished());
    EXPECT_FALSE(Att()->continuePanel->activeSelf());
    EXPECT_EQ(Att()->correctChoices, 1);
    EXPECT_EQ(Panel()->fineValue, 10);
    // Graded on the four seats: 10 + (10 / 4) * 1 - 10.
    EXPECT_EQ(Att()->RewardCash, 10 + 2 * 1 - 10);
}

// ---- the salary against the seats ------------------------------------------

struct SalaryRow {
    const char* what;
    int seats;
    int calls;
    int rightAnswers; // the first ones; the rest are wrong
    // Before fines; the net is this less 10 for each wrong answer.
    int salary;
    int stars;
    bool shower;
};

class CheckAttendanceSalaryTest : public CheckAttendanceTest,
                                  public ::testing::WithParamInterface<SalaryRow> {};

TEST_P(CheckAttendanceSalaryTest, DividedBySeats) {
    const SalaryRow& row = GetParam();
    // Stars add up in stored data, so the row is checked on the difference.
    const int starsBefore = GameData::Stars();
    Play(row.seats, row.calls, 10, 30);
    ASSERT_TRUE(Tap(names::StartButton));
    for (int i = 0; i < row.calls; ++i) {
        AnswerCall(i < row.rightAnswers);
        // The break appears after the second call when more remain, so the loop looks for it after
        // each answer.
        if (Att()->continuePanel->activeSelf()) {
            ASSERT_TRUE(Tap(names::ContinueButton));
        }
    }
    Until([&] { return Att()->finished(); });
    // Three right of four pay 25 less 10, which is 15; none right of three pay 10 less 30, which
    // shows as -$20. With no wrong answer the fine still reads -$0.
    const int fines = 10 * (row.calls - row.rightAnswers);
    EXPECT_EQ(Panel()->fineValue, fines);
    EXPECT_EQ(Att()->RewardCash, row.salary - fines);
    EXPECT_EQ(GameData::Stars() - starsBefore, row.stars);
    EXPECT_EQ(Panel()->Shower->activeSelf(), row.shower);
    EXPECT_FALSE(Panel()->gradeImg->gameObject()->activeSelf());
    EXPECT_EQ(Panel()->RewardText->text(), "+$" + std::to_string(row.salary));
    EXPECT_EQ(Panel()->FineText->text(), "-$" + std::to_string(fines));
    // A fine above the pay reads as a loss, as on every graded level.
    const int net = row.salary - fines;
    EXPECT_EQ(Panel()->NetRewardText->text(), (net < 0 ? "-$" : "+$") + std::to_string(net < 0 ? -net : net));
    EXPECT_EQ(Panel()->multiplierOffered(), net > 0);
    EXPECT_EQ(Panel()->correctChoicesText->Term(), "questions answered correctly.");
    const engine::LocalizationParams correct{{"CORRECT", std::to_string(row.rightAnswers)}};
    EXPECT_EQ(Panel()->correctChoicesText->parameters(), correct);
}

// Stars count against the seats as well. Six seats with four calls leave two unanswered, so four
// right answers earn one star and no shower; 20 / 6 is 3, giving 10 + 3 * 4 = 22.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckAttendanceSalaryTest,
    // Pay 10..30: (30 - 10) / seats per right answer, integer division.
    ::testing::Values(SalaryRow{"FourSeatsAllRight", 4, 4, 4, 30, 3, true},
                      SalaryRow{"FourSeatsThreeRight", 4, 4, 3, 25, 2, false},
                      SalaryRow{"SixSeatsFourCallsAllRight", 6, 4, 4, 10 + 3 * 4, 1, false},
                      SalaryRow{"ThreeSeatsNoneRight", 3, 3, 0, 10, 1, false},
                      SalaryRow{"SevenSeatsTwoCalls", 7, 2, 2, 10 + 2 * 2, 1, false}),
    [](const ::testing::TestParamInfo<SalaryRow>& info) { return std::string(info.param.what); });

// ---- one answer per call -----------------------------------------------------

TEST_F(CheckAttendanceTest, ADoubleTapJudgesOnlyThePupilOnScreen) {
    Play(4, 4);
    ASSERT_TRUE(Tap(names::StartButton));
    WaitForCall();
    // Makes Present the right mark, so a later press of Absent that counted would bring a fine of
    // 10.
    Force(true);
    engine::Vector2 present;
    // The point is taken while the button is at full size and reused below, when the button may no
    // longer be found there.
    ASSERT_TRUE(PointOf(names::PresentButton, present));
    engine::InputFeed::Tap(present);
    Frames(2);
    EXPECT_EQ(Att()->currentStudent, 1);
    EXPECT_EQ(Att()->correctChoices, 1);
    // The buttons are still shrinking away under the finger: more taps, and direct presses, change nothing.
    for (int i = 0; i < 5; ++i) {
        engine::InputFeed::Tap(present);
        Frames(3);
        Att()->AbsentButtonPressed();
    }
    EXPECT_EQ(Att()->currentStudent, 1);
    EXPECT_EQ(Att()->correctChoices, 1);
    EXPECT_EQ(Panel()->fineValue, 0);
    EXPECT_EQ(Faces("FaceTick") + Faces("FaceCross"), 1);
    // The next pupil is judged once its call is on screen.
    WaitForCall();
    EXPECT_TRUE(Att()->RightButton->gameObject()->activeSelf());
    EXPECT_TRUE(Att()->RightButton->interactable());
    // The shrink after an answer must be undone for the next call, or the button would come back
    // small.
    EXPECT_EQ(Att()->RightButton->transform()->localScale(), engine::Vector3(1));
}

TEST_F(CheckAttendanceTest, ADoubleTapOnTheLastPupilFinishesTheClassOnce) {
    Play(1, 1);
    ASSERT_TRUE(Tap(names::StartButton));
    WaitForCall();
    engine::Vector2 absent;
    ASSERT_TRUE(PointOf(names::AbsentButton, absent));
    engine::InputFeed::Tap(absent);
    Frames(2);
    ASSERT_TRUE(Att()->finished());
    // Presence is not forced, so Absent may be right or wrong. A right answer gives 1 + 0 and a
    // wrong one 0 + 10 / 10, so the sum is 1 either way.
    const int verdicts = Att()->correctChoices + Panel()->fineValue / 10;
    engine::InputFeed::Tap(absent);
    Frames(2);
    Att()->PresentButtonPressed();
    // Runs past the 1.2 s panel delay, so a repeated finish has time to show up as a second end
    // event or bell fill.
    Advance(3);
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
    EXPECT_EQ(Att()->bellBar->fillCount(), 1);
    EXPECT_EQ(verdicts, 1);
    EXPECT_EQ(Att()->correctChoices + Panel()->fineValue / 10, 1) << "one verdict";
}

TEST_F(CheckAttendanceTest, TheStartButtonCallsOnce) {
    Play(4, 4);
    // The second press comes straight after the first, and the third once the call accepts
    // answers. A press that started a new call would move currentStudent past 0 or close the
    // answer again.
    Att()->AskTheClassButton();
    Att()->AskTheClassButton();
    WaitForCall();
    Att()->AskTheClassButton();
    EXPECT_EQ(Att()->currentStudent, 0);
    EXPECT_TRUE(Att()->canAnswer());
}

// ---- the teacher's reaction, on exact time -------------------------------------

struct ReactionStep {
    double at; // seconds after the last answer
    bool teacherShown;
    const char* state; // of the teacher's animator; null: not checked
    Expression face;
};

struct ReactionRow {
    const char* what;
    bool right;
    std::vector<ReactionStep> steps;
};

class CheckAttendanceReactionTest : public CheckAttendanceTest,
                                    public ::testing::WithParamInterface<ReactionRow> {};

TEST_P(CheckAttendanceReactionTest, Timeline) {
    const ReactionRow& row = GetParam();
    Play(1, 1);
    ASSERT_TRUE(Tap(names::StartButton));
    WaitForCall();
    Advance(0.6); // the teacher has left for the call
    auto* teacher = Att()->maleTeach->GetComponent<Teacher>();
    ASSERT_NE(teacher, nullptr);
    Mark(row.right == Att()->CurrentSeat()->IsPresent());
    ASSERT_TRUE(Att()->finished());
    double now = 0;
    for (const ReactionStep& step : row.steps) {
        SCOPED_TRACE(step.at);
        // Step times are measured from the answer and must rise: going from 0.25 to 0.35 advances
        // by 0.1 s.
        Advance(step.at - now);
        now = step.at;
        EXPECT_EQ(Att()->maleTeach->activeSelf(), step.teacherShown);
        if (step.state) {
            EXPECT_EQ(teacher->animator->currentStateName(), step.state);
        }
        EXPECT_EQ(teacher->Expression(), step.face) << ToString(teacher->Expression());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, CheckAttendanceReactionTest,
                         ::testing::Values(ReactionRow{"Right",
                                                       true,
                                                       {{0.25, false, "Idle", Expression::Idle},
                                                        {0.35, true, "Happy", Expression::Idle},
                                                        {1.05, true, "Happy", Expression::Idle},
                                                        {1.15, true, "Happy", Expression::Shocked},
                                                        {1.85, true, nullptr, Expression::Shocked},
                                                        {1.95, true, nullptr, Expression::Happy}}},
                                           ReactionRow{"Wrong",
                                                       false,
                                                       {{0.25, false, "Idle", Expression::Idle},
                                                        {0.35, true, "Sad", Expression::Idle},
                                                        {2.5, true, "Idle", Expression::Idle}}}),
                         [](const ::testing::TestParamInfo<ReactionRow>& info) {
                             return std::string(info.param.what);
                         });

// ---- the raised hand ------------------------------------------------------------

TEST_F(CheckAttendanceTest, APresentPupilLiftsAnArmUntilItIsMarked) {
    Play(4, 4);
    ASSERT_TRUE(Tap(names::StartButton));
    Force(true);
    auto* poser = Att()->CurrentSeat()->GetComponent<content::kit::FigurePoser>();
    ASSERT_NE(poser, nullptr);
    EXPECT_EQ(poser->raisedArm(), 0);
    WaitForCall();
    Frames(1);
    const int arm = poser->raisedArm();
    ASSERT_TRUE(arm == 1 || arm == 2) << arm;
    auto* figure = Att()->CurrentSeat()->model->GetComponent<engine::Figure>();
    ASSERT_NE(figure, nullptr);
    // raisedArm gives 0 for none, 1 for the right and 2 for the left. The roll is compared without
    // its sign, so one check fits both arms.
    engine::Transform* lifted = arm == 1 ? figure->armR.get() : figure->armL.get();
    EXPECT_NEAR(std::abs(lifted->localEulerAngles().z), content::kit::FigurePoser::kRaisedRoll, 0.01f);
    // Kept from before the mark: the level moves on to the next pupil afterwards, and CurrentSeat
    // would then give another seat.
    CheckAttendanceStudent* seat = Att()->CurrentSeat();
    Mark(true);
    Frames(2);
    EXPECT_EQ(seat->GetComponent<content::kit::FigurePoser>()->raisedArm(), 0) << "the pupil sits";
    EXPECT_NEAR(std::abs(lifted->localEulerAngles().z), content::kit::FigurePoser::kRestRoll, 0.01f);
}

// ---- a whole class through taps, on exact time --------------------------------

TEST_F(CheckAttendanceTest, AWholeClassThroughTaps) {
    const int cashBefore = GameData::Cash();
    Play(4, 4, 10, 30);
    EXPECT_TRUE(Att()->teacherCam->activeSelf());
    EXPECT_TRUE(Att()->maleTeach->activeSelf());
    EXPECT_FALSE(Tap(names::PresentButton)) << "no buttons before the first call";

    ASSERT_TRUE(Tap(names::StartButton)); // two frames after the press
    // Tap has already used about 0.033 s of the call. With kCallSeconds at 1.4 the first advance
    // ends at 1.35 s, before the buttons, and the next at 1.45 s, after them.
    const double afterTap = 2 * kFrame;
    // The buttons come when the banner has grown, paused, risen and paused: 1.4 s after the call.
    Advance(CheckAttendanceLevel::kCallSeconds - afterTap - 0.05);
    EXPECT_FALSE(Att()->canAnswer());
    EXPECT_FALSE(Att()->RightButton->gameObject()->activeSelf());
    Advance(0.1);
    EXPECT_TRUE(Att()->canAnswer());
    EXPECT_FALSE(Att()->teacherCam->activeSelf());
    EXPECT_FALSE(Att()->maleTeach->activeSelf()) << "hidden half a second into the call";
    EXPECT_TRUE(Att()->askingCamPos->gameObject()->activeSelf());

    std::set<std::string> called;
    for (int call = 0; call < 4; ++call) {
        SCOPED_TRACE(call);
        WaitForCall();
        called.insert(Att()->CurrentSeat()->gameObject()->name());
        // Taps the true answer on screen, so the button must be visible, uncovered and
        // interactable at each call.
        ASSERT_TRUE(Tap(Att()->CurrentSeat()->IsPresent() ? names::PresentButton : names::AbsentButton));
        if (call == 1) {
            ASSERT_TRUE(Att()->continuePanel->activeSelf());
            ASSERT_TRUE(Tap(names::ContinueButton));
        }
    }
    EXPECT_EQ(called.size(), 4u) << "every seat is called once";
    ASSERT_TRUE(Att()->finished());
    EXPECT_EQ(Att()->correctChoices, 4);
    EXPECT_EQ(Att()->bellBar->fillCount(), 4);
    EXPECT_EQ(Faces("FaceTick"), Att()->correctChoices)
        << "the ticks agree with the count, absent pupils too";
    EXPECT_EQ(Faces("FaceCross"), 0);

    // The completion panel 1.2 s after the last answer.
    Advance(Level::kCompletePanelDelay - 2 * kFrame - 0.05);
    EXPECT_FALSE(Panel()->gameObject()->activeSelf());
    Advance(0.1);
    EXPECT_TRUE(Panel()->gameObject()->activeSelf());
    EXPECT_FALSE(Att()->questionBanner->gameObject()->activeSelf());
    EXPECT_EQ(CountSent("Day_1_Class_1_End"), 1);
    // All four right: 10 + (20 / 4) * 4 = 30, with no fines.
    EXPECT_EQ(Att()->RewardCash, 30);
    EXPECT_TRUE(Panel()->Shower->activeSelf());

    ASSERT_TRUE(Tap("ClaimButton"));
    EXPECT_TRUE(Att()->claimed());
    EXPECT_EQ(GameData::Cash(), cashBefore + 30);
}

// ---- content errors -----------------------------------------------------------

TEST_F(CheckAttendanceTest, MoreCallsThanSeatsCallsEverySeatOnce) {
    // The five calls are cut to the two seats, with an error logged. The second call is then the
    // last, so answering it right finishes without a break.
    Play(2, 5);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "only 2 seats"));
    EXPECT_EQ(Att()->noOfStudents, 2);
    ASSERT_TRUE(Tap(names::StartButton));
    AnswerCall(true);
    AnswerCall(true);
    EXPECT_TRUE(Att()->finished());
}

struct TuningRow {
    const char* what;
    const char* json;
    bool ok;
    const char* error;
};

class CheckAttendanceTuningTest : public ::testing::TestWithParam<TuningRow> {};

TEST_P(CheckAttendanceTuningTest, Validates) {
    const TuningRow& row = GetParam();
    engine::LogCapture log;
    const auto result = CheckAttendanceTuningLoader::FromJson(engine::Json::parse(row.json), "t.json");
    EXPECT_EQ(result.ok, row.ok);
    if (!row.ok) {
        ASSERT_FALSE(result.errors.empty());
        // The first error has to name both the source passed to the loader and the part at fault.
        EXPECT_NE(result.errors.front().find("t.json"), std::string::npos) << result.errors.front();
        EXPECT_NE(result.errors.front().find(row.error), std::string::npos) << result.errors.front();
    }
}

// Each failing row breaks one rule, so the error it expects can be looked for at the front of the
// list. In NamelessSeat the number 3 stands where a string belongs, at index 1, hence seats[1].
INSTANTIATE_TEST_SUITE_P(
    Table, CheckAttendanceTuningTest,
    ::testing::Values(
        TuningRow{"Fine", R"({"noOfStudents": 2, "seats": ["A", "B"]})", true, ""},
        TuningRow{"NoCount", R"({"seats": ["A"]})", false, "noOfStudents"},
        TuningRow{"ZeroCount", R"({"noOfStudents": 0, "seats": ["A"]})", false, "noOfStudents"},
        TuningRow{"NoSeats", R"({"noOfStudents": 1, "seats": []})", false, "seats"},
        TuningRow{"RepeatedSeat", R"({"noOfStudents": 1, "seats": ["A", "A"]})", false, "repeats"},
        TuningRow{"NamelessSeat", R"({"noOfStudents": 1, "seats": ["A", 3]})", false, "seats[1]"},
        TuningRow{"MoreCallsThanSeats", R"({"noOfStudents": 3, "seats": ["A", "B"]})", false,
                  "than there are seats"}),
    [](const ::testing::TestParamInfo<TuningRow>& info) { return std::string(info.param.what); });

TEST_F(CheckAttendanceTest, TheShippedTuningLoads) {
    const auto result = CheckAttendanceTuningLoader::Load();
    ASSERT_TRUE(result.ok);
    // Pay and stars are measured against the seats: on a 10 to 30 day, six seats with four calls
    // could pay at most 22 and earn one star.
    EXPECT_EQ(result.tuning.noOfStudents, static_cast<int>(result.tuning.seats.size()))
        << "as many seats as calls, so full marks are reachable";
}

} // namespace
