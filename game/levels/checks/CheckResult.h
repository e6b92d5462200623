#pragma once

#include "engine/audio/AudioClip.h"

class Level;

// The ending every door check shares: "Tutorial" written, bell, teacher's
// cheer, salary from the day's class pay range, fines, net pay, stars and,
// after 1.2 s of real time, the completion panel and the class-end event.
struct CheckResultOptions {
    int numberOfStudents = 0; // the salary's divisor
    int spawnedStudents = 0;  // stars and confetti are judged against these
    bool writeTutorialKey = true;
    engine::AudioClipPtr maleHurrayAudioClip;
    engine::AudioClipPtr femaleHurrayAudioClip;
    engine::AudioClipPtr levelCompleteAudioClip;
};

class CheckResult {
public:
    static constexpr const char* kTutorialKey = "Tutorial";
    static constexpr const char* kCorrectTerm = "exams marked correctly.";
    static constexpr float kTeacherDelay = 0.5f;
    static constexpr float kPanelDelay = 1.2f;
    // After the teacher appears (with at least one right decision).
    static constexpr float kShockedAfter = 0.8f;
    static constexpr float kHappyAfter = 1.6f;

    static void Run(Level& level, const CheckResultOptions& options);
};
