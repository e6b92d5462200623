#include "tests/game/levels/discipline/DisciplineFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/discipline/hall/MonitorTheHallLevel.h"
#include "game/levels/discipline/tools/FireExtinguisher.h"
#include "game/levels/discipline/tools/StunGun.h"
#include "services/ZPRemoteConfig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

enum class Decision { LetGo, Office, Scale, Slap, Stun, Foam };

const char* Name(Decision d) {
    switch (d) {
    case Decision::LetGo:
        return "LetGo";
    case Decision::Office:
        return "Office";
    case Decision::Scale:
        return "Scale";
    case Decision::Slap:
        return "Slap";
    case Decision::Stun:
        return "Stun";
    case Decision::Foam:
        return "Foam";
    }
    return "?";
}

class HallTest : public DisciplineTest {
protected:
    MonitorTheHallLevel* Hall(int minPay = 10, int maxPay = 21) {
        const HallTuning tuning = DisciplineTuning::LoadHall();
        auto values = std::make_shared<MonitorTheHallLevelValues>();
        values->tasksData = tuning.tasksData;
        return Play<MonitorTheHallLevel>(LevelType::MonitorTheHall,
                                         content::discipline::MonitorTheHallTemplate(tuning), values, minPay,
                                         maxPay);
    }
    // Calls pupil i over by a tap on it and waits for its dialog.
    void CallOver(MonitorTheHallLevel* hall, int i) {
        Until([&] { return hall->selecting(); });
        hall->students[i]->OnTap();
        Until([&] { return hall->deciding(); });
    }
    // Holds the finger down (still) for `frames` frames, then lifts it.
    void Hold(int frames) {
        const engine::Vector2 at(540, 960);
        engine::InputFeed::PointerMove(at);
        engine::InputFeed::PointerDown(at);
        Frames(1);
        Frames(frames);
        engine::InputFeed::PointerUp(at);
        Frames(1);
    }
    void Decide(MonitorTheHallLevel* hall, Decision d) {
        switch (d) {
        case Decision::LetGo:
            hall->LetGoButton();
            break;
        case Decision::Office:
            hall->SendToPrincipleOffice();
            break;
        case Decision::Scale:
            hall->HitScaleButton();
            break;
        case Decision::Slap:
            hall->SprayButton();
            break;
        case Decision::Stun:
            hall->StunGunButton();
            Frames(2);
            engine::InputFeed::Tap({540, 960}); // any release fires, straight down the hall
            break;
        case Decision::Foam:
            hall->ExtinguisherButton();
            Frames(2);
            Hold(75);
            break;
        }
    }
    // Waits until the turn's verdict is in (a face on the panel).
    void WaitVerdict(MonitorTheHallLevel* hall, std::size_t faces) {
        Until([&] { return hall->levelCompletePanel->characterFacesParent->childCount() >= faces; }, 15);
    }
};

struct VerdictCase {
    int pupil; // 0: all tasks right, 1: a task wrong, 2: the bully
    Decision decision;
    bool right;
};

class HallVerdictTest : public HallTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(HallVerdictTest, FollowsTheVerdictTable) {
    const VerdictCase c = GetParam();
    SCOPED_TRACE(std::string("pupil ") + std::to_string(c.pupil) + " " + Name(c.decision));
    MonitorTheHallLevel* hall = Hall();
    ASSERT_NE(hall, nullptr);
    hall->StartMonitoring();
    if (c.pupil == 2) {
        // Two right verdicts first, then the walk to the bully.
        CallOver(hall, 0);
        hall->LetGoButton();
        WaitVerdict(hall, 1);
        CallOver(hall, 1);
        hall->SendToPrincipleOffice();
        WaitVerdict(hall, 2);
        Until([&] { return hall->deciding(); });
        ASSERT_EQ(hall->selectedStudent->type, HallStudentType::Bully);
    } else {
        CallOver(hall, c.pupil);
    }
    const int before = hall->correctChoices;
    Decide(hall, c.decision);
    WaitVerdict(hall, c.pupil == 2 ? 3 : 1);
    EXPECT_EQ(hall->correctChoices - before, c.right ? 1 : 0);
    EXPECT_EQ(hall->levelCompletePanel->fineValue, c.right ? 0 : MonitorTheHallLevel::kFine);
    EXPECT_EQ(hall->FineText->activeSelf(), !c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Table, HallVerdictTest,
    ::testing::Values(VerdictCase{0, Decision::LetGo, true}, VerdictCase{0, Decision::Office, false},
                      VerdictCase{0, Decision::Scale, false}, VerdictCase{0, Decision::Slap, false},
                      VerdictCase{1, Decision::LetGo, false}, VerdictCase{1, Decision::Office, true},
                      VerdictCase{1, Decision::Scale, true}, VerdictCase{1, Decision::Slap, true},
                      VerdictCase{2, Decision::LetGo, false}, VerdictCase{2, Decision::Office, true},
                      VerdictCase{2, Decision::Scale, true}, VerdictCase{2, Decision::Slap, true},
                      VerdictCase{2, Decision::Stun, true}, VerdictCase{2, Decision::Foam, true}));

TEST_F(HallTest, AJudgedPupilLeavesTheChoiceAtOnceAndThreeRightVerdictsPayByThirds) {
    MonitorTheHallLevel* hall = Hall(10, 21);
    hall->StartMonitoring();
    CallOver(hall, 0);
    hall->LetGoButton();
    // Judged: out of the selectable set before its arrow could come back.
    EXPECT_EQ(std::count(hall->selectableStudents.begin(), hall->selectableStudents.end(), hall->students[0]),
              0);
    Until([&] { return hall->selecting(); });
    hall->students[0]->OnTap(); // its arrow is hidden: a stray tap does nothing
    EXPECT_TRUE(hall->selecting());
    hall->students[1]->OnTap();
    Until([&] { return hall->deciding(); });
    hall->SendToPrincipleOffice();
    hall->SendToPrincipleOffice(); // a second press of the same dialog is ignored
    Until([&] { return hall->deciding(); });
    hall->HitScaleButton();
    Until([&] { return hall->finished(); }, 20);
    Until([&] { return hall->levelCompletePanel->gameObject()->activeSelf(); });
    EXPECT_EQ(hall->correctChoices, 3);
    EXPECT_EQ(hall->levelCompletePanel->fineValue, 0);
    // 10 + 3 * ((21 - 10) / 3) = 19: under maxPay when the range is no multiple of 3.
    EXPECT_EQ(hall->RewardCash, 19);
}

TEST_F(HallTest, RewardFlagsShowTheAdMarks) {
    ZPRemoteConfig::stunRewardAdEnabled = true;
    ZPRemoteConfig::sprayRewardAdEnabled = false;
    MonitorTheHallLevel* hall = Hall();
    for (auto& icon : hall->stunAdIcon)
        EXPECT_TRUE(icon->activeSelf());
    for (auto& icon : hall->stunIcon)
        EXPECT_FALSE(icon->activeSelf());
    for (auto& icon : hall->sprayAdIcon)
        EXPECT_FALSE(icon->activeSelf());
    for (auto& icon : hall->sprayIcon)
        EXPECT_TRUE(icon->activeSelf());
}

TEST_F(HallTest, TheStunGunRebasesItsLimitsOnTheRigAtEveryEnabling) {
    MonitorTheHallLevel* hall = Hall();
    StunGun* gun = hall->stunGun.get();
    engine::Transform* rig = gun->transform();
    rig->SetLocalEulerAngles({0, 150, 0});
    gun->SetEnabled(true);
    EXPECT_FLOAT_EQ(gun->_minHorizontalAngle, 90);
    EXPECT_FLOAT_EQ(gun->_maxHorizontalAngle, 210);
    gun->SetEnabled(false);
    rig->SetLocalEulerAngles({10, 200, 0});
    gun->SetEnabled(true);
    EXPECT_NEAR(gun->_minVerticalAngle, -20, 1e-3);
    EXPECT_NEAR(gun->_maxVerticalAngle, 40, 1e-3);
    EXPECT_NEAR(gun->_minHorizontalAngle, -220, 1e-3); // 200 reads as -160
    EXPECT_NEAR(gun->_maxHorizontalAngle, -100, 1e-3);
    // A long drag right stops at the limit: 1000 px x 0.1 = 100 degrees asked, 60 allowed.
    engine::InputFeed::Drag({100, 500}, {1100, 500}, 10);
    Frames(14);
    EXPECT_NEAR(gun->currentHorizontalAngle, -100, 1e-3);
    EXPECT_GE(gun->shotsFired(), 1); // the release fired
}

TEST_F(HallTest, AStunGunStunsOnceInItsLifeAndReportsAfterTheFlicker) {
    MonitorTheHallLevel* hall = Hall();
    hall->StartMonitoring();
    CallOver(hall, 0);
    hall->LetGoButton();
    CallOver(hall, 1);
    hall->SendToPrincipleOffice();
    Until([&] { return hall->deciding(); });
    int reports = 0;
    hall->stunGun->onStunComplete.Add([&] { ++reports; });
    hall->StunGunButton();
    Frames(2);
    engine::InputFeed::Tap({540, 960});
    Frames(2); // down, then up: the shot
    ASSERT_TRUE(hall->stunGun->stunned);
    HallStudents* bully = hall->students[2].get();
    Advance(1.0);
    hall->stunGun->Shoot(); // a second hit during the stun: the effects again, no second routine
    EXPECT_TRUE(bully->skeletonAnim->gameObject()->activeSelf());
    Advance(2.6); // 14 x 0.25 s + 0.25 s = 3.75 s after the first shot; not yet
    EXPECT_EQ(reports, 0);
    Advance(0.2);
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(hall->stunGun->enabled());
    Advance(4.0);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(hall->correctChoices, 3);
}

TEST_F(HallTest, FoamFillsByFillRateOnTheTargetAndDrainsByEmptyRate) {
    MonitorTheHallLevel* hall = Hall();
    hall->StartMonitoring();
    CallOver(hall, 0);
    hall->LetGoButton();
    CallOver(hall, 1);
    hall->SendToPrincipleOffice();
    Until([&] { return hall->deciding(); });
    FireExtinguisher* foam = hall->fireExtinguisher.get();
    int completes = 0;
    foam->onSprayComplete.Add([&] { ++completes; });
    hall->ExtinguisherButton();
    Frames(2);
    const engine::Vector2 at(540, 960);
    engine::InputFeed::PointerMove(at);
    engine::InputFeed::PointerDown(at);
    Frames(1);  // the press frame starts the spray
    Frames(30); // 30 frames of spray on the bully: 0.5 s x fillRate 1
    EXPECT_NEAR(foam->fill(), 30 * kFrame, 1e-4);
    EXPECT_GE(foam->ballsMade(), 1);
    engine::InputFeed::PointerUp(at);
    Frames(1);  // the release frame neither sprays nor drains
    Frames(12); // 0.2 s without a touch: drains by 0.2 x emptyRate 1
    EXPECT_NEAR(foam->fill(), 18 * kFrame, 1e-4);
    EXPECT_EQ(completes, 0);
    // Spray until full: the level takes the first completion and puts the tool away.
    engine::InputFeed::PointerDown(at);
    Frames(1);
    Frames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(foam->enabled());
    EXPECT_EQ(hall->correctChoices, 3);
    engine::InputFeed::PointerUp(at);
    Frames(1);
}

} // namespace

// The close-up of a pupil being dealt with stands beside it inside the hall, whichever wall the
// pupil stands by (it once stood outside the hall for the pupil on the right and saw only sky).
TEST_F(HallTest, TheCloseUpCameraStaysInsideTheHallForEitherPupil) {
    MonitorTheHallLevel* hall = Hall();
    ASSERT_TRUE(hall->hallMiddle);
    hall->StartMonitoring();
    for (int pupil : {0, 1}) {
        SCOPED_TRACE(pupil);
        CallOver(hall, pupil);
        Decide(hall, Decision::Scale);
        Frames(2);
        ASSERT_TRUE(hall->actionCam->activeSelf());
        // Measured from the hall's middle line, wherever the hall stands under the level.
        engine::Transform* axis = hall->hallMiddle.get();
        const engine::Vector3 local = axis->InverseTransformPoint(hall->actionCam->transform()->position());
        const engine::Vector3 pupilAt =
            axis->InverseTransformPoint(hall->students[pupil]->transform()->position());
        EXPECT_LT(std::abs(local.x), 2.3f) << "the walls stand at x = +-2.3";
        EXPECT_GT(std::abs(local.x - pupilAt.x), 0.5f) << "beside the pupil, not in it";
        WaitVerdict(hall, pupil + 1);
    }
}

// Whatever the player decides, at every frame from the start to the completion panel the view
// is taken from inside the corridor (between its walls, floor and ceiling, short of its end
// wall) and looks at something of it: never from outside, where only the sky and a piece of a
// wall show.
struct HallRun {
    Decision first, second, bully;
};

class HallCameraTest : public HallTest, public ::testing::WithParamInterface<HallRun> {};

TEST_P(HallCameraTest, EveryFrameIsSeenFromInsideTheHall) {
    const HallRun run = GetParam();
    SCOPED_TRACE(std::string(Name(run.first)) + " " + Name(run.second) + " " + Name(run.bully));
    MonitorTheHallLevel* hall = Hall();
    ASSERT_NE(hall, nullptr);
    engine::Transform* corridor = hall->transform()->Find("Stage/Corridor");
    ASSERT_NE(corridor, nullptr);
    // The box inside the walls (at x = +-2.3, 0.1 thick), over the floor, under the ceiling at 3.2,
    // between the end wall and the open near end.
    const engine::Vector3 lo(-2.25f, 0.05f, -17.95f), hi(2.25f, 3.15f, 4.0f);
    int frames = 0, outside = 0, blind = 0;
    std::string firstBad;
    const std::function<void()> check = [&] {
        ++frames;
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        const engine::Vector3 at = cam->transform()->position();
        const engine::Vector3 p = corridor->InverseTransformPoint(at);
        const bool inside = p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z;
        engine::RaycastHit hit;
        const bool sees = engine::Physics::Raycast(at, cam->transform()->forward(), hit, 30.0f);
        if (!inside) ++outside;
        if (!sees) ++blind;
        if ((!inside || !sees) && firstBad.empty())
            firstBad = "frame " + std::to_string(frames) + " at " + std::to_string(p.x) + "," +
                       std::to_string(p.y) + "," + std::to_string(p.z) + (sees ? "" : " seeing nothing");
    };
    auto until = [&](const std::function<bool()>& done, double limit = 30) {
        for (double waited = 0; !done() && waited < limit; waited += kFrame) {
            Frames(1);
            check();
        }
        ASSERT_TRUE(done()) << "still waiting after " << limit << " s";
    };
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frames(1);
            check();
        }
    };
    auto decide = [&](Decision d) {
        switch (d) {
        case Decision::Stun:
            hall->StunGunButton();
            step(2);
            engine::InputFeed::Tap({540, 960});
            break;
        case Decision::Foam: {
            hall->ExtinguisherButton();
            step(2);
            const engine::Vector2 at(540, 960);
            engine::InputFeed::PointerMove(at);
            engine::InputFeed::PointerDown(at);
            step(76);
            engine::InputFeed::PointerUp(at);
            break;
        }
        default:
            Decide(hall, d);
        }
    };
    hall->StartMonitoring();
    for (int pupil : {0, 1}) {
        until([&] { return hall->selecting(); });
        hall->students[pupil]->OnTap();
        until([&] { return hall->deciding(); });
        decide(pupil == 0 ? run.first : run.second);
    }
    until([&] { return hall->deciding(); });
    decide(run.bully);
    until([&] { return hall->levelCompletePanel->gameObject()->activeSelf(); });
    EXPECT_GT(frames, 300);
    EXPECT_EQ(outside, 0) << "frames seen from outside the hall; first: " << firstBad;
    EXPECT_EQ(blind, 0) << "frames looking at nothing; first: " << firstBad;
}

INSTANTIATE_TEST_SUITE_P(Decisions, HallCameraTest,
                         ::testing::Values(HallRun{Decision::Scale, Decision::Slap, Decision::Scale},
                                           HallRun{Decision::Slap, Decision::Scale, Decision::Slap},
                                           HallRun{Decision::LetGo, Decision::Office, Decision::Stun},
                                           HallRun{Decision::Office, Decision::LetGo, Decision::Foam}));
