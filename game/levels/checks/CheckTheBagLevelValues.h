#pragma once

#include "game/progress/Day.h"

// Tuning of one Check the bag slot.
class CheckTheBagLevelValues : public LevelValues {
public:
    int numOfStudents = 4;
};
