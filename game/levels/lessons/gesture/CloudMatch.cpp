#include "game/levels/lessons/gesture/CloudMatch.h"

#include "game/levels/lessons/gesture/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace PDollar {

namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}

CloudMatch::CloudMatch(const std::vector<Point>& a, const std::vector<Point>& b)
    : a_(&a), b_(&b), n_(static_cast<int>(a.size())) {
    if (n_ == 0 || a.size() != b.size()) {
        fallbackBound_ = kInfinity;
        return;
    }
    if (n_ > kMaxPoints) {
        fallback_ = true;
        return;
    }
    const auto n = static_cast<std::size_t>(n_);
    // Coordinates into plain arrays first, so the table fills in wide steps.
    alignas(16) std::array<double, kMaxPoints> bx, by;
    for (std::size_t j = 0; j < n; ++j) {
        bx[j] = b[j].x;
        by[j] = b[j].y;
    }
    table_.reset(new double[n * n]); // every entry is written below
    // Two lanes at a time: each lane does exactly the scalar arithmetic, and a
    // minimum is exact in any order.
    using Pair = double __attribute__((vector_size(16)));
    const auto lower = [](Pair x, Pair y) { return x < y ? x : y; };
    const auto load = [](const double* p) {
        Pair v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    const auto store = [](double* p, Pair v) { std::memcpy(p, &v, sizeof v); };
    std::array<double, kMaxPoints> columnMin;
    columnMin.fill(kInfinity);
    for (std::size_t i = 0; i < n; ++i) {
        const double px = a[i].x, py = a[i].y;
        const Pair pxs = {px, px}, pys = {py, py};
        double* row = &table_[i * n];
        Pair rowMin = {kInfinity, kInfinity};
        std::size_t j = 0;
        for (; j + 2 <= n; j += 2) {
            // As CloudDistance computes it: b's coordinate minus a's. From b the
            // numbers are the same (x - y is exactly -(y - x)).
            const Pair dx = load(&bx[j]) - pxs;
            const Pair dy = load(&by[j]) - pys;
            const Pair d2 = dx * dx + dy * dy;
            store(row + j, d2);
            rowMin = lower(rowMin, d2);
            store(&columnMin[j], lower(load(&columnMin[j]), d2));
        }
        double m = std::min(rowMin[0], rowMin[1]);
        for (; j < n; ++j) {
            const double dx = bx[j] - px;
            const double dy = by[j] - py;
            row[j] = dx * dx + dy * dy;
            m = std::min(m, row[j]);
            columnMin[j] = std::min(columnMin[j], row[j]);
        }
        nearestA_[i] = std::sqrt(m);
    }
    for (std::size_t j = 0; j < n; ++j)
        nearestB_[j] = std::sqrt(columnMin[j]);
    for (std::size_t k = 0; k < n; ++k)
        weight_[k] = 1.0 - static_cast<double>(k) / n_; // as CloudDistance weighs the k-th match

    constexpr double epsilon = 0.5;
    const int step = std::max(1, static_cast<int>(std::floor(std::pow(n_, 1.0 - epsilon))));
    for (int i = 0; i < n_; i += step) {
        runs_[static_cast<std::size_t>(runCount_++)] = {RunBound(nearestA_, i), i, false};
        runs_[static_cast<std::size_t>(runCount_++)] = {RunBound(nearestB_, i), i, true};
    }
    std::sort(runs_.begin(), runs_.begin() + runCount_,
              [](const Run& x, const Run& y) { return x.lowerBound < y.lowerBound; });
}

double CloudMatch::RunBound(const std::array<double, kMaxPoints>& nearest, int start) const {
    // Every match of the run is at least its point's nearest neighbour, and the
    // terms are weighted and summed in the run's order: never above its sum.
    double sum = 0;
    const double* w = weight_.data();
    for (int i = start; i < n_; ++i)
        sum += *w++ * nearest[static_cast<std::size_t>(i)];
    for (int i = 0; i < start; ++i)
        sum += *w++ * nearest[static_cast<std::size_t>(i)];
    return sum;
}

double CloudMatch::Greedy(bool fromTemplate, int start, double bound) const {
    // A matched point's distances become +inf (added, so the scan has no test of a flag).
    std::array<double, kMaxPoints> taken{};
    const auto n = static_cast<std::size_t>(n_);
    const std::size_t lineStep = fromTemplate ? 1 : n;
    const std::size_t itemStep = fromTemplate ? n : 1;
    double sum = 0;
    for (int k = 0; k < n_; ++k) {
        const int i = start + k < n_ ? start + k : start + k - n_;
        const double* line = &table_[static_cast<std::size_t>(i) * lineStep];
        int index = 0;
        double best = kInfinity;
        for (std::size_t j = 0; j < n; ++j) {
            const double d2 = line[j * itemStep] + taken[j];
            const bool nearer = d2 < best; // the first on a tie, as CloudDistance
            best = nearer ? d2 : best;
            index = nearer ? static_cast<int>(j) : index;
        }
        taken[static_cast<std::size_t>(index)] = kInfinity;
        sum += weight_[static_cast<std::size_t>(k)] * std::sqrt(best);
        if (sum >= bound) return sum; // cannot win any more
    }
    return sum;
}

double CloudMatch::Below(double bound) const {
    if (fallback_) return Geometry::GreedyCloudMatch(*a_, *b_);
    // The minimum does not depend on the order of the runs. Skipped runs have
    // a bound, abandoned ones a partial sum, not below the best at the time:
    // none of them could be the minimum.
    double best = bound;
    for (int r = 0; r < runCount_ && runs_[static_cast<std::size_t>(r)].lowerBound < best; ++r) {
        const Run& run = runs_[static_cast<std::size_t>(r)];
        best = std::min(best, Greedy(run.fromTemplate, run.start, best));
    }
    return runCount_ > 0 ? best : std::max(best, fallbackBound_);
}

} // namespace PDollar
