#pragma once

#include "game/levels/lessons/gesture/Point.h"

#include <array>
#include <memory>
#include <vector>

namespace PDollar {

// One candidate cloud against one template, prepared for the greedy match
// with the published speed-ups that keep its answer to the last bit:
// - a flat table of squared distances, filled once and read by every run
//   (a step from the candidate scans a row, a step from the template a column);
// - a lower bound per run (start, direction): each point's nearest neighbour
//   in the other cloud, weighted and summed as the run would, so the run's sum
//   is never below it; the runs are tried in order of that bound and the
//   rest skipped once it reaches the best so far;
// - early abandoning: a run stops once its sum reaches the best so far.
// `lowerBound()` (no run is below it) lets the recognizer try the likeliest
// templates first. Clouds of more than kMaxPoints points fall back to the plain
// Geometry::GreedyCloudMatch. The clouds must outlive the match.
class CloudMatch {
public:
    static constexpr int kMaxPoints = 64;

    CloudMatch(const std::vector<Point>& candidate, const std::vector<Point>& tmpl);

    // No run of the match is below it (+inf for empty or unequal clouds).
    double lowerBound() const { return runCount_ > 0 ? runs_[0].lowerBound : fallbackBound_; }
    // Geometry::GreedyCloudMatch exactly when it is below `bound`; otherwise
    // some value not below `bound`.
    double Below(double bound) const;

private:
    struct Run {
        double lowerBound;
        int start;
        bool fromTemplate;
    };
    double RunBound(const std::array<double, kMaxPoints>& nearest, int start) const;
    double Greedy(bool fromTemplate, int start, double bound) const;

    const std::vector<Point>* a_;
    const std::vector<Point>* b_;
    int n_ = 0;
    bool fallback_ = false;
    double fallbackBound_ = 0;
    std::unique_ptr<double[]> table_;                          // n x n, row i: a[i] to every b[j]
    std::array<double, kMaxPoints> nearestA_, nearestB_; // distance to the other cloud's nearest point
    std::array<double, kMaxPoints> weight_;              // of a run's k-th match
    std::array<Run, 2 * kMaxPoints> runs_;               // sorted by lower bound
    int runCount_ = 0;
};

} // namespace PDollar
