/*
 * Resamples first, then scales, then centres: Scale leaves the box's lower corner at the origin,
 * so the centroid is moved there last.
 */
#include "game/levels/lessons/gesture/Gesture.h"

#include "game/levels/lessons/gesture/Geometry.h"

namespace PDollar {

Gesture::Gesture(const std::vector<Point>& points, std::string name) : name_(std::move(name)) {
    if (points.empty()) return;
    points_ = Geometry::Resample(points, kSamplingResolution);
    points_ = Geometry::Scale(points_);
    points_ = Geometry::TranslateTo(points_, Point(0, 0));
}

} // namespace PDollar
