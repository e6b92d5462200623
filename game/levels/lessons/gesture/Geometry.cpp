#include "game/levels/lessons/gesture/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace PDollar::Geometry {

double Distance(const Point& a, const Point& b) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double PathLength(const std::vector<Point>& points) {
    double length = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].strokeId == points[i - 1].strokeId) length += Distance(points[i - 1], points[i]);
    return length;
}

Point Centroid(const std::vector<Point>& points) {
    Point c;
    if (points.empty()) return c;
    for (const Point& p : points) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= static_cast<double>(points.size());
    c.y /= static_cast<double>(points.size());
    return c;
}

std::vector<Point> Resample(const std::vector<Point>& input, int n) {
    std::vector<Point> out;
    if (input.empty() || n <= 0) return out;
    out.reserve(static_cast<std::size_t>(n));
    const double interval = PathLength(input) / (n - 1);
    // A drawing without length (one point, or a finger held still) has no
    // spacing to walk along: every sample is that point.
    if (!(interval > 0)) return std::vector<Point>(static_cast<std::size_t>(n), input.front());

    out.push_back(input.front());
    double walked = 0;
    Point prev = input.front();
    for (std::size_t i = 1; i < input.size(); ++i) {
        const Point& cur = input[i];
        if (cur.strokeId != prev.strokeId) {
            prev = cur;
            continue;
        }
        double d = Distance(prev, cur);
        // The new sample becomes the start of the rest of this segment, as if
        // it had been inserted into the drawing before `cur`. Far from the
        // origin a step can round back onto the same point, so the walk stops
        // once it has its n samples or stops moving.
        while (walked + d >= interval && d > 0 && out.size() < static_cast<std::size_t>(n)) {
            const double t = (interval - walked) / d;
            const Point q(prev.x + t * (cur.x - prev.x), prev.y + t * (cur.y - prev.y), cur.strokeId);
            out.push_back(q);
            const double left = Distance(q, cur);
            if (!(left < d)) break;
            prev = q;
            walked = 0;
            d = left;
        }
        walked += d;
        prev = cur;
    }
    // Rounding may leave the last sample out (or, rarely, add one too many).
    if (out.size() > static_cast<std::size_t>(n)) out.resize(static_cast<std::size_t>(n));
    while (out.size() < static_cast<std::size_t>(n))
        out.push_back(input.back());
    return out;
}

std::vector<Point> Scale(const std::vector<Point>& points) {
    if (points.empty()) return {};
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (const Point& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    const double size = std::max(maxX - minX, maxY - minY);
    const double factor = size > 0 ? 1.0 / size : 1.0;
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.emplace_back((p.x - minX) * factor, (p.y - minY) * factor, p.strokeId);
    return out;
}

std::vector<Point> TranslateTo(const std::vector<Point>& points, const Point& target) {
    const Point c = Centroid(points);
    std::vector<Point> out;
    out.reserve(points.size());
    for (const Point& p : points)
        out.emplace_back(p.x + target.x - c.x, p.y + target.y - c.y, p.strokeId);
    return out;
}

double CloudDistance(const std::vector<Point>& a, const std::vector<Point>& b, int start) {
    const int n = static_cast<int>(a.size());
    // A matched point of b is moved to infinity, so it can never be nearest
    // again: no per-pair test of a matched flag. Copies on the stack for the
    // 32-point clouds of play, on the heap for larger ones.
    constexpr int kStack = 128;
    std::array<double, kStack> stackX, stackY;
    std::vector<double> heapX, heapY;
    double* bx = stackX.data();
    double* by = stackY.data();
    if (n > kStack) {
        heapX.resize(static_cast<std::size_t>(n));
        heapY.resize(static_cast<std::size_t>(n));
        bx = heapX.data();
        by = heapY.data();
    }
    for (int j = 0; j < n; ++j) {
        bx[j] = b[static_cast<std::size_t>(j)].x;
        by[j] = b[static_cast<std::size_t>(j)].y;
    }

    double sum = 0;
    int i = start;
    do {
        // The nearest unmatched point by squared distance: the same choice
        // (and the same first-on-tie) as by distance, without a root per pair.
        int index = 0;
        double best = std::numeric_limits<double>::infinity();
        const Point& p = a[static_cast<std::size_t>(i)];
        for (int j = 0; j < n; ++j) {
            const double dx = bx[j] - p.x;
            const double dy = by[j] - p.y;
            const double d2 = dx * dx + dy * dy;
            const bool nearer = d2 < best;
            best = nearer ? d2 : best;
            index = nearer ? j : index;
        }
        bx[index] = std::numeric_limits<double>::infinity();
        const double weight = 1.0 - static_cast<double>((i - start + n) % n) / n;
        sum += weight * std::sqrt(best);
        i = (i + 1) % n;
    } while (i != start);
    return sum;
}

double GreedyCloudMatch(const std::vector<Point>& a, const std::vector<Point>& b) {
    const int n = static_cast<int>(a.size());
    if (n == 0 || a.size() != b.size()) return std::numeric_limits<double>::infinity();
    constexpr double epsilon = 0.5;
    const int step = std::max(1, static_cast<int>(std::floor(std::pow(n, 1.0 - epsilon))));
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < n; i += step) {
        const double d1 = CloudDistance(a, b, i);
        const double d2 = CloudDistance(b, a, i);
        best = std::min({best, d1, d2});
    }
    return best;
}

} // namespace PDollar::Geometry
