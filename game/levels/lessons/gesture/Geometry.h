#pragma once

#include "game/levels/lessons/gesture/Point.h"

#include <vector>

namespace PDollar {

// The steps of the published $P point-cloud recognizer, each usable on its own.
namespace Geometry {

double Distance(const Point& a, const Point& b);
// Sum of segment lengths inside each stroke; jumps between strokes do not count.
double PathLength(const std::vector<Point>& points);
Point Centroid(const std::vector<Point>& points);

// n points spaced evenly along the strokes. A drawing with no length (a finger
// held still) gives n copies of its first point; no points give none.
std::vector<Point> Resample(const std::vector<Point>& points, int n);
// Uniform scale into the unit box, keeping the aspect ratio; a drawing of zero
// size is only moved to the origin.
std::vector<Point> Scale(const std::vector<Point>& points);
// Moves the centroid onto `target`.
std::vector<Point> TranslateTo(const std::vector<Point>& points, const Point& target);

// Greedy matching of clouds a and b (same size n), starting at point `start`
// of a; each match is weighted 1 - k/n for the k-th match made.
double CloudDistance(const std::vector<Point>& a, const std::vector<Point>& b, int start);
// Minimum of CloudDistance in both directions over the starts 0, step, 2 step...
// with step = floor(n^(1 - 0.5)). Empty or unequal clouds: infinity.
double GreedyCloudMatch(const std::vector<Point>& a, const std::vector<Point>& b);

} // namespace Geometry
} // namespace PDollar
