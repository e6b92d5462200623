#pragma once

#include "hopper/Data/BoolListVariable.h"
#include "hopper/Data/BoolVariable.h"
#include "hopper/Data/FloatVariable.h"
#include "hopper/Data/IntListVariable.h"
#include "hopper/Data/IntVariable.h"
#include "hopper/Data/SymbolicFloatVariable.h"
#include "hopper/Data/UniqueIntListVariable.h"

#include <vector>

namespace sdtest {

// A small set of saveable variables of every kind, as content code would
// make them (the save tests and the save-file fuzz target share it).
struct EveryKindOfVariable {
    Hopper::Data::IntVariable cash{"Cash", "cash", 10};
    Hopper::Data::FloatVariable speed{"Speed", "speed", 1.5f};
    Hopper::Data::BoolVariable open{"Open", "open", false};
    Hopper::Data::SymbolicFloatVariable money{"Money", "money", Hopper::Data::SymbolicFloat(1, 2.5f, 3)};
    Hopper::Data::IntListVariable levels{"Levels", "levels", {1}};
    Hopper::Data::BoolListVariable flags{"Flags", "flags", {true}};
    Hopper::Data::UniqueIntListVariable tools{"Tools", "tools", {0}};
    std::vector<Hopper::Data::Saveable<>*> all{&cash, &speed, &open, &money, &levels, &flags, &tools};
};

} // namespace sdtest
