#pragma once

#include "game/levels/checks/CheckThePracticleSubjectQuestions.h"
#include "game/progress/Day.h"

#include <memory>

// Tuning of one Check the practical slot: the assignments by subject.
class PracticleLevelValues : public LevelValues {
public:
    std::shared_ptr<const CheckThePracticleSubjectQuestions> subjectQuestions;
};
