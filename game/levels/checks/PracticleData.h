#pragma once

#include "engine/core/Prefab.h"

// One piece of practical work a pupil brings: the template of the work they
// carry and whether it meets the assignment.
struct PracticleData {
    engine::Prefab practicle;
    bool isCorrect = false;
};
