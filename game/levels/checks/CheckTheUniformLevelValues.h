#pragma once

#include "game/progress/Day.h"

// Tuning of one Check the uniform slot.
class CheckTheUniformLevelValues : public LevelValues {
public:
    int numOfStudents = 4;
};
