/*
 * Plays the ask-the-class lesson from the first press to the payout, mostly through simulated
 * taps. Start builds a day with one level and its camera; the tests then press Ask, wait until the
 * pupils hold answers, tap one and mark that answer right or wrong. A correct verdict scores, a
 * misjudgement costs a fine, and rejecting a wrong answer keeps the same question open for another
 * pick. Most steps are timed animations, so the waits stop just before or just after a step is
 * due, and changing a duration in the level means changing them too.
 */
#include "game/levels/lessons/askclass/AskTheClassLevel.h"
#include "content/lessons/askclass/AskTheClassContent.h"
#include "content/students/StudentModels.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/i18n/Localize.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/level/BellBar.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/lessons/askclass/AskTheClassLevelValues.h"
#include "game/levels/lessons/askclass/AskTheClassStudent.h"
#include "game/progress/GameData.h"
#include "game/progress/PrefKeys.h"
#include "game/settings/Settings.h"
#include "services/AdsManager.h"
#include "tests/game/support/SpineTest.h"

#include <gtest/gtest.h>

namespace {

namespace askclass = content::lessons::askclass;

// Three questions; the third has a seat that says nothing.
std::shared_ptr<AskTheClassSubjectQuestions> TestBanks() {
    // The right answer comes first in each question, which the tutorial test relies on because
    // answers are handed out there by index.
    auto banks = std::make_shared<AskTheClassSubjectQuestions>();
    AskTheClassQuestionData& maths = banks->SubjectQuestions2[SubjectType::Maths];
    maths.id = "TestMathsBank";
    maths.questions = {
        {"Q0", {{"Q0_Right", true}, {"Q0_WrongA", false}, {"Q0_WrongB", false}}},
        {"Q1", {{"Q1_Right", true}, {"Q1_Wrong", false}}},
        {"Q2", {{"Q2_Right", true}, {"Q2_Wrong", false}, {"", false}}},
    };
    return banks;
}

class AskTheClassTest : public SpineTest {
protected:
    AskTheClassTest() {
        // Sets a fixed portrait screen before any level is built, since taps are aimed at button
        // positions in screen pixels.
        engine::Screen::SetResolution(540, 960);
        GameData::SetCharacterType(CharacterType::Male);
        Settings::SetLanguageSet(true);
        engine::PlayerPrefs::SetInt(PrefKeys::SelectedSubject, static_cast<int>(SubjectType::Maths));
    }

    AskTheClassLevel* Start(std::shared_ptr<const AskTheClassSubjectQuestions> banks, int questions = 3,
                            bool tutorial = false) {
        // A fresh values object for each level, so the question count set here cannot carry over
        // into another test. With pay from 10 to 30 and three questions, one right answer is worth
        // 20 / 3 = 6.
        auto values = std::make_shared<AskTheClassLevelValues>();
        values->numberOfQuestions = questions;
        values->SubjectQuestions = std::move(banks);
        Day day;
        day.subjectDatas.push_back({"Class_Maths", SubjectType::Maths, 10, 30, true, false});
        LevelData slot;
        slot.level = askclass::AskTheClassTemplate();
        slot.levelType = LevelType::AskTheClass;
        slot.levelValues = values;
        slot.isTutorial = tutorial;
        day.levelsData.push_back(slot);
        // The camera and the pupil models are attached after the manager is made but before its
        // first frame runs, so that they are in place when the level starts.
        GameManager* gm = MakeManager({day});
        {
            engine::Runtime::BuildScope scope(rt);
            auto* cam = engine::GameObject::Create("Main Camera");
            cam->SetTag("MainCamera");
            cam->AddComponent<engine::Camera>();
            gm->mainCam = cam;
            gm->mainCamBlend = cam->AddComponent<engine::CameraBrain>();
        }
        gm->studentModelTemplates = content::students::StudentModelTemplates();
        Frames(1);
        // Gives null if no level was started or if it is of another type, so each test asserts on
        // the pointer before using it.
        return gm->currentLevel ? dynamic_cast<AskTheClassLevel*>(gm->currentLevel.get()) : nullptr;
    }

    // A press and release over the button's middle, as a finger does it.
    void Press(engine::Button* button) {
        // A failed ASSERT leaves only this helper and not the calling test, which runs on with the
        // failure recorded.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isActiveAndEnabled());
        engine::InputFeed::Tap(button->GetComponent<engine::RectTransform>()->screenRect().center());
        Frames(2);
    }
    void PressNamed(const std::string& name) {
        // Checks for an active button as well as the name, because a tutorial hint has its own
        // button with the same name as the level's.
        for (engine::Button* b : rt.FindObjectsOfType<engine::Button>())
            if (b->gameObject()->name() == name && b->isActiveAndEnabled()) return Press(b);
        FAIL() << "no active button " << name;
    }
    // The seat whose raised hand holds that answer.
    AskTheClassStudent* Holding(AskTheClassLevel* level, const std::string& statement) {
        // Finds the seat by its answer, so the tests do not depend on which seat an answer was
        // dealt to. With no match the result is null, which TapPupil rejects.
        for (auto& s : level->students)
            if (s && s->answer && s->answer->answerStatement == statement) return s.get();
        return nullptr;
    }
    void TapPupil(AskTheClassStudent* seat) {
        ASSERT_NE(seat, nullptr);
        // True means that the tap reached the seat, not that the pupil was picked: the level may
        // still ignore it, as with a silent pupil or during an ad countdown.
        ASSERT_TRUE(askclass::TapSeat(*seat));
        Frames(2);
    }
    // Ask, wait for the hands and the camera, pick the pupil with `statement`, wait for the bubble.
    void AskAndPick(AskTheClassLevel* level, const std::string& statement, bool pressAsk = true) {
        // Only the first question needs the Ask button. Later ones come up by themselves after a
        // verdict, so those calls pass false.
        if (pressAsk) PressNamed(askclass::names::AskButton);
        Advance(2.1); // banner 1.2 s, hands, camera blend 2 s
        TapPupil(Holding(level, statement));
        Advance(1.05); // 0.5 s wait, 0.5 s bubble
    }
};

TEST_F(AskTheClassTest, BannerHandsAndBubbleFollowTheirTimeline) {
    AskTheClassLevel* level = Start(TestBanks());
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->askTheClassQuestionButton->activeSelf());
    EXPECT_EQ(level->questions.size(), 3u);
    for (auto& s : level->students)
        EXPECT_TRUE(s->model) << "every seat has a pupil";

    PressNamed(askclass::names::AskButton);
    EXPECT_FALSE(level->askTheClassQuestionButton->activeSelf());
    EXPECT_TRUE(level->questionBanner->gameObject()->activeSelf());
    EXPECT_EQ(level->questionBannerText->Term(), "Q0");
    // The three banner steps add up to 1.2 s, so 1.1 s is just short of the end and the next 0.15
    // s goes past it.
    Advance(1.1); // scale 0.5 s, wait 0.2 s, move 0.5 s: not yet handed out
    EXPECT_FALSE(level->canPickStudent);
    Advance(0.15);
    EXPECT_TRUE(level->canPickStudent);
    int raised = 0, holding = 0;
    for (auto& s : level->students) {
        raised += s->HandRaised ? 1 : 0;
        holding += s->answer ? 1 : 0;
    }
    // Q0 has three answers, so three seats hold one and the others stay without.
    EXPECT_EQ(holding, 3);
    EXPECT_GE(raised, 1); // the first at once, then one every 0.1 s
    // With 0.1 s between hands, the third goes up 0.2 s after the first, so all three must be up
    // by now.
    Advance(0.25);
    raised = 0;
    for (auto& s : level->students)
        raised += s->HandRaised ? 1 : 0;
    EXPECT_EQ(raised, 3);

    // Leaves time for the camera blend to end before a pupil is tapped.
    Advance(2.0);
    AskTheClassStudent* seat = Holding(level, "Q0_WrongA");
    TapPupil(seat);
    EXPECT_EQ(level->currentPickedStudent.get(), seat);
    EXPECT_FALSE(level->canPickStudent);
    // Picking one pupil lowers all the hands, including those of pupils who still hold an answer.
    for (auto& s : level->students)
        EXPECT_FALSE(s->HandRaised);
    // The bubble is due 0.5 s after the pick; this check falls just before it and the next one
    // just after.
    Advance(0.45);
    EXPECT_FALSE(seat->speechBubble->activeSelf());
    Advance(0.1);
    EXPECT_TRUE(seat->speechBubble->activeSelf());
    EXPECT_EQ(seat->answerText->Term(), "Q0_WrongA");
    // The bubble is visible but still growing, and a verdict is accepted only once that is over,
    // about 1 s after the pick.
    EXPECT_FALSE(level->canGiveAnswer);
    Advance(0.5);
    EXPECT_TRUE(level->canGiveAnswer);
    EXPECT_TRUE(level->RightButton->gameObject()->activeSelf());
    EXPECT_TRUE(level->WrongButton->gameObject()->activeSelf());
}

// One row of the verdict table: the answer picked, the button pressed (mark true is Right), and
// the score and fine expected. pickAgain tells whether the same question stays open.
struct VerdictCase {
    const char* name;
    const char* picked;
    bool mark;
    int correct, fine;
    bool pickAgain;
};

class VerdictTest : public AskTheClassTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(VerdictTest, ScoresFinesAndWhatComesNext) {
    const VerdictCase c = GetParam();
    AskTheClassLevel* level = Start(TestBanks());
    ASSERT_NE(level, nullptr);
    AskAndPick(level, c.picked);
    ASSERT_TRUE(level->canGiveAnswer);
    // Kept before the verdict, because currentPickedStudent may change afterwards and the test
    // still has to look at this pupil.
    AskTheClassStudent* seat = level->currentPickedStudent.get();
    PressNamed(c.mark ? askclass::names::RightButton : askclass::names::WrongButton);
    EXPECT_EQ(level->correctChoices, c.correct);
    EXPECT_EQ(level->levelCompletePanel->fineValue, c.fine);
    EXPECT_EQ(level->FineText->activeSelf(), c.fine > 0);
    EXPECT_FALSE(level->canGiveAnswer);
    // A second press of the verdict does nothing.
    level->MarkingAnswer(c.mark);
    // In the misjudged cases a second charge would show as 20 instead of 10.
    EXPECT_EQ(level->levelCompletePanel->fineValue, c.fine);

    Advance(1.05);
    if (c.pickAgain) {
        EXPECT_EQ(level->currentQuestion, 0);
        EXPECT_TRUE(level->canPickStudent);
        EXPECT_FALSE(seat->answer.has_value()) << "the rejected pupil drops its answer";
        // The longest delay is 5 x 0.1 = 0.5 s, so after 0.55 s each hand that is going up is up,
        // whichever seats hold the answers.
        Advance(0.55); // seat index x 0.1 s: the last seat is index 5
        int raised = 0;
        for (auto& s : level->students)
            raised += s->HandRaised ? 1 : 0;
        // Three answers were dealt and the rejected one is gone.
        EXPECT_EQ(raised, 2);
        Advance(1.5);
        TapPupil(Holding(level, "Q0_Right")); // a second pick on the same question
        EXPECT_EQ(level->currentPickedStudent->answer->answerStatement, "Q0_Right");
    } else {
        EXPECT_EQ(level->currentQuestion, 1);
        EXPECT_EQ(level->questionBannerText->Term(), "Q1");
        // The bell bar moves on with the question and not with the score, so it also fills by one
        // after a misjudgement.
        EXPECT_EQ(level->bellBar->fillCount(), 1);
    }
    Advance(0.5); // the verdict buttons have shrunk and gone
    EXPECT_FALSE(level->RightButton->gameObject()->activeSelf());
    // The buttons shrink to disappear, so their scale has to be put back to 1 or they would still
    // be shrunken when next shown.
    EXPECT_EQ(level->RightButton->transform()->localScale().x, 1.0f);
}

// Covers both verdicts on right and wrong answers. Only RejectWrong keeps the question open; the
// two misjudgements cost 10 each and still move on. The last argument names each test after its
// row.
INSTANTIATE_TEST_SUITE_P(Verdicts, VerdictTest,
                         ::testing::Values(VerdictCase{"AcceptRight", "Q0_Right", true, 1, 0, false},
                                           VerdictCase{"RejectWrong", "Q0_WrongA", false, 0, 0, true},
                                           VerdictCase{"AcceptWrong", "Q0_WrongB", true, 0, 10, false},
                                           VerdictCase{"RejectRight", "Q0_Right", false, 0, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AskTheClassTest, FullLessonThroughTapsPaysAndAdvancesTheBank) {
    AskTheClassLevel* level = Start(TestBanks());
    ASSERT_NE(level, nullptr);
    AskAndPick(level, "Q0_Right");
    PressNamed(askclass::names::RightButton);
    Advance(1.05);
    AskAndPick(level, "Q1_Right", false);
    PressNamed(askclass::names::RightButton);
    // After a correct verdict the break panel waits about 1 s: still hidden at 0.95 s, shown at
    // 1.05 s.
    Advance(0.95);
    EXPECT_FALSE(level->continuePanel->activeSelf());
    Advance(0.1);
    EXPECT_TRUE(level->continuePanel->activeSelf()) << "break after the second of three questions";
    PressNamed(askclass::names::ContinueButton);
    EXPECT_FALSE(level->continuePanel->activeSelf());
    // Continue does not change the question at once either; the same wait of about 1 s runs first.
    Advance(0.95);
    EXPECT_EQ(level->currentQuestion, 1);
    Advance(0.1);
    EXPECT_EQ(level->currentQuestion, 2);

    Advance(2.1);
    AskTheClassStudent* silent = Holding(level, "");
    ASSERT_NE(silent, nullptr);
    EXPECT_FALSE(silent->HandRaised) << "a seat with nothing to say never raises its hand";
    TapPupil(silent);
    // The tap lands but picks nobody, and the level goes on waiting, so the next tap on another
    // pupil still counts.
    EXPECT_EQ(level->currentPickedStudent.get(), nullptr);
    TapPupil(Holding(level, "Q2_Right"));
    Advance(1.05);
    PressNamed(askclass::names::RightButton);
    Advance(0.95);
    EXPECT_FALSE(level->finished());
    Advance(0.1);
    EXPECT_TRUE(level->finished());
    // 20 / 3 is cut to 6, so even a faultless lesson pays 28 and not the maximum of 30.
    EXPECT_EQ(level->RewardCash, 28); // 10 + 3 * (20 / 3)
    // The complete panel follows the end of the lesson by a little over 1.1 s, and the 0.15 s
    // after this check must bring it up.
    Advance(1.1);
    EXPECT_FALSE(level->levelCompletePanel->gameObject()->activeSelf());
    Advance(0.15);
    EXPECT_TRUE(level->levelCompletePanel->gameObject()->activeSelf());
    EXPECT_FALSE(level->questionBanner->gameObject()->activeSelf());
    EXPECT_EQ(level->levelCompletePanel->correctChoicesText->Term(), "questions answered correctly.");

    // RewardCash is only the amount on offer; it reaches the player's cash when the claim button
    // is pressed.
    const int cashBefore = GameData::Cash();
    PressNamed("ClaimButton");
    EXPECT_EQ(GameData::Cash(), cashBefore + 28);
    // Nothing was stored for this bank before, so three questions played move its position from 0
    // to 3.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TestMathsBank", 0), 3);
}

TEST_F(AskTheClassTest, MisjudgingTheSecondQuestionShowsTheBreakAndEndingPaysForWhatWasRight) {
    AskTheClassLevel* level = Start(TestBanks());
    ASSERT_NE(level, nullptr);
    AskAndPick(level, "Q0_Right");
    PressNamed(askclass::names::RightButton);
    Advance(1.05);
    AskAndPick(level, "Q1_Wrong", false);
    PressNamed(askclass::names::RightButton); // accepting a wrong answer
    // No time passes between the verdict and this check beyond the two frames of the press,
    // whereas a correct verdict shows the panel after about 1 s.
    EXPECT_TRUE(level->continuePanel->activeSelf()) << "shown at once after a misjudgement";
    Advance(1.5);
    EXPECT_EQ(level->currentQuestion, 1) << "nothing else happens while the panel waits";
    PressNamed(askclass::names::EndClassButton);
    EXPECT_TRUE(level->finished());
    EXPECT_FALSE(level->continuePanel->activeSelf());
    // 10 + 1 * (20 / 3) = 16, less the fine of 10; the divisor stays 3.
    EXPECT_EQ(level->RewardCash, 6);
}

TEST_F(AskTheClassTest, PupilsCannotBePickedDuringAnAdCountdown) {
    AskTheClassLevel* level = Start(TestBanks());
    ASSERT_NE(level, nullptr);
    PressNamed(askclass::names::AskButton);
    Advance(2.1);
    // The flag is static and does not belong to this level, so it has to be set back to true
    // before the second tap can work.
    AdsManager::interactable = false;
    TapPupil(Holding(level, "Q0_Right"));
    EXPECT_EQ(level->currentPickedStudent.get(), nullptr);
    // The refused tap must leave the question open, or the player could not pick anyone once the
    // countdown is over.
    EXPECT_TRUE(level->canPickStudent);
    AdsManager::interactable = true;
    TapPupil(Holding(level, "Q0_Right"));
    EXPECT_NE(level->currentPickedStudent.get(), nullptr);
}

TEST_F(AskTheClassTest, TutorialHandsOutTheAnswersInOrderWithItsHints) {
    AskTheClassLevel* level = Start(TestBanks(), 3, true);
    ASSERT_NE(level, nullptr);
    // The seat is found by Q0_WrongB, but its answer is replaced by the question's first one, so
    // the checks look at the picked pupil's answer and not at the text searched for.
    AskAndPick(level, "Q0_WrongB");
    EXPECT_EQ(level->currentPickedStudent->answer->answerStatement, "Q0_Right") << "tutorial answer 0";
    EXPECT_TRUE(level->tutorialUi[0]->activeSelf());
    // The level's own Right button stays hidden while the hint is up, so the name used below can
    // match only the hint's button.
    EXPECT_FALSE(level->RightButton->gameObject()->activeSelf());
    PressNamed(askclass::names::RightButton); // the hint's own button
    EXPECT_FALSE(level->tutorialUi[0]->activeSelf());
    EXPECT_EQ(level->correctChoices, 1);
    Advance(1.05);
    AskAndPick(level, "Q1_Right", false);
    // The second question gives out its second answer, which is wrong, so the tutorial shows a
    // right answer first and then a wrong one.
    EXPECT_EQ(level->currentPickedStudent->answer->answerStatement, "Q1_Wrong") << "tutorial answer 1";
    EXPECT_TRUE(level->tutorialUi[1]->activeSelf());
    EXPECT_FALSE(GameManager::Instance->IsTutorial(true)) << "the last hint ends the tutorial";
}

TEST_F(AskTheClassTest, NoQuestionsEndsTheClassCleanly) {
    // The bank object exists but holds no subject, so the error is the one for finding no
    // questions and not the one for a null pointer.
    AskTheClassLevel* level = Start(std::make_shared<AskTheClassSubjectQuestions>());
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "No valid question data found"));
    EXPECT_TRUE(level->finished());
    EXPECT_FALSE(level->askTheClassQuestionButton->activeSelf());
    Advance(1.25);
    EXPECT_TRUE(level->levelCompletePanel->gameObject()->activeSelf());
    // With no questions there is nothing to divide the range by, so the class pays the minimum of
    // 10.
    EXPECT_EQ(level->RewardCash, 10);
}

} // namespace
