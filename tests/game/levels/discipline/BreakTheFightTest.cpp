#include "tests/game/levels/discipline/DisciplineFixture.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/levels/discipline/breakfight/BreakTheFightLevel.h"
#include "game/levels/discipline/breakfight/FightingStudent.h"
#include "game/levels/discipline/tools/MultiAimFireExtinguisher.h"
#include "game/progress/GameData.h"
#include "game/skins/Teacher.h"
#include "services/ZPRemoteConfig.h"

namespace {

class BreakTest : public DisciplineTest {
protected:
    BreakTheFightLevel* Scuffle() {
        ZPRemoteConfig::sprayRewardAdEnabled = false;
        BreakTheFightLevel* fight = Play<BreakTheFightLevel>(
            LevelType::BreakTheFight,
            content::discipline::BreakTheFightTemplate(DisciplineTuning::LoadBreak()), nullptr);
        fight->BreakTheFightButton();
        Until([&] { return fight->choosing(); }, 3);
        return fight;
    }
    // Holds a still finger down for `frames` frames, then lifts it.
    void Hold(int frames) {
        const engine::Vector2 at(540, 700);
        engine::InputFeed::PointerMove(at);
        engine::InputFeed::PointerDown(at);
        Frames(1);
        Frames(frames);
        engine::InputFeed::PointerUp(at);
        Frames(1);
    }
};

TEST_F(BreakTest, TapsAddIncSpeedAndTheBarDrainsByDecSpeedClampedAtZero) {
    BreakTheFightLevel* fight = Scuffle();
    fight->incSpeed = 0.2f;
    fight->decSpeed = 0.5f;
    fight->BreakItUpButton();
    fight->BreakItUpButton();
    EXPECT_NEAR(fight->fightFill(), 0.4f, 1e-5);
    Frames(30); // half a second at 0.5 a second
    EXPECT_NEAR(fight->fightFill(), 0.15f, 1e-3);
    Frames(60);
    EXPECT_FLOAT_EQ(fight->fightFill(), 0); // never below 0
}

TEST_F(BreakTest, TheShippedTuningCanBeWonByTappingAndTheAuthoredDefaultsCannot) {
    BreakTheFightLevel* fight = Scuffle();
    // Five taps a second, as a player's thumb does.
    for (int i = 0; i < 100 && !fight->fightBroke; ++i) {
        fight->BreakItUpButton();
        Frames(12);
    }
    EXPECT_TRUE(fight->fightBroke);
}

TEST_F(BreakTest, TheAuthoredDefaultsCannotBeWonByTapping) {
    BreakTheFightLevel* fight = Scuffle();
    fight->incSpeed = 0.05f;
    fight->decSpeed = 2;
    // Ten taps a second for twenty seconds: 0.05 gained, 0.2 drained between two taps.
    for (int i = 0; i < 200; ++i) {
        fight->BreakItUpButton();
        Frames(6);
    }
    EXPECT_FALSE(fight->fightBroke);
    EXPECT_LT(fight->fightFill(), 0.06f);
}

TEST_F(BreakTest, TheEndingRunsOnceAndMovesTheDayOnAfterTwoSeconds) {
    BreakTheFightLevel* fight = Scuffle();
    fight->incSpeed = 1.0f;
    fight->BreakItUpButton(); // a tap win
    ASSERT_TRUE(fight->ended());
    fight->SprayComplete(); // and a late spray completion: no second ending
    fight->BreakItUpButton();
    fight->BreakTheFightButton();
    Advance(0.6 + 1.9);
    EXPECT_EQ(fight->nextLevelCalls(), 0);
    Advance(0.2);
    EXPECT_EQ(fight->nextLevelCalls(), 1);
    Advance(3.0);
    EXPECT_EQ(GameManager::LevelNum(), 1); // one step on, not two
}

TEST_F(BreakTest, SprayingEveryFighterFullEndsTheFightAndOnlyTheOthersDrain) {
    BreakTheFightLevel* fight = Scuffle();
    fight->SprayButton();
    ASSERT_TRUE(fight->spraying());
    ASSERT_TRUE(fight->fireExtinguisher->enabled());
    FightingStudent* first = fight->students[0].get();
    FightingStudent* second = fight->students[1].get();
    // A full bar stays full while the spray misses; a partial one drains.
    for (auto& s : fight->students)
        s->FillbarIncrease(1e6f, {});
    second->isComplete = false;
    Frames(1);
    int completes = 0;
    fight->fireExtinguisher->onSprayComplete.Add([&] { ++completes; });
    fight->fireExtinguisher->Depletion();
    EXPECT_FLOAT_EQ(first->fill(), 1);
    EXPECT_LT(second->fill(), 1);
    EXPECT_FALSE(fight->ended());
    // The last bar fills: one completion for that fighter, and the fight is over.
    second->FillbarIncrease(1e6f, [&] { fight->fireExtinguisher->onSprayComplete.Invoke(); });
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(fight->ended());
    EXPECT_FALSE(fight->fireExtinguisher->canPlaySpraySound);
}

TEST_F(BreakTest, TheMultiAimSprayFillsTheFighterUnderTheReticle) {
    BreakTheFightLevel* fight = Scuffle();
    fight->SprayButton();
    Frames(2);
    // The reticle looks down the middle of the scuffle: the fighter the ray finds there fills.
    Hold(30);
    float most = 0;
    for (auto& s : fight->students)
        most = std::max(most, s->fill());
    EXPECT_NEAR(most, 30 * kFrame * fight->fireExtinguisher->fillRate, 1e-3);
}

// The yard ends on the chosen teacher, dressed, reacting: the teacher's shot takes over from the
// teacher's eyes once the fight is broken, and the last frame before the day moves on shows the
// pleased face.
TEST_F(BreakTest, TheEndingCutsToTheChosenTeacherReacting) {
    BreakTheFightLevel* fight = Scuffle();
    GameData::SetCharacterType(CharacterType::Female); // the fixture plays as the male teacher
    ASSERT_TRUE(fight->teacherCam && fight->maleTeach && fight->femaleTeach);
    EXPECT_FALSE(fight->teacherCam->activeSelf());
    EXPECT_FALSE(fight->femaleTeach->activeSelf()) << "the player's eyes during the fight";
    fight->incSpeed = 1.0f;
    fight->BreakItUpButton();
    Advance(BreakTheFightLevel::kFinishAfter + 0.05);
    EXPECT_TRUE(fight->teacherCam->activeSelf());
    EXPECT_TRUE(fight->femaleTeach->activeSelf());
    EXPECT_FALSE(fight->maleTeach->activeSelf());
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    Frames(2);
    EXPECT_LT(glm::length(cam->transform()->position() - fight->teacherCam->transform()->position()), 0.01f)
        << "the teacher's shot is the live one";
    Advance(BreakTheFightLevel::kNextLevelAfter - 0.2);
    ASSERT_EQ(fight->nextLevelCalls(), 0);
    auto* teacher = fight->femaleTeach->GetComponent<Teacher>();
    ASSERT_NE(teacher, nullptr);
    EXPECT_EQ(teacher->Expression(), Expression::Happy);
    const engine::Vector3 v =
        cam->WorldToViewportPoint(fight->femaleTeach->transform()->position() + engine::Vector3(0, 1.0f, 0));
    EXPECT_TRUE(v.z > 0 && v.x > 0.1f && v.x < 0.9f && v.y > 0.1f && v.y < 0.9f)
        << "the teacher in the frame";
}

} // namespace
