#pragma once

#include "game/levels/chores/BoardWriting.h"
#include "game/progress/Day.h"

#include <memory>

// Tuning of one Erase the blackboard slot: the board with this level's
// writing. Empty: the level takes the day's writing from its own list.
class EraseTheBoardLevelValues : public LevelValues {
public:
    std::shared_ptr<const BoardWriting> boardMaterial;
};
