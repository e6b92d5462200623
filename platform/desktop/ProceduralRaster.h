#pragma once

#include "platform/desktop/ProceduralTextures.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// The drawing kit of the procedural sprites and pictures: a layered canvas
// and the signed distances of the shapes drawn on it.
namespace platform::raster {

struct Rgba {
    float r, g, b, a;
};

Rgba Hex(unsigned hex, float a = 1);
const Rgba kWhite{1, 1, 1, 1};
constexpr float kPi = 3.14159265f;

// A region of the canvas in canvas units; the default is all of it.
struct Bounds {
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};

// A canvas drawn in layers. y runs -1..1 upwards; x runs -1..1 on a square
// picture and stretches with the width on a wider one (so shapes keep their
// proportions). The picture is written out when the canvas goes.
class Raster {
public:
    Raster(Picture& p, int size) : Raster(p, size, size) {}
    Raster(Picture& p, int width, int height);
    ~Raster();
    Raster(const Raster&) = delete;
    Raster& operator=(const Raster&) = delete;

    // Paints colour c where sdf(x, y) < 0, with a one-pixel soft edge. Only
    // pixels within `within` are looked at, so small shapes cost little.
    void Fill(const std::function<float(float, float)>& sdf, Rgba c, float soften = 1.0f, Bounds within = {});
    // Erases (makes transparent) where sdf < 0.
    void Cut(const std::function<float(float, float)>& sdf);
    // Lays another picture over the canvas, stretched over `at` (bilinear,
    // "over"), so finished pictures (a face) can be part of a larger one.
    void Blit(const Picture& src, Bounds at);
    // Half the canvas' width in canvas units (1 on a square picture).
    float halfWidth() const { return static_cast<float>(w_) / h_; }

private:
    Picture& p_;
    int w_, h_;
    std::vector<Rgba> acc_;
};

// Signed distances (negative inside).
float Circle(float x, float y, float cx, float cy, float r);
float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0);
float Segment(float x, float y, float ax, float ay, float bx, float by, float r);
float Ring(float x, float y, float cx, float cy, float r, float thick);
// Arc of a ring between angles a0..a1 (radians, counter-clockwise from +x).
float Arc(float x, float y, float cx, float cy, float r, float thick, float a0, float a1);
// Distance to the edges, signed by the even-odd rule. The list form spares a
// vector per pixel when the corners are written in place.
float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts);
float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> pts);
std::vector<std::pair<float, float>> StarPoints(float ro, float ri, int points);

} // namespace platform::raster
