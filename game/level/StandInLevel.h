#pragma once

#include "game/level/Level.h"

#include <string>

#include <vector>

namespace engine {
class Button;
class Figure;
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
    // The pupils at the desks, taking turns: the one whose sum is up talks,
    // then smiles or frowns at the mark.
    std::vector<engine::Ref<engine::Figure>> pupils;

    void Awake() override;
    void StartLevel() override;
    // The teacher's mark: true for "right".
    void Mark(bool right);

    bool statementTrue() const { return statementTrue_; }
    int answered() const { return answered_; }

private:
    void NextQuestion();
    engine::Figure* CurrentPupil() const;
    bool statementTrue_ = true;
    int answered_ = 0;
};
