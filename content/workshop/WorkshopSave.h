#pragma once

#include "hopper/Data/IntVariable.h"
#include "hopper/Data/SaveManager.h"
#include "hopper/Data/UniqueIntListVariable.h"

#include <vector>

// What the workshop keeps between runs, as saveable variables in
// gamedata.json: the cash, the counters, the stations opened, the tools
// owned and the helpers hired. The variables are data assets that live as
// long as the program.
namespace content::workshop {

struct WorkshopVariables {
    Hopper::Data::IntVariable cash{"Workshop cash", "workshop.cash", 0};
    Hopper::Data::IntVariable gathered{"Items gathered", "workshop.gathered", 0};
    Hopper::Data::IntVariable made{"Items made", "workshop.made", 0};
    Hopper::Data::IntVariable sold{"Items sold", "workshop.sold", 0};
    Hopper::Data::IntVariable workers{"Workers hired", "workshop.workers", 0};
    // Indices of the opened stations (the data's station order).
    Hopper::Data::UniqueIntListVariable stations{"Workshop stations", "workshop.stations", {}};
    // Indices of the owned tools (the data's tool order); the first is owned from the start.
    Hopper::Data::UniqueIntListVariable tools{"Workshop tools", "workshop.tools", {0}};

    std::vector<Hopper::Data::Saveable<>*> All();
};

class WorkshopSave {
public:
    static WorkshopVariables& Variables();
    // The save manager the workshop's variables are kept by: the game's one
    // (Hopper::Booting::GameSave, where they are registered at start-up) once
    // the program installed it, else the workshop's own (tests, benchmarks).
    static Hopper::Data::SaveManager& Manager();
    // Restores the variables from gamedata.json once per run (later calls do nothing).
    static void EnsureRestored();
    // Without the game's save installed: puts an object that saves on pause
    // and quit into the scenes that never unload, once per run.
    static void EnsureAutomaticSave();
    // Back to the defaults and unread, as at the start of a new run (tests, a new program).
    static void ResetForNewRun();
};

} // namespace content::workshop
