#pragma once

#include "engine/serialization/JsonFile.h"
#include "game/levels/discipline/hall/MonitorTheHallLevelValues.h"

#include <string>
#include <vector>

namespace engine {
class JsonReader;
}

// The shipped tuning of the discipline levels (assets/discipline/*.json).
// Each loader reports every problem with file and field and keeps the
// built-in value of a field it could not read, so the level still plays.

struct HallTuning {
    std::vector<TaskData> tasksData; // entry i: hall pupil i (two normal, bully, victim)
    float speed = 5;                 // the teacher's walk to the bully, units per second
};

struct CheaterDesk {
    float x = 0, z = 0;
    bool left = false, right = false; // a neighbour sits on that side
};

struct CheaterTuning {
    int numOfCheaters = 3;
    std::vector<CheaterDesk> desks;
    float minCheatingDelay = 5, maxCheatingDelay = 9;
    float minCheatingDuration = 4, maxCheatingDuration = 5;
    float catchFillerSpeed = 0.5f;
};

class DisciplineTuning {
public:
    static HallTuning LoadHall(const std::string& path = "discipline/monitor_the_hall.json");
    static HallTuning HallFromJson(const engine::Json& root, engine::JsonReader& reader);
    // A task list ("tasks": [{"taskText", "isCorrect"}]) under `context`.
    static std::vector<TaskData> TaskListsFromJson(const engine::Json& lists, engine::JsonReader& reader,
                                                   const std::string& context);

    static CheaterTuning LoadCheater(const std::string& path = "discipline/find_the_cheater.json");
    static CheaterTuning CheaterFromJson(const engine::Json& root, engine::JsonReader& reader);

    // A [min, max] pair of seconds: both at least 0 and min <= max, else the fallbacks stay.
    static void ReadRange(const engine::Json& root, const char* minField, const char* maxField, float& min,
                          float& max, engine::JsonReader& reader);
};
