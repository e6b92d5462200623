#pragma once

namespace PDollar {

// One sample of a drawing. Points of one stroke share a stroke id; a cloud
// may hold several strokes, which the recognizer treats as one unordered set.
struct Point {
    double x = 0;
    double y = 0;
    int strokeId = 0;

    Point() = default;
    Point(double x_, double y_, int strokeId_ = 0) : x(x_), y(y_), strokeId(strokeId_) {}
    bool operator==(const Point&) const = default;
};

} // namespace PDollar
