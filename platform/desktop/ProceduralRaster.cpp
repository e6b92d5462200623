/*
 * Turns signed distances into pixels. Fill, Cut and Blit visit pixel centres in canvas units and
 * blend into acc_, a float layer of premultiplied colour, so later calls lie over earlier ones.
 * The destructor divides the alpha out again and writes bytes to the Picture, which holds zeros
 * until then. The distance functions below are free of state and combine by min (union), max
 * (overlap) and subtraction (growth).
 */
#include "platform/desktop/ProceduralRaster.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform::raster {

// Red sits in bits 16 to 23, so 0xE0A82E gives 224/255, about 0.88. The alpha stays separate here;
// Fill multiplies it in.
Rgba Hex(unsigned hex, float a) {
    return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
}

// The Picture is held by reference and must outlive the canvas. Row 0 is the bottom row, as y
// grows upwards.
Raster::Raster(Picture& p, int width, int height) : p_(p), w_(width), h_(height) {
    p_.width = width;
    p_.height = height;
    p_.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    acc_.assign(static_cast<std::size_t>(width) * height, Rgba{0, 0, 0, 0});
}

Raster::~Raster() {
    for (std::size_t i = 0; i < acc_.size(); ++i) {
        const Rgba& c = acc_[i];
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        // A pixel with no alpha gets factor 0 instead of a division by zero and ends as
        // transparent black. Otherwise a stored 0.25 at alpha 0.5 returns to 0.5 and rounds to
        // 128.
        const float inv = a > 0 ? 1.0f / a : 0.0f;
        p_.rgba[i * 4 + 0] = static_cast<std::uint8_t>(std::clamp(c.r * inv, 0.0f, 1.0f) * 255 + 0.5f);
        p_.rgba[i * 4 + 1] = static_cast<std::uint8_t>(std::clamp(c.g * inv, 0.0f, 1.0f) * 255 + 0.5f);
        p_.rgba[i * 4 + 2] = static_cast<std::uint8_t>(std::clamp(c.b * inv, 0.0f, 1.0f) * 255 + 0.5f);
        p_.rgba[i * 4 + 3] = static_cast<std::uint8_t>(a * 255 + 0.5f);
    }
}

// An empty source or an area without width or height draws nothing, which also keeps the divisions
// below away from zero.
void Raster::Blit(const Picture& src, Bounds at) {
    if (src.width <= 0 || src.height <= 0 || at.x1 <= at.x0 || at.y1 <= at.y0) return;
    // One pixel in canvas units, taken from the height for both axes so that pixels stay square.
    const float px = 2.0f / h_, left = halfWidth();
    const int x0 = std::clamp(static_cast<int>(std::floor((at.x0 + left) / px)), 0, w_);
    const int x1 = std::clamp(static_cast<int>(std::ceil((at.x1 + left) / px)), 0, w_);
    const int y0 = std::clamp(static_cast<int>(std::floor((at.y0 + 1.0f) / px)), 0, h_);
    const int y1 = std::clamp(static_cast<int>(std::ceil((at.y1 + 1.0f) / px)), 0, h_);
    // Premultiplied texel of the source, clamped at its edges.
    auto texel = [&](int x, int y) {
        x = std::clamp(x, 0, src.width - 1);
        y = std::clamp(y, 0, src.height - 1);
        const std::uint8_t* t = &src.rgba[(static_cast<std::size_t>(y) * src.width + x) * 4];
        const float a = t[3] / 255.0f;
        return Rgba{t[0] / 255.0f * a, t[1] / 255.0f * a, t[2] / 255.0f * a, a};
    };
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fx = (x + 0.5f) * px - left, fy = (y + 0.5f) * px - 1.0f;
            // Texel centres lie at whole u, hence the half: the left edge of the area gives u =
            // -0.5, midway between texel 0 and its clamped neighbour.
            const float u = (fx - at.x0) / (at.x1 - at.x0) * src.width - 0.5f;
            const float v = (fy - at.y0) / (at.y1 - at.y0) * src.height - 0.5f;
            if (u < -1 || v < -1 || u > src.width || v > src.height) continue;
            const int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
            const float du = u - iu, dv = v - iv;
            const Rgba a = texel(iu, iv), b = texel(iu + 1, iv), c = texel(iu, iv + 1),
                       d = texel(iu + 1, iv + 1);
            // Mixing premultiplied values keeps the colour of transparent texels from bleeding
            // into the edges.
            auto mix = [&](float Rgba::*f) {
                return (a.*f * (1 - du) + b.*f * du) * (1 - dv) + (c.*f * (1 - du) + d.*f * du) * dv;
            };
            const Rgba s{mix(&Rgba::r), mix(&Rgba::g), mix(&Rgba::b), mix(&Rgba::a)};
            if (s.a <= 0) continue;
            Rgba& dst = acc_[static_cast<std::size_t>(y) * w_ + x];
            // s already carries its alpha, so unlike in Fill the colour is not multiplied again.
            dst.r = s.r + dst.r * (1 - s.a);
            dst.g = s.g + dst.g * (1 - s.a);
            dst.b = s.b + dst.b * (1 - s.a);
            dst.a = s.a + dst.a * (1 - s.a);
        }
}

void Raster::Fill(const std::function<float(float, float)>& sdf, Rgba c, float soften, Bounds within) {
    const float px = 2.0f / h_, left = halfWidth();
    // The soft edge reaches a pixel or two past the shape.
    const float margin = 2 * px * soften;
    // Clamped while still a float: the default bounds of 1e9 divided by a pixel would not fit an
    // int.
    auto first = [&](float v, float origin, int n) {
        return static_cast<int>(
            std::clamp(std::floor((v - margin + origin) / px), 0.0f, static_cast<float>(n)));
    };
    auto last = [&](float v, float origin, int n) {
        return static_cast<int>(
            std::clamp(std::ceil((v + margin + origin) / px), 0.0f, static_cast<float>(n)));
    };
    const int x0 = first(within.x0, left, w_), x1 = last(within.x1, left, w_);
    const int y0 = first(within.y0, 1.0f, h_), y1 = last(within.y1, 1.0f, h_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float fx = (x + 0.5f) * px - left, fy = (y + 0.5f) * px - 1.0f;
            const float d = sdf(fx, fy);
            // Half cover on the outline itself, full cover half a pixel inside, none half a pixel
            // outside. A small soften hardens the edge.
            const float cover = std::clamp(0.5f - d / (px * soften), 0.0f, 1.0f) * c.a;
            if (cover <= 0) continue;
            Rgba& dst = acc_[static_cast<std::size_t>(y) * w_ + x];
            // Premultiplied "over".
            dst.r = c.r * cover + dst.r * (1 - cover);
            dst.g = c.g * cover + dst.g * (1 - cover);
            dst.b = c.b * cover + dst.b * (1 - cover);
            dst.a = cover + dst.a * (1 - cover);
        }
}

// Scales colour and alpha together, as premultiplied pixels need. It erases what is painted so
// far; a later Fill can paint into the hole.
void Raster::Cut(const std::function<float(float, float)>& sdf) {
    const float px = 2.0f / h_, left = halfWidth();
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const float fx = (x + 0.5f) * px - left, fy = (y + 0.5f) * px - 1.0f;
            const float keep = std::clamp(0.5f + sdf(fx, fy) / px, 0.0f, 1.0f);
            Rgba& dst = acc_[static_cast<std::size_t>(y) * w_ + x];
            dst = {dst.r * keep, dst.g * keep, dst.b * keep, dst.a * keep};
        }
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// hw and hh include the rounding: the box is shrunk by round, then grown back. With round equal to
// hw and hh it becomes a circle.
float Box(float x, float y, float cx, float cy, float hw, float hh, float round) {
    const float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    // The nearest point along the line, held to 0..1, which gives the ends their round caps. The
    // two ends must differ, since the squared length is the divisor.
    const float h = std::clamp((pax * bax + pay * bay) / (bax * bax + bay * bay), 0.0f, 1.0f);
    return std::hypot(pax - bax * h, pay - bay * h) - r;
}

// thick counts to either side of r: radius 0.8 with 0.16 covers 0.64 to 0.96.
float Ring(float x, float y, float cx, float cy, float r, float thick) {
    return std::abs(Circle(x, y, cx, cy, r)) - thick;
}

float Arc(float x, float y, float cx, float cy, float r, float thick, float a0, float a1) {
    // Exact: the ring where the point's angle lies on the arc, else the nearer end cap.
    const float span = a1 - a0;
    if (span >= 2 * kPi) return Ring(x, y, cx, cy, r, thick);
    // The angle past a0, brought into one turn, so a0 may be negative and a1 may exceed a full
    // turn. From -0.9 to 0.9, a point at 0.5 gives t = 1.4, within the span of 1.8.
    float t = std::fmod(std::atan2(y - cy, x - cx) - a0, 2 * kPi);
    if (t < 0) t += 2 * kPi;
    if (t <= span) return Ring(x, y, cx, cy, r, thick);
    return std::min(Circle(x, y, cx + r * std::cos(a0), cy + r * std::sin(a0), thick),
                    Circle(x, y, cx + r * std::cos(a1), cy + r * std::sin(a1), thick));
}

namespace {

template <class It> float PolygonOf(float x, float y, It begin, It end) {
    float d = 1e9f;
    bool inside = false;
    if (begin == end) return d;
    // j trails i and starts at the last corner, which closes the outline. No corners gives a huge
    // distance, so nothing is painted.
    for (It i = begin, j = std::prev(end); i != end; j = i++) {
        const auto [xi, yi] = *i;
        const auto [xj, yj] = *j;
        d = std::min(d, Segment(x, y, xi, yi, xj, yj, 0));
        // Counts edges crossed by a ray to the right. Level edges fail the first test, so the
        // divisor is not zero.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside ? -d : d;
}

} // namespace

float Polygon(float x, float y, const std::vector<std::pair<float, float>>& pts) {
    return PolygonOf(x, y, pts.begin(), pts.end());
}

float Polygon(float x, float y, std::initializer_list<std::pair<float, float>> pts) {
    return PolygonOf(x, y, pts.begin(), pts.end());
}

// Starts with an outer tip at the top and runs counter-clockwise, outer and inner in turn: 5
// points make 10 corners, 36 degrees apart.
std::vector<std::pair<float, float>> StarPoints(float ro, float ri, int points) {
    std::vector<std::pair<float, float>> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float a = kPi / 2 + i * kPi / points;
        const float r = i % 2 ? ri : ro;
        pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return pts;
}

} // namespace platform::raster
