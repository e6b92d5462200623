/*
 * Tests the admission side of the school in its real scene: students arriving, the line, the
 * teacher's seat, the card decisions, the ad break and the classroom chairs. The fixture opens an
 * empty store, loads the scene and steps one frame; the static controller and student handler then
 * give access to everything else. A decision needs its steps in order: a student in line, the
 * teacher seated, the criteria panel tapped away, then a card waiting for an answer. Cash,
 * language, time scale and remote settings are static, so changes to them have to be undone. Two
 * plain tests at the end cover the shipped records and the deduction limit.
 */
#include "content/Scenes.h"
#include "idle/AdmisstionSheet.h"
#include "idle/ClassRoom.h"
#include "idle/FaceCamera.h"
#include "idle/IdleGameController.h"
#include "idle/Student.h"
#include "idle/StudentHandler.h"
#include "idle/StudentPool.h"
#include "idle/StudentRecord.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localize.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <utility>

using namespace engine;

namespace {

// The real school (scene 2), stepped in exact simulated time.
class SchoolTest : public sdtest::EngineTest {
protected:
    SchoolTest() {
        PlayerPrefs::Open(dataDir.path()); // a fresh store: every room locked, no cash
        GameData::ResetMemoryState();
        IdleGameController::isGameStart = true;
        // The timed ad break freezes the world; only its own test waits for it.
        ZPRemoteConfig::schl_timerad = 100000;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSchoolScene);
        Frames(1);
    }
    ~SchoolTest() override {
        // The time scale is static. A test that ended during an ad break would otherwise hand a
        // stopped clock to the next one.
        Time::SetTimeScale(1);
        ZPRemoteConfig::ResetToDefaults();
        PlayerPrefs::Close();
    }
    StudentHandler& handler() { return *StudentHandler::instance; }
    IdleGameController& controller() { return *IdleGameController::Instance; }
    // Seats the teacher and waits until the head's card is up.
    void SitAndTakeCard() {
        // Someone must already be in line when this is called, or no card will come; the callers
        // step at least 6 s first. The panel is up after 0.3 + 0.4 + 1 = 1.7 s, so waiting 2.3 s
        // leaves some margin.
        controller().GoToCounter();
        Advance(2.3); // 0.3 + 0.4 s to sit, the criteria panel 1 s later
        controller().TapToContinue();
        Advance(1.5 + 1.5 + 0.1); // the tap's wait, the student's card routine
    }
};

TEST_F(SchoolTest, TheSceneIsBuiltWithItsParts) {
    ASSERT_TRUE(IdleGameController::Instance);
    ASSERT_TRUE(StudentHandler::instance);
    ASSERT_TRUE(StudentPool::Instance);
    EXPECT_EQ(StudentPool::Instance->pooled(), 40u);
    EXPECT_EQ(handler().room.size(), 4u);
    EXPECT_EQ(handler().waitingArea.size(), 2u);
    EXPECT_TRUE(GameData::ComeBackFromGameSchool);
    ASSERT_TRUE(controller().admisstionSheet);
    EXPECT_GE(controller().admisstionSheet->studentRecord.size(), 20u);
    EXPECT_TRUE(controller().player);
}

TEST_F(SchoolTest, ArrivalClockComesInBatchesOfFour) {
    // (seconds since start, arrivals so far)
    const std::pair<double, int> timeline[] = {{0.2, 0},  {0.3, 1},  {5.2, 1},  {5.3, 2},
                                               {10.3, 3}, {15.3, 4}, {20.3, 4}, {34.0, 4}};
    // The constructor has already stepped one frame. Advancing by the difference to each row keeps
    // the table in seconds since the start instead of adding errors up.
    double t = 1.0 / 60; // the frame of the load
    for (auto [at, arrivals] : timeline) {
        Advance(at - t);
        t = at;
        SCOPED_TRACE(at);
        EXPECT_EQ(handler().arrivals(), arrivals);
    }
    // Students come 5 s apart from 0.3 s on, so a fifth would be due at 20.3 s. With nobody
    // admitted the line stays at four and admission is closed.
    EXPECT_EQ(handler().lineLength(), 4);
    EXPECT_FALSE(GameData::CanAdmission);
    EXPECT_EQ(GameData::totalStudentWaitingForAdmission, 4);
}

TEST_F(SchoolTest, NoArrivalDuringAMiniGame) {
    controller().currentGame = IdleGameController::CurrentGame::MiniGame;
    // Twelve seconds would normally bring three students, at 0.3, 5.3 and 10.3 s.
    Advance(12);
    EXPECT_EQ(handler().arrivals(), 0);
}

TEST_F(SchoolTest, LineSlotsAreTwoUnitsApartAlongMinusX) {
    // The fourth student arrives at 15.3 s, which leaves almost ten seconds to walk to the last
    // slot, 6 units behind the first.
    Advance(25);
    ASSERT_EQ(handler().lineLength(), 4);
    const Vector3 slot0 = handler().PosAtReception->position();
    for (int k = 0; k < 4; ++k) {
        auto* s = handler().admisionParent->GetChild(std::size_t(k))->GetComponent<Student>();
        EXPECT_NEAR(s->transform()->position().x, slot0.x - 2.0f * k, 0.05f) << k;
        EXPECT_NEAR(s->transform()->position().z, slot0.z, 0.05f) << k;
    }
}

TEST_F(SchoolTest, FirstSitShowsTheCriteriaThenTheCard) {
    Advance(6);
    controller().GoToCounter();
    // Sitting takes 0.7 s, so the teacher has just sat down. The next step makes it 1.85 s in all,
    // past the 1.7 s at which the criteria panel opens. The card stays away until that panel is
    // tapped.
    Advance(0.75);
    EXPECT_EQ(controller().teacherStatus, IdleGameController::TeachStatus::FirstTimeEnter);
    Advance(1.1);
    EXPECT_TRUE(controller().panelCriteria->activeSelf());
    EXPECT_FALSE(controller().admisstionSheet->awaitingDecision());
    controller().TapToContinue();
    EXPECT_EQ(controller().teacherStatus, IdleGameController::TeachStatus::AtCounter);
    Advance(3.1);
    EXPECT_TRUE(controller().admisstionSheet->awaitingDecision());
}

// The four decisions: (record says admit, player admits, cash right after, cash 4.6 s later).
TEST_F(SchoolTest, FourDecisionsWithTheirDelays) {
    struct Case {
        bool recordAdmits, playerAdmits;
        int atOnce, later;
    };
    // A right answer pays 20 at once and changes nothing later. A wrong one pays nothing at first;
    // after the delay admitting wrongly costs 10 and rejecting wrongly costs 20.
    const Case cases[] = {
        {true, true, 20, 20}, {false, false, 20, 20}, {false, true, 0, -10}, {true, false, 0, -20}};
    Advance(6);
    SitAndTakeCard();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.recordAdmits << c.playerAdmits);
        AdmisstionSheet& sheet = *controller().admisstionSheet;
        // Wait for the next card (the line refills every 5 s).
        for (int i = 0; i < 40 && !sheet.awaitingDecision(); ++i)
            Advance(0.5);
        ASSERT_TRUE(sheet.awaitingDecision());
        // The card's own verdict is overwritten, so the result follows from the table and not from
        // whichever record was drawn.
        sheet.isRightAdmisstion = c.recordAdmits;
        const int before = GameData::Cash();
        sheet.CheckAdmission(c.playerAdmits);
        EXPECT_EQ(GameData::Cash() - before, c.atOnce);
        // A second tap on the same card changes nothing.
        sheet.CheckAdmission(c.playerAdmits);
        EXPECT_EQ(GameData::Cash() - before, c.atOnce);
        // The two steps stand on either side of the 4.6 s delay: at 4.5 s the cash must be
        // unchanged, and at 4.7 s the fine must have been taken.
        Advance(4.5);
        EXPECT_EQ(GameData::Cash() - before, c.atOnce);
        Advance(0.2);
        EXPECT_EQ(GameData::Cash() - before, c.later);
        // After anything but a right admission the status is put back by hand, so that the next
        // card can come up without seating the teacher again.
        if (!c.recordAdmits || !c.playerAdmits)
            controller().teacherStatus = IdleGameController::TeachStatus::AtCounter;
    }
}

TEST_F(SchoolTest, FineTextReadsFineOverTheAmount) {
    GameData::SetCash(5);
    Advance(6);
    SitAndTakeCard();
    AdmisstionSheet& sheet = *controller().admisstionSheet;
    ASSERT_TRUE(sheet.awaitingDecision());
    sheet.isRightAdmisstion = true;
    sheet.CheckAdmission(false);
    Advance(4.7);
    // 5 - 20 = -15: a fine may push the balance below zero, unlike a deduction, which stops there.
    EXPECT_EQ(GameData::Cash(), -15); // fines are not clamped
    EXPECT_EQ(sheet.FineText->text(), "FINE \n-$20");
}

TEST_F(SchoolTest, LeavingTheCounterSettlesTheCardOnItsWayBack) {
    Advance(6);
    SitAndTakeCard();
    AdmisstionSheet& sheet = *controller().admisstionSheet;
    ASSERT_TRUE(sheet.awaitingDecision());
    sheet.isRightAdmisstion = true;
    const int before = GameData::Cash();
    sheet.CheckAdmission(false); // a wrong rejection
    Advance(1);
    // One second of the 4.6 s delay has passed, so the fine is still pending. The ten seconds
    // stepped afterwards run well past its old due time and would reveal a second charge.
    controller().ExitFromCounter();
    EXPECT_EQ(GameData::Cash() - before, -20); // settled at once, not 3.6 s later
    Advance(10);
    EXPECT_EQ(GameData::Cash() - before, -20); // and only once
    EXPECT_EQ(controller().teacherStatus, IdleGameController::TeachStatus::InSchool);
}

TEST_F(SchoolTest, AdBreakCountsWalkingTimeOnly) {
    // The limit is changed after the scene has loaded and still takes effect, so it is read while
    // the clock runs and not once at the start.
    ZPRemoteConfig::schl_timerad = 45;
    Advance(30);
    EXPECT_NEAR(controller().adBreakElapsed(), 30, 0.1);
    controller().GoToCounter(); // seated time does not count
    Advance(20);
    EXPECT_NEAR(controller().adBreakElapsed(), 30, 0.1);
    controller().ExitFromCounter();
    // The clock goes on from 30 and reaches 44.9 s here. The next 0.2 s takes it past 45, which
    // freezes the world and hides the joystick.
    Advance(14.9);
    EXPECT_FALSE(controller().panelAdBreak45Sec->activeSelf());
    Advance(0.2);
    EXPECT_TRUE(controller().panelAdBreak45Sec->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_FALSE(controller().panelJoyStick->activeSelf());
    controller().OnClickAdsBreakPanel();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_TRUE(controller().panelJoyStick->activeSelf());
}

TEST_F(SchoolTest, AdmittedStudentsSitInAnOpenRoomOrWait) {
    // One open room of four chairs: the fifth admitted student waits.
    PlayerPrefs::SetString(Class::KeyOf(IdleClassShop::ClassStatus::GeneralKnowledge), "No");
    // Long classes, so nobody frees a chair during the test.
    for (std::size_t i = 0; i < handler().dectiveStudentList->childCount(); ++i)
        handler().dectiveStudentList->GetChild(i)->GetComponent<Student>()->classDuration = 1000;
    // A minute is enough to fill the line with its batch of four.
    Advance(60);
    int seated = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_GT(handler().lineLength(), 0)
            << i << " in school " << GameData::totalStudentInSchool << " can " << GameData::CanAdmission
            << " arrivals " << handler().arrivals() << " t " << Time::time();
        auto* head = handler().admisionParent->GetChild(0)->GetComponent<Student>();
        handler().CheckClassChiarEmpty(head, true);
        if (head->CurrentclassRoom) ++seated;
        // The fourth admission empties the line, so the fifth student has to come from the next
        // batch. This wait gives that batch time to arrive.
        if (handler().lineLength() == 0) Advance(75);
    }
    EXPECT_EQ(seated, 4);
    EXPECT_EQ(handler().waitingStudentList->childCount(), 1u);
}

// Every part of both teacher figures fades with the avatar's distance from the
// camera: solid under the follow camera far above, see-through when a camera
// comes close (invisible at 1.5 m, half at 2.75 m, solid from 4 m).
TEST_F(SchoolTest, TheTeacherFadesUnderACloseCamera) {
    GameObject* player = controller().player.get();
    const auto fades = player->GetComponents<PlayerTransparency>();
    // Passing true includes inactive objects, so the figure that is not chosen is counted as well.
    // The lambda below leaves it out and looks at the visible parts alone.
    const auto parts = player->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_FALSE(parts.empty());
    EXPECT_EQ(fades.size(), parts.size()) << "every part of both figures fades";
    // Returns the lowest and highest alpha among the visible parts. When both equal the expected
    // value, every part in between has faded alike.
    auto alphas = [&] {
        float lowest = 1, highest = 0;
        for (MeshRenderer* r : player->GetComponentsInChildren<MeshRenderer>()) {
            lowest = std::min(lowest, r->sharedMaterial()->color().a);
            highest = std::max(highest, r->sharedMaterial()->color().a);
        }
        return std::pair(lowest, highest);
    };
    Advance(1);
    EXPECT_FLOAT_EQ(alphas().first, 1) << "the follow camera is far above";
    // A camera coming down over the teacher's head.
    GameObject* probe = GameObject::Create("CloseCamera");
    for (PlayerTransparency* f : fades)
        f->cameraTransform = probe->transform();
    const std::pair<float, float> cases[] = {{1.5f, 0}, {2.75f, 0.5f}, {4, 1}, {6, 1}};
    for (auto [distance, alpha] : cases) {
        // The camera is put straight above the figure's origin, so the offset in height is exactly
        // the distance being tested.
        probe->transform()->SetPosition(player->transform()->position() + Vector3(0, distance, 0));
        Frames(1);
        EXPECT_NEAR(alphas().first, alpha, 1e-4f) << distance;
        EXPECT_NEAR(alphas().second, alpha, 1e-4f) << distance;
    }
}

// The card's grade reads in the player's language, as the rest of the card does.
TEST_F(SchoolTest, TheCardShowsTheGradeInThePlayersLanguage) {
    struct GradeCase {
        const char* lang;
        const char* grade;
        const char* shown;
    };
    const GradeCase cases[] = {
        {"en", "Grade 3", "Grade 3"},      {"fr", "Grade 3", "3e année"},  {"es", "Grade 7", "7.º curso"},
        {"fr", "Reception", "Maternelle"}, {"es", "Nursery", "Guardería"}, {"fr", "Year 12", "Year 12"},
    };
    AdmisstionSheet& sheet = *controller().admisstionSheet;
    Advance(8); // someone in line
    SitAndTakeCard();
    ASSERT_TRUE(sheet.awaitingDecision());
    Student* head = sheet.cardStudent();
    ASSERT_NE(head, nullptr);
    for (const GradeCase& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.grade);
        // The last row has no translation, so its text must come through unchanged instead of
        // turning blank.
        ASSERT_TRUE(Settings::UseLanguage(c.lang));
        StudentRecord rec;
        rec.grade = c.grade;
        // With a single record in the list the sheet has no other to choose, so the grade on show
        // must be the one from the table.
        sheet.studentRecord = {rec};
        sheet.ShowPaper(head);
        Frames(1);
        EXPECT_EQ(sheet.TextGrade->GetComponent<Text>()->text(), c.shown);
    }
    // The language is a global setting and would otherwise stay French for the tests that follow.
    Settings::UseLanguage("en");
}

TEST(StudentRecordTest, TheShippedCardsFollowTheRulesThePlayerIsShown) {
    sdtest::TempDir dir;
    StudentRecordSet set = StudentRecordSet::Load();
    ASSERT_TRUE(set.ok());
    EXPECT_GE(set.records.size(), 20u);
    // Each stored verdict is worked out again from the criteria in the same data set, so an edited
    // card or rule that no longer agrees with the other is caught.
    for (const StudentRecord& r : set.records)
        EXPECT_EQ(r.canAdmission, set.criteria.Admits(r));
}

TEST(DeductTest, DeductionStopsAtZero) {
    sdtest::TempDir dir;
    Runtime rt;
    PlayerPrefs::Open(dir.path());
    GameData::SetCash(300);
    auto* go = GameObject::Create("c");
    auto* c = go->AddComponent<IdleGameController>();
    // Taking 500 from 300 would give -200, and the balance stops at 0 instead. The component is
    // used on a bare object, with no scene and no frame stepped.
    c->DeductFromTotal(500);
    EXPECT_EQ(GameData::Cash(), 0);
}

} // namespace
