#pragma once

#include "game/progress/Day.h"

// Tuning of Find the cheater (and of Spot the fighting, which counts fights with it).
class FindTheCheaterLevelValues : public LevelValues {
public:
    int numOfCheaters = 3;
};
