#pragma once

#include "engine/core/Prefab.h"
#include "game/level/Level.h"

#include <string>

// A level type for tests only: n tasks judged by the test through Answer();
// graded (completion panel) or a chore (no panel, ends with StartNextLevel).
class TestLevel : public Level {
public:
    int tasks = 3;
    bool chore = false;
    int answered = 0;
    int startCount = 0;
    int questionIndexBumps = 0;
    // Other levels still showing when this one started (the swapped-out one must not).
    int othersShowingAtStart = 0;

    void StartLevel() override;
    void IncrementQuestionIndex() override { ++questionIndexBumps; }
    // One task judged; a wrong one adds a fine of 10.
    void Answer(bool correct);
};

struct TestLevelOptions {
    LevelType type = LevelType::CheckTheBag;
    int tasks = 3;
    bool chore = false;
    float barWidth = 600;
};

// A level template with the full completion panel, day bar (5 dots) and bell bar.
engine::Prefab MakeTestLevelPrefab(const TestLevelOptions& options = {});
