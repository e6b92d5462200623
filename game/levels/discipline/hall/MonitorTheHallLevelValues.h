#pragma once

#include "game/levels/discipline/hall/HallStudents.h"
#include "game/progress/Day.h"

#include <vector>

// One hall pupil's task list.
struct TaskData {
    std::vector<HallStudentTask> tasks;
};

// Tuning of Monitor the hall: entry i is the task list of hall pupil i.
class MonitorTheHallLevelValues : public LevelValues {
public:
    std::vector<TaskData> tasksData;
};
