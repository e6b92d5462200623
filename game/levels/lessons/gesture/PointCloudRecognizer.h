#pragma once

#include "game/levels/lessons/gesture/Gesture.h"

#include <limits>
#include <string>
#include <vector>

namespace PDollar {

struct Result {
    std::string name; // name of the best template; empty when nothing matched
    double score = 0; // max((2 - distance) / 2, 0)
    double distance = std::numeric_limits<double>::infinity();
    int templateIndex = -1; // into the training set, -1 for none
};

// Classifies a candidate against templates by the smallest greedy cloud
// distance; the first template wins a tie. An empty candidate or an empty
// training set gives an empty name with score 0.
class PointCloudRecognizer {
public:
    static Result Classify(const Gesture& candidate, const std::vector<Gesture>& trainingSet);
    static double ScoreOf(double distance);
};

} // namespace PDollar
