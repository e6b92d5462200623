#pragma once

#include "game/levels/discipline/tools/ToolTargets.h"

#include <string>
#include <vector>

namespace engine {
class TweenAnimation;
} // namespace engine
class MonitorTheHallLevel;

enum class HallStudentType : int { Normal = 0, Bully = 1, Victim = 2 };

// One line of a hall pupil's task list: the task's term and whether the
// pupil did it right.
struct HallStudentTask {
    std::string taskText;
    bool isCorrect = false;
};

// A pupil standing in the hall. While its arrow shows, a tap calls it over.
class HallStudents : public HallTarget {
public:
    HallStudentType type = HallStudentType::Normal;
    engine::Ref<engine::Transform> modelPos;
    engine::Ref<MonitorTheHallLevel> level;
    std::vector<HallStudentTask> tasks;
    engine::Ref<engine::TweenAnimation> dotanim; // "FacePlayer" and "Escape"
    engine::Ref<engine::GameObject> arrow;

    bool arrowShowing() const;
    // A tap on the pupil's collider.
    void OnTap();
};
