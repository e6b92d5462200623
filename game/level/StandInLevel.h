#pragma once

#include "game/level/Level.h"

#include <string>

namespace engine {
class Button;
class Text;
} // namespace engine

// The class played on a day none of whose mini-games is built yet: pupils
// write sums on the board and the teacher marks each one right or wrong.
// A correct mark counts; a wrong one is fined 10. Graded like the checks.
class StandInLevel : public Level {
public:
    int tasks = 3;
    int fine = 10;
    engine::Ref<engine::Text> questionText;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Button> wrongButton;

    void Awake() override;
    void StartLevel() override;
    // The teacher's mark: true for "right".
    void Mark(bool right);

    bool statementTrue() const { return statementTrue_; }
    int answered() const { return answered_; }

private:
    void NextQuestion();
    bool statementTrue_ = true;
    int answered_ = 0;
};
