/*
 * Finds the template nearest to a candidate gesture by brute force. Classify scores the candidate
 * against each template with GreedyCloudMatch, which takes the smallest CloudDistance over several
 * starting points and both directions. The functions keep no state between calls.
 */
#pragma once

// The $P point-cloud recognizer exactly as published, without any speed-up:
// Euclidean distances with a root per pair, a matched flag per point. The
// yardstick the recognizer's answers (and its speed) are held against.

#include "game/levels/lessons/gesture/Geometry.h"
#include "game/levels/lessons/gesture/Gesture.h"
#include "game/levels/lessons/gesture/PointCloudRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace sdtest::plain {

// Greedy matching: each point of pts1, from start and wrapping round, takes the nearest point of
// pts2 that is still free. Both clouds must have the same size, at least 1, which GreedyCloudMatch
// checks first.
inline double CloudDistance(const std::vector<PDollar::Point>& pts1, const std::vector<PDollar::Point>& pts2,
                            int start) {
    const int n = static_cast<int>(pts1.size());
    std::vector<bool> matched(static_cast<std::size_t>(n), false);
    double sum = 0;
    int i = start;
    do {
        int index = -1;
        double min = std::numeric_limits<double>::infinity();
        for (int j = 0; j < n; ++j) {
            if (matched[static_cast<std::size_t>(j)]) continue;
            const double d = PDollar::Geometry::Distance(pts1[static_cast<std::size_t>(i)],
                                                         pts2[static_cast<std::size_t>(j)]);
            if (d < min) {
                min = d;
                index = j;
            }
        }
        matched[static_cast<std::size_t>(index)] = true;
        // Early matches have the most choice and so count most. With n = 4 and start = 2, points
        // 2, 3, 0, 1 weigh 1, 0.75, 0.5, 0.25.
        const double weight = 1.0 - static_cast<double>((i - start + n) % n) / n;
        sum += weight * min;
        i = (i + 1) % n;
    } while (i != start);
    return sum;
}

inline double GreedyCloudMatch(const std::vector<PDollar::Point>& points,
                               const std::vector<PDollar::Point>& tmpl) {
    const int n = static_cast<int>(points.size());
    if (n == 0 || points.size() != tmpl.size()) return std::numeric_limits<double>::infinity();
    // The step is the root of n rounded down: 32 points give 5, so the starts are 0, 5, 10 and so
    // on to 30.
    const int step = std::max(1, static_cast<int>(std::floor(std::pow(n, 1.0 - 0.5))));
    double min = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; i += step) {
        const double d1 = CloudDistance(points, tmpl, i);
        // Greedy matching is not symmetric, so the reverse direction can give a smaller sum.
        const double d2 = CloudDistance(tmpl, points, i);
        min = std::min({min, d1, d2});
    }
    return min;
}

inline PDollar::Result Classify(const PDollar::Gesture& candidate, const std::vector<PDollar::Gesture>& set) {
    PDollar::Result result;
    if (candidate.empty()) return result;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const double d = GreedyCloudMatch(candidate.points(), set[i].points());
        // The strict comparison keeps the earlier template on a tie and never picks one at
        // infinite distance, such as a cloud of another size.
        if (d < result.distance) {
            result.distance = d;
            result.templateIndex = static_cast<int>(i);
        }
    }
    if (result.templateIndex < 0) return result;
    result.name = set[static_cast<std::size_t>(result.templateIndex)].name();
    // A distance of 0.5 scores 0.75; 2 or more scores 0.
    result.score = std::max((2.0 - result.distance) / 2.0, 0.0);
    return result;
}

} // namespace sdtest::plain
