#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include "game/levels/lessons/gesture/Geometry.h"

#include <algorithm>

namespace PDollar {

double PointCloudRecognizer::ScoreOf(double distance) {
    return std::max((2.0 - distance) / 2.0, 0.0);
}

Result PointCloudRecognizer::Classify(const Gesture& candidate, const std::vector<Gesture>& trainingSet) {
    Result result;
    if (candidate.empty()) return result;
    for (std::size_t i = 0; i < trainingSet.size(); ++i) {
        const double d = Geometry::GreedyCloudMatch(candidate.points(), trainingSet[i].points());
        // Strictly smaller: the first template keeps a tie.
        if (d < result.distance) {
            result.distance = d;
            result.templateIndex = static_cast<int>(i);
        }
    }
    if (result.templateIndex < 0) return result;
    result.name = trainingSet[static_cast<std::size_t>(result.templateIndex)].name();
    result.score = ScoreOf(result.distance);
    return result;
}

} // namespace PDollar
