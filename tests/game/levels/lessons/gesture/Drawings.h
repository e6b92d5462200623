/*
 * Turns a mark and a seed into a list of points that looks drawn by hand. Draw sets up a Pen from
 * the seed and picks wobbled corners for the mark in a box of roughly 100 units; Stroke then walks
 * from corner to corner and places the points. One generator feeds all the random values, so the
 * order of the calls shapes the drawing.
 */
#pragma once

#include "game/levels/lessons/gesture/Point.h"

#include <cmath>
#include <random>
#include <vector>

// Hand-like drawings of the marks for the tests: corner shapes with seeded
// wobble, rotation, size and position, sampled every few pixels. Screen-style
// coordinates with y growing downwards, as in the templates.
namespace drawings {

enum class Mark { Checkmark, Cross, CrossReversed, Circle, CircleClockwise, Line };

struct Pen {
    // Must stay declared before scale, ox and oy: members are initialized in declaration order,
    // and those three take their values from rng.
    std::mt19937 rng;
    double rotationDeg;
    double scale;
    double ox, oy;
    double tremor;

    explicit Pen(unsigned seed, double rotation = 0)
        : rng(seed), rotationDeg(rotation), scale(std::uniform_real_distribution<double>(0.5, 3.0)(rng)),
          ox(std::uniform_real_distribution<double>(-500, 500)(rng)),
          oy(std::uniform_real_distribution<double>(-500, 500)(rng)), tremor(0.8) {}

    double Wobble(double amount) { return std::uniform_real_distribution<double>(-amount, amount)(rng); }

    void Stroke(std::vector<PDollar::Point>& out, std::vector<std::pair<double, double>> corners, int id) {
        const double a = rotationDeg * 3.14159265358979 / 180.0;
        std::normal_distribution<double> noise(0, tremor);
        for (std::size_t k = 1; k < corners.size(); ++k) {
            const auto [x0, y0] = corners[k - 1];
            const auto [x1, y1] = corners[k];
            // One step per 4 units of length before scaling, so a side of 100 gets 25. The minimum
            // of 1 keeps s / steps defined when two corners are closer than 4.
            const int steps = std::max(1, static_cast<int>(std::hypot(x1 - x0, y1 - y0) / 4));
            // A segment leaves out its end corner because the next one starts there. The last
            // segment takes one step more, so that the stroke reaches its final corner at t = 1.
            for (int s = 0; s < steps + (k + 1 == corners.size() ? 1 : 0); ++s) {
                const double t = static_cast<double>(s) / steps;
                const double x = x0 + (x1 - x0) * t + noise(rng), y = y0 + (y1 - y0) * t + noise(rng);
                // The noise is already in x and y here, so it is scaled too: a tremor of 0.8
                // becomes 2.4 pixels at scale 3.
                out.emplace_back(ox + scale * (x * std::cos(a) - y * std::sin(a)),
                                 oy + scale * (x * std::sin(a) + y * std::cos(a)), id);
            }
        }
    }
};

inline std::vector<PDollar::Point> Draw(Mark mark, unsigned seed, double rotationDeg = 0) {
    Pen pen(seed, rotationDeg);
    std::vector<PDollar::Point> out;
    switch (mark) {
    case Mark::Checkmark:
        pen.Stroke(out,
                   {{pen.Wobble(4), 55 + pen.Wobble(6)},
                    {35 + pen.Wobble(5), 98 + pen.Wobble(5)},
                    {112 + pen.Wobble(8), pen.Wobble(8)}},
                   0);
        break;
    case Mark::Cross:
    case Mark::CrossReversed: {
        // Both kinds take their wobbles in the same order, so one seed gives them the same
        // corners.
        const bool reversed = mark == Mark::CrossReversed;
        // The second order draws "/" first, bottom to top.
        const std::vector<std::pair<double, double>> back{{100 + pen.Wobble(5), pen.Wobble(5)},
                                                          {pen.Wobble(5), 100 + pen.Wobble(5)}};
        const std::vector<std::pair<double, double>> fwd{{pen.Wobble(5), pen.Wobble(5)},
                                                         {100 + pen.Wobble(5), 100 + pen.Wobble(5)}};
        if (reversed) {
            pen.Stroke(out, {back[1], back[0]}, 0);
            pen.Stroke(out, fwd, 1);
        } else {
            pen.Stroke(out, fwd, 0);
            pen.Stroke(out, back, 1);
        }
        break;
    }
    case Mark::Circle:
    case Mark::CircleClockwise: {
        const double sign = mark == Mark::CircleClockwise ? 1 : -1;
        const double start = pen.Wobble(3.14159);
        std::vector<std::pair<double, double>> ring;
        for (int k = 0; k <= 36; ++k) {
            // The 37 corners cover 1.04 turns, so the ends overlap by about 14 degrees. With y
            // growing downwards, a growing angle runs clockwise.
            const double t = start + sign * 2 * 3.14159265 * 1.04 * k / 36;
            ring.emplace_back(50 + 50 * std::cos(t), 50 + 48 * std::sin(t));
        }
        pen.Stroke(out, ring, 0);
        break;
    }
    case Mark::Line:
        pen.Stroke(out, {{0, pen.Wobble(3)}, {60, pen.Wobble(3)}, {120 + pen.Wobble(8), pen.Wobble(3)}}, 0);
        break;
    }
    return out;
}

} // namespace drawings
