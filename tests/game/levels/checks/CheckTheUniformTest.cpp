/*
 * Plays uniform-check classes in simulated time and checks decisions, fines, pay, movement and the
 * break. The fixture's Play starts a class with a given number of pupils, and a test then sets
 * which uniforms are dirty and presses the level's buttons as each pupil becomes ready. Dirtiness
 * is written straight into the pupils' models, so it has to be set after Play and before the
 * decision it should affect.
 */
#include "game/levels/checks/CheckTheUniform.h"
#include "content/checks/ChecksContent.h"
#include "content/students/StudentModels.h"
#include "engine/core/Runtime.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/checks/CheckTheBagStudent.h"
#include "game/levels/checks/CheckTheUniformLevelValues.h"
#include "game/levels/students/StudentModel.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "tests/game/support/LevelPlayTest.h"

#include <functional>

namespace {

// One simulated frame in seconds, used to test just before and just after the buttons appear.
constexpr double kFrame = 1.0 / 60.0;

class CheckTheUniformTest : public LevelPlayTest {
protected:
    CheckTheUniform* Play(int students) {
        // Stored before the class starts; the first test relies on it when it expects the female
        // teacher.
        GameData::SetCharacterType(CharacterType::Female);
        Settings::SetLanguageSet(true);
        LevelData slot;
        slot.level = content::checks::CheckTheUniformTemplate();
        slot.levelType = LevelType::CheckTheUniform;
        auto values = std::make_shared<CheckTheUniformLevelValues>();
        values->numOfStudents = students;
        slot.levelValues = values;
        PlaySlot(slot);
        return Level();
    }
    CheckTheUniform* Level() const { return Playing<CheckTheUniform>(); }
    void SetDirty(int k, bool dirty) { Level()->students[k]->model->IsUniformDirty = dirty; }
};

// The four rows cover clean and dirty uniforms with both decisions. Either mistake costs 10, and
// no panel has to be settled in between.
TEST_F(CheckTheUniformTest, WrongDecisionsAreFinedAtOnce) {
    struct Row {
        bool dirty;
        bool allow;
        int fine;
        int correct;
    } rows[] = {{false, true, 0, 1}, {true, true, 10, 0}, {true, false, 0, 1}, {false, false, 10, 0}};
    Play(4);
    // All uniforms are set before the start, so the outcome doesn't depend on what the pupils were
    // given.
    for (int k = 0; k < 4; ++k)
        SetDirty(k, rows[k].dirty);
    Level()->TapToStartButton();
    int fine = 0, correct = 0;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        Until([&] { return Level()->deciding() && Level()->currentStudentIndex == k; });
        rows[k].allow ? Level()->AllowButton() : Level()->DontAllowButton();
        fine += rows[k].fine;
        correct += rows[k].correct;
        EXPECT_EQ(Level()->levelCompletePanel->fineValue, fine); // at once
        EXPECT_EQ(Level()->correctChoices, correct);
        // The break comes after the second pupil, and the third doesn't walk up until it is
        // continued.
        if (k == 1) {
            Until([&] { return Level()->continuePanel->activeSelf(); });
            Level()->ContinueButton();
        }
    }
    Until([&] { return Level()->finished(); });
    // 10 + (10 / 4) * 2 = 14, less 20 of fines.
    EXPECT_EQ(Level()->RewardCash, -6);
    Advance(1.3);
    EXPECT_TRUE(Level()->levelCompletePanel->gameObject()->activeSelf());
    EXPECT_TRUE(Level()->femaleTeach->activeSelf());
}

TEST_F(CheckTheUniformTest, AllSlotsWaitAtTheSpawnPointAndOnlyTheCurrentMoves) {
    Play(3);
    const engine::Vector3 spawn = Level()->studentSpawnPos->position();
    // The slots share one point instead of forming a spaced queue, so each distance is compared
    // with the same position.
    for (const auto& s : Level()->students)
        EXPECT_NEAR(glm::length(s->transform()->position() - spawn), 0.0f, 1e-4f);
    Level()->TapToStartButton();
    Advance(1.0);
    EXPECT_GT(glm::length(Level()->students[0]->transform()->position() - spawn), 0.5f);
    EXPECT_NEAR(glm::length(Level()->students[1]->transform()->position() - spawn), 0.0f, 1e-4f);
}

TEST_F(CheckTheUniformTest, ButtonsShowAfterWalkTurnAndASecond) {
    Play(1);
    // Walking time is distance over speed, from the shared spawn point to the checking place.
    const float walk =
        glm::length(Level()->studentCheckingPos->position() - Level()->studentSpawnPos->position()) /
        Level()->studentSpeed;
    Level()->TapToStartButton();
    // The turn takes 0.5 s and the wait 1 s. Three frames early the buttons are closed; four
    // frames later, one past the deadline, they are open.
    Advance(walk + 0.5 + 1.0 - 3 * kFrame);
    EXPECT_FALSE(Level()->deciding());
    Advance(4 * kFrame);
    EXPECT_TRUE(Level()->deciding());
    // Changed while the pupil already waits, which shows that the uniform is judged at the press
    // and not on arrival.
    SetDirty(0, true);
    Level()->AllowButton();
    Level()->AllowButton(); // one decision per pupil
    // A second accepted press would have made this 20.
    EXPECT_EQ(Level()->levelCompletePanel->fineValue, 10);
    EXPECT_FALSE(Level()->deciding());
}

TEST_F(CheckTheUniformTest, BreakPanelOnceAfterTheSecondPupil) {
    Play(3);
    Level()->TapToStartButton();
    int shown = 0;
    for (int k = 0; k < 3; ++k) {
        Until([&] { return Level()->deciding() && Level()->currentStudentIndex == k; });
        // Right or wrong doesn't matter here, because a fine doesn't hold up the queue.
        Level()->DontAllowButton();
        Until([&] {
            return Level()->continuePanel->activeSelf() || Level()->finished() ||
                   Level()->currentStudentIndex > k;
        });
        if (Level()->continuePanel->activeSelf()) {
            ++shown;
            // The index already points at the third pupil while the break is shown.
            EXPECT_EQ(Level()->currentStudentIndex, 2);
            Level()->ContinueButton();
        }
    }
    Until([&] { return Level()->finished(); });
    EXPECT_EQ(shown, 1);
}

} // namespace
