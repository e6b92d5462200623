#pragma once

#include "game/levels/checks/PracticleData.h"

#include <string>
#include <vector>

// The assignment of one subject: its statement (a localization term), the
// picture of the work that meets it, and the works the pupils bring, one per
// pupil in queue order.
struct CheckThePracticleData {
    int id = 0;
    std::string questionStatement;
    std::string correctPracticle; // sprite id of the picture
    std::vector<PracticleData> practicles;
};
