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

struct SpotPair {
    float x = 0, z = 0, yaw = 0;
};

struct SpotTuning {
    int numOfFights = 3;
    std::vector<SpotPair> pairs;
    float positiveXlimit = 6, negativeXlimit = -6, positiveZlimit = 4, negativeZlimit = -4;
    float spotLightSenstivity = 1.5f, lerpVal = 0.5f;
    float minFightingDelay = 5, maxFightingDelay = 9;
    float minFightingDuration = 4, maxFightingDuration = 5;
};

struct BreakFighter {
    float x = 0, z = 0;         // where the fighter stands
    float exitX = 0, exitZ = 0; // where it walks off to
};

struct BreakTuning {
    std::vector<BreakFighter> fighters;
    float incSpeed = 0.05f, decSpeed = 2; // per tap, per second
    float fillRate = 1, emptyRate = 1;    // the extinguisher's per-fighter bars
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

    static SpotTuning LoadSpot(const std::string& path = "discipline/spot_the_fighting.json");
    static SpotTuning SpotFromJson(const engine::Json& root, engine::JsonReader& reader);
    static BreakTuning LoadBreak(const std::string& path = "discipline/break_the_fight.json");
    static BreakTuning BreakFromJson(const engine::Json& root, engine::JsonReader& reader);

    // A [min, max] pair: min <= max (and both at least 0 for seconds), else the fallbacks stay.
    static void ReadRange(const engine::Json& root, const char* minField, const char* maxField, float& min,
                          float& max, engine::JsonReader& reader, bool seconds = true);
};
