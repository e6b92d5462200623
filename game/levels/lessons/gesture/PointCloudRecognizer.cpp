#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include "game/levels/lessons/gesture/CloudMatch.h"

#include <cmath>
#include <limits>

#include <algorithm>

namespace PDollar {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}

double PointCloudRecognizer::ScoreOf(double distance) {
    return std::max((2.0 - distance) / 2.0, 0.0);
}

Result PointCloudRecognizer::Classify(const Gesture& candidate, const std::vector<Gesture>& trainingSet) {
    Result result;
    if (candidate.empty()) return result;
    // The same answer as trying every template in order and keeping the first
    // of the smallest distance, found faster: the likeliest templates (lowest
    // lower bound) first, so the best distance is small early and most of the
    // others are skipped or abandoned.
    std::vector<CloudMatch> matches;
    matches.reserve(trainingSet.size());
    std::vector<int> order(trainingSet.size());
    for (std::size_t i = 0; i < trainingSet.size(); ++i) {
        matches.emplace_back(candidate.points(), trainingSet[i].points());
        order[i] = static_cast<int>(i);
    }
    std::stable_sort(order.begin(), order.end(), [&matches](int x, int y) {
        return matches[static_cast<std::size_t>(x)].lowerBound() <
               matches[static_cast<std::size_t>(y)].lowerBound();
    });
    double& best = result.distance;
    int& winner = result.templateIndex;
    for (int i : order) {
        const CloudMatch& match = matches[static_cast<std::size_t>(i)];
        if (match.lowerBound() > best) break; // sorted: no later one can win either
        // A template before the winner also wins a tie, so it must be matched
        // exactly up to and including the best distance.
        const bool winsTie = winner < 0 || i < winner;
        const double d = match.Below(winsTie ? std::nextafter(best, kInfinity) : best);
        if (d < best || (d == best && winsTie && winner >= 0)) {
            best = d;
            winner = i;
        }
    }
    if (winner < 0) return result;
    result.name = trainingSet[static_cast<std::size_t>(winner)].name();
    result.score = ScoreOf(result.distance);
    return result;
}

} // namespace PDollar
