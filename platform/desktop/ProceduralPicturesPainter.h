#pragma once

#include "platform/desktop/ProceduralRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace platform::pictures {

using raster::Rgba;
using Points = std::vector<std::pair<float, float>>;
using Sdf = std::function<float(float, float)>;

// Colour of the palette (or any hex) at an alpha.
inline Rgba C(unsigned hex, float a = 1) {
    return raster::Hex(hex, a);
}
// A grey of the given lightness, for pictures the image colour tints.
inline Rgba Grey(float v, float a = 1) {
    return {v, v, v, a};
}

// Shorthands over a canvas for the pictures: each call paints one shape. An
// outline, when given, is the shape grown by `outline` in colour `line`,
// painted first, so shapes read as stickers on any background.
class Painter {
public:
    explicit Painter(raster::Raster& r) : r_(r) {}

    // Any shape; `within` bounds it when known, else it is found by a coarse
    // look, to spare the pixels outside.
    void Shape(const Sdf& sdf, Rgba c, raster::Bounds within = {}) {
        r_.Fill(sdf, c, 1.0f, Known(within) ? within : Locate(sdf, 0));
    }
    void Outlined(const Sdf& sdf, Rgba c, Rgba line, float outline, raster::Bounds within = {}) {
        const raster::Bounds b = Known(within) ? Grow(within, outline) : Locate(sdf, outline);
        r_.Fill([&](float x, float y) { return sdf(x, y) - outline; }, line, 1.0f, b);
        r_.Fill(sdf, c, 1.0f, b);
    }
    void Cut(const Sdf& sdf) { r_.Cut(sdf); }

    void Circle(float cx, float cy, float rad, Rgba c) {
        Shape([=](float x, float y) { return raster::Circle(x, y, cx, cy, rad); }, c,
              {cx - rad, cy - rad, cx + rad, cy + rad});
    }
    void Box(float cx, float cy, float hw, float hh, float round, Rgba c) {
        Shape([=](float x, float y) { return raster::Box(x, y, cx, cy, hw, hh, round); }, c,
              {cx - hw, cy - hh, cx + hw, cy + hh});
    }
    void Line(float ax, float ay, float bx, float by, float thick, Rgba c) {
        Shape([=](float x, float y) { return raster::Segment(x, y, ax, ay, bx, by, thick); }, c,
              Grow({std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)}, thick));
    }
    void Ring(float cx, float cy, float rad, float thick, Rgba c) {
        Shape([=](float x, float y) { return raster::Ring(x, y, cx, cy, rad, thick); }, c,
              Grow({cx - rad, cy - rad, cx + rad, cy + rad}, thick));
    }
    void Arc(float cx, float cy, float rad, float thick, float a0, float a1, Rgba c) {
        Shape([=](float x, float y) { return raster::Arc(x, y, cx, cy, rad, thick, a0, a1); }, c,
              Grow({cx - rad, cy - rad, cx + rad, cy + rad}, thick));
    }
    // A polygon with its corners rounded by `round`.
    void Poly(Points pts, Rgba c, float round = 0) {
        const raster::Bounds b = Grow(Around(pts), round);
        Shape([pts = std::move(pts), round](float x, float y) { return raster::Polygon(x, y, pts) - round; },
              c, b);
    }

    static raster::Bounds Grow(raster::Bounds b, float by) {
        return {b.x0 - by, b.y0 - by, b.x1 + by, b.y1 + by};
    }
    static raster::Bounds Around(const Points& pts) {
        raster::Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
        for (auto [x, y] : pts)
            b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x), std::max(b.y1, y)};
        return b;
    }

private:
    static bool Known(const raster::Bounds& b) { return b.x0 > -1e8f; }
    // Where a shape lies, from its distances at coarse samples: a sample
    // farther than `reach` from the shape rules out the cell around it.
    raster::Bounds Locate(const Sdf& sdf, float grow) const {
        const float step = 0.08f, reach = step * 1.5f + 0.05f + grow, hw = r_.halfWidth();
        raster::Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
        for (float y = -1; y <= 1 + step / 2; y += step)
            for (float x = -hw; x <= hw + step / 2; x += step)
                if (sdf(x, y) < reach)
                    b = {std::min(b.x0, x - step), std::min(b.y0, y - step), std::max(b.x1, x + step),
                         std::max(b.y1, y + step)};
        return b;
    }

    raster::Raster& r_;
};

// Points given in a frame at (ox, oy) turned by `angle`, in canvas units.
inline Points Turned(const Points& local, float ox, float oy, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    Points pts;
    for (auto [x, y] : local)
        pts.emplace_back(ox + x * c - y * s, oy + x * s + y * c);
    return pts;
}

} // namespace platform::pictures
