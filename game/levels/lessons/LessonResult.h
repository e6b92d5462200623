#pragma once

#include "engine/core/Object.h"
#include "game/settings/SoundManager.h"

#include <string>

class Level;
struct SubjectData;

// How one lesson ends its class; the rest of the ending is shared.
struct LessonResultOptions {
    int tasks = 0;  // the salary's divisor
    int judged = 0; // stars and confetti are judged against these
    bool clampSalary = false;
    std::string correctTerm; // the panel's sentence, with CORRECT
    float teacherDelay = 0.5f;
    bool writeTutorialKey = false;
    bool fillSchoolBell = false;
    bool bannerWithPanel = false;                    // else the network banner is asked for at once
    engine::Ref<engine::GameObject> hideWithTeacher; // hidden when the teacher shows
    engine::Ref<engine::GameObject> hideWithPanel;   // hidden when the panel shows
    SoundClip maleHurrayAudioClip, femaleHurrayAudioClip, levelCompleteAudioClip;
};

// The graded ending of the lessons: bell, the teacher's reaction (a cheer
// with a shocked then happy face when anything was right, a sigh otherwise),
// salary from the day's class, fines, stars and, 1.2 s of real time later,
// the completion panel and the class-end event.
class LessonResult {
public:
    static constexpr float kShockedAfter = 0.8f; // after the teacher shows
    static constexpr float kHappyAfter = 1.6f;
    static constexpr float kHurrayAfter = 1.3f;

    static void Run(Level& level, const LessonResultOptions& options);

    // minPay + ((maxPay - minPay) / tasks) * correct (minPay with no tasks),
    // kept within the pay range when `clamp`.
    static int Salary(const SubjectData& subject, int correct, int tasks, bool clamp);
};
