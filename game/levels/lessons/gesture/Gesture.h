#pragma once

#include "game/levels/lessons/gesture/Point.h"

#include <string>
#include <vector>

namespace PDollar {

// A named point cloud, normalised on construction: resampled to
// kSamplingResolution points, scaled into the unit box and centred on the origin.
class Gesture {
public:
    static constexpr int kSamplingResolution = 32;

    Gesture() = default;
    explicit Gesture(const std::vector<Point>& points, std::string name = {});

    const std::string& name() const { return name_; }
    // The normalised cloud (empty when built from no points).
    const std::vector<Point>& points() const { return points_; }
    bool empty() const { return points_.empty(); }

private:
    std::string name_;
    std::vector<Point> points_;
};

} // namespace PDollar
