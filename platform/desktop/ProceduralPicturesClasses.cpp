// Class posters: one picture per subject on a pastel card, drawn 15:11 to fit
// the class-offer frame of the class-selection screen.
#include "engine/render/Palette.h"
#include "platform/desktop/ProceduralPicturesFamilies.h"
#include "platform/desktop/ProceduralPicturesPainter.h"

#include <algorithm>
#include <tuple>

namespace platform::pictures {

namespace {

namespace pal = engine::palette;
using namespace raster;

const Rgba kLine = C(pal::kNavy);
// Widths and positions are in picture units: the height runs from -1 to 1, and a poster is wider
// than that.
constexpr float kOutline = 0.045f;

// Blends each channel in a straight line from a at t = 0 to b at t = 1, and the result is opaque.
// Card passes 0.72, so its middle is 28% subject colour and 72% cream.
Rgba Mix(unsigned a, unsigned b, float t) {
    const Rgba x = C(a), y = C(b);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, 1};
}

// The card: a soft tint of the subject's colour inside a rim of it.
void Card(Painter& p, float halfWidth, unsigned colour) {
    // The full-colour box goes down first and the tinted one, 0.08 smaller on each side, covers
    // its middle; what stays visible is the rim. The half width comes from the raster, so the rim
    // follows the poster's shape.
    p.Box(0, 0, halfWidth - 0.02f, 0.98f, 0.2f, C(colour));
    p.Box(0, 0, halfWidth - 0.1f, 0.9f, 0.14f, Mix(colour, pal::kCream, 0.72f));
}

void GeneralKnowledge(Painter& p) {
    // A lit bulb of ideas with a question mark in its glass.
    for (int i = 0; i < 7; ++i) {
        // Spreads the seven rays evenly over the top of the bulb: i = 0 gives 9 degrees, i = 3
        // gives 90 and i = 6 gives 171. They share the glass's centre at (0, 0.14) and start at
        // 0.64, clear of its radius of 0.48.
        const float a = kPi * (0.05f + i / 6.0f * 0.9f);
        p.Line(0.64f * std::cos(a), 0.14f + 0.64f * std::sin(a), 0.78f * std::cos(a),
               0.14f + 0.78f * std::sin(a), 0.05f, C(pal::kOrange));
    }
    // Shapes are distance functions, negative inside, so std::min joins two of them. Joining the
    // round glass and its tapering neck before outlining keeps a line from being drawn where they
    // meet.
    auto glass = [](float x, float y) {
        return std::min(Circle(x, y, 0, 0.14f, 0.48f),
                        Polygon(x, y, {{-0.3f, -0.08f}, {0.3f, -0.08f}, {0.2f, -0.44f}, {-0.2f, -0.44f}}));
    };
    p.Outlined(glass, C(pal::kYellow), kLine, kOutline);
    p.Arc(-0.02f, 0.16f, 0.34f, 0.05f, kPi * 0.6f, kPi * 0.95f, C(pal::kChalk));
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.56f, 0.22f, 0.12f, 0.06f); }, C(pal::kGrey),
               kLine, kOutline);
    p.Line(-0.2f, -0.56f, 0.2f, -0.56f, 0.02f, kLine);
    p.Circle(0, -0.75f, 0.08f, kLine);
    p.Shape(
        [](float x, float y) {
            // The question mark is one union of hook, two strokes and dot. The hook's arc starts
            // at -0.6 radians, which is about (0.12, 0.17), just where the first stroke begins;
            // moving one means moving the other.
            return std::min({Arc(x, y, 0, 0.26f, 0.15f, 0.06f, -0.6f, kPi + 0.2f),
                             Segment(x, y, 0.12f, 0.17f, 0.0f, 0.06f, 0.06f),
                             Segment(x, y, 0.0f, 0.06f, 0.0f, -0.02f, 0.06f),
                             Circle(x, y, 0, -0.2f, 0.065f)});
        },
        C(pal::kOrange));
}

// The burger is painted from the bottom bun up, so each layer overlaps the one beneath it. Its
// layers are centred on bx and the apple's parts are placed from ax and ay, so either can be moved
// sideways through its constant.
void Food(Painter& p) {
    // A burger and an apple.
    const float bx = -0.42f;
    p.Outlined([=](float x, float y) { return Box(x, y, bx, -0.5f, 0.5f, 0.1f, 0.08f); }, C(pal::kWood),
               kLine, kOutline);
    p.Outlined([=](float x, float y) { return Box(x, y, bx, -0.3f, 0.56f, 0.1f, 0.09f); }, C(pal::kWoodDark),
               kLine, kOutline);
    p.Outlined([=](float x, float y) { return Box(x, y, bx, -0.15f, 0.58f, 0.05f, 0.03f); }, C(pal::kYellow),
               kLine, kOutline);
    p.Outlined(
        [=](float x, float y) {
            // Wavy lettuce.
            return Box(x, y, bx, -0.04f + 0.03f * std::sin(x * 22), 0.6f, 0.06f, 0.05f);
        },
        C(pal::kGreen), kLine, kOutline);
    // std::max keeps the overlap of two shapes. Here 0.06 - y is negative above y = 0.06, so the
    // circle is cut to a dome that runs from 0.06 up to 0.5, with a flat underside.
    p.Outlined([=](float x, float y) { return std::max(Circle(x, y, bx, -0.05f, 0.55f), 0.06f - y); },
               C(pal::kOrange), kLine, kOutline);
    // Sesame seeds: the first number is an offset from the burger's centre, the second an absolute
    // height.
    for (auto [sx, sy] :
         {std::pair{-0.22f, 0.3f}, {0.0f, 0.38f}, {0.18f, 0.25f}, {-0.02f, 0.17f}, {0.2f, 0.4f}})
        p.Box(bx + sx, sy, 0.045f, 0.025f, 0.025f, C(pal::kCream));
    const float ax = 0.72f, ay = -0.12f;
    p.Line(ax, ay + 0.3f, ax + 0.06f, ay + 0.55f, 0.04f, C(pal::kWoodDark));
    // The leaf is described around its own stalk end at the origin, then Turned rotates it by 0.5
    // radians and moves it next to the stem.
    p.Poly(Turned({{0, 0}, {0.14f, 0.08f}, {0.3f, 0}, {0.14f, -0.08f}}, ax + 0.06f, ay + 0.42f, 0.5f),
           C(pal::kGreen), 0.02f);
    p.Outlined(
        [=](float x, float y) {
            // Two circles 0.32 apart overlap into one fruit with a dip at top and bottom. The stem
            // was painted earlier and starts at that upper dip, so the apple goes over its foot.
            return std::min(Circle(x, y, ax - 0.16f, ay, 0.32f), Circle(x, y, ax + 0.16f, ay, 0.32f));
        },
        C(pal::kCoral), kLine, kOutline);
    p.Arc(ax - 0.14f, ay + 0.02f, 0.2f, 0.035f, kPi * 0.6f, kPi * 0.9f, C(pal::kChalk, 0.8f));
}

void Geography(Painter& p) {
    // A globe on its stand.
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.78f, 0.42f, 0.07f, 0.05f); }, C(pal::kWoodDark),
               kLine, kOutline);
    p.Line(0, -0.72f, 0, -0.6f, 0.06f, C(pal::kWoodDark));
    // The bracket shares the globe's centre but has radius 0.7 against 0.58, which leaves a gap.
    // It sweeps from straight down, round the right side, to 135 degrees at the upper left.
    p.Arc(0, 0.05f, 0.7f, 0.05f, -kPi * 0.5f, kPi * 0.75f, C(pal::kGrey));
    auto earth = [](float x, float y) { return Circle(x, y, 0, 0.05f, 0.58f); };
    p.Outlined(earth, C(pal::kBlue), kLine, kOutline);
    const struct {
        float x, y, r;
    } land[] = {{-0.25f, 0.28f, 0.22f}, {-0.08f, 0.14f, 0.14f}, {0.25f, -0.1f, 0.2f},
                {0.1f, -0.32f, 0.15f},  {0.35f, 0.38f, 0.1f},   {-0.4f, -0.2f, 0.09f}};
    p.Shape(
        [&](float x, float y) {
            // Starts far larger than a distance in the picture can be, so the first circle
            // replaces it in the running minimum.
            float d = 1e9f;
            for (const auto& l : land)
                d = std::min(d, Circle(x, y, l.x, l.y, l.r));
            // Clips the land to the globe. The circle at (0.35, 0.38) needs it: its far side lies
            // about 0.581 from the globe's centre, a hair past the radius of 0.58.
            return std::max(d, earth(x, y));
        },
        C(pal::kGreen));
    // A line of latitude, made from a big ring centred well below the globe. Its top is at -0.95 +
    // 1.05 = 0.1, and the clip to the globe leaves a shallow curve. Half transparent, it lets land
    // and sea show through.
    p.Shape([&](float x, float y) { return std::max(Ring(x, y, 0, -0.95f, 1.05f, 0.012f), earth(x, y)); },
            C(pal::kChalk, 0.5f));
}

void Sports(Painter& p) {
    // A football and a basketball.
    const float fx = -0.3f, fy = 0.05f, fr = 0.62f;
    auto ball = [=](float x, float y) { return Circle(x, y, fx, fy, fr); };
    p.Outlined(ball, C(pal::kChalk), kLine, kOutline);
    // Corners run anticlockwise in steps of 72 degrees from straight up, plus turn. The loop below
    // relies on this order: corner i of the centre patch must lie in the same direction as its
    // angle a.
    auto pentagon = [](float cx, float cy, float r, float turn) {
        Points pts;
        for (int i = 0; i < 5; ++i) {
            const float a = turn + kPi / 2 + i * 2 * kPi / 5;
            pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
        }
        return pts;
    };
    const Points centre = pentagon(fx, fy, 0.2f, 0);
    p.Poly(centre, kLine, 0.01f);
    // Each outer patch is centred 0.6 out, close to the ball's edge at 0.62, so it has to be
    // clipped to the ball. The turn of 36 degrees points one corner back at the middle: for i = 0
    // the patch sits at 90 degrees and has a corner at 270. That corner is 0.4 from the centre, so
    // the seam drawn to 0.45 ends inside the patch without a gap.
    for (int i = 0; i < 5; ++i) {
        const float a = kPi / 2 + i * 2 * kPi / 5;
        const Points outer = pentagon(fx + 0.6f * std::cos(a), fy + 0.6f * std::sin(a), 0.2f, kPi / 5);
        p.Shape([&](float x, float y) { return std::max(Polygon(x, y, outer), ball(x, y)); }, kLine);
        p.Line(centre[i].first, centre[i].second, fx + 0.45f * std::cos(a), fy + 0.45f * std::sin(a), 0.025f,
               kLine);
    }
    const float bx = 0.72f, by = -0.38f, br = 0.4f;
    p.Outlined([=](float x, float y) { return Circle(x, y, bx, by, br); }, C(pal::kOrange), kLine, kOutline);
    auto clip = [=](float x, float y) { return Circle(x, y, bx, by, br); };
    // The seams are joined first and then clipped to the ball, because the two rings reach far
    // outside it. Each ring's centre is 0.55 to the side with radius 0.42, so its curve passes
    // 0.13 from the ball's middle.
    p.Shape(
        [=](float x, float y) {
            return std::max(std::min({Segment(x, y, bx, by - br, bx, by + br, 0.025f),
                                      Segment(x, y, bx - br, by, bx + br, by, 0.025f),
                                      Ring(x, y, bx - 0.55f, by, 0.42f, 0.025f),
                                      Ring(x, y, bx + 0.55f, by, 0.42f, 0.025f)}),
                            clip(x, y));
        },
        kLine);
}

void TvFilm(Painter& p) {
    // A clapperboard under a star.
    p.Outlined([](float x, float y) { return Box(x, y, -0.1f, -0.36f, 0.68f, 0.42f, 0.06f); }, C(pal::kInk),
               kLine, kOutline);
    for (int i = 0; i < 3; ++i)
        p.Box(-0.1f, -0.24f - i * 0.18f, 0.55f, 0.02f, 0, C(pal::kChalk, 0.85f));
    // The clapper, open at its left hinge.
    const float hx = -0.78f, hy = 0.1f, a = 0.3f;
    // The clapper is laid out flat with its hinge at the origin, then turned by 0.3 radians, about
    // 17 degrees, and moved to (hx, hy). The stripes must use the same three values to stay on it.
    p.Outlined(
        [=](float x, float y) {
            return Polygon(x, y, Turned({{0, 0}, {1.36f, 0}, {1.36f, 0.22f}, {0, 0.22f}}, hx, hy, a));
        },
        C(pal::kChalk), kLine, kOutline);
    for (int i = 0; i < 4; ++i) {
        // Stripes start at 0.12, 0.45, 0.78 and 1.11 along the clapper and lean right by 0.1. The
        // last one's upper corner lands at 1.37, practically level with the clapper's end at 1.36.
        const float u = 0.12f + i * 0.33f;
        p.Poly(Turned({{u, 0}, {u + 0.16f, 0}, {u + 0.26f, 0.22f}, {u + 0.1f, 0.22f}}, hx, hy, a),
               C(pal::kInk));
    }
    p.Circle(hx, hy + 0.02f, 0.05f, C(pal::kGrey));
    const Points star = StarPoints(0.3f, 0.13f, 5);
    // The star's points lie around the origin, so the sample position is shifted instead of the
    // star. Taking 0.02 off the distance grows the shape a little and softens its tips.
    p.Outlined([&](float x, float y) { return Polygon(x - 0.85f, y - 0.42f, star) - 0.02f; }, C(pal::kYellow),
               kLine, kOutline);
}

void Science(Painter& p) {
    // A bubbling flask and a round-bottom flask.
    auto flask = [](float x, float y) {
        return std::min(Box(x, y, -0.3f, 0.45f, 0.13f, 0.3f, 0.03f),
                        Polygon(x, y, {{-0.43f, 0.22f}, {-0.17f, 0.22f}, {0.22f, -0.68f}, {-0.82f, -0.68f}}) -
                            0.06f);
    };
    p.Outlined(flask, C(pal::kChalk), kLine, kOutline);
    // Adding 0.03 to the flask's distance shrinks it, which leaves a strip of glass around the
    // liquid. The second term keeps what is below y = -0.2, giving a level surface.
    p.Shape([&](float x, float y) { return std::max(flask(x, y) + 0.03f, y + 0.2f); }, C(pal::kGreen));
    p.Box(-0.3f, 0.76f, 0.19f, 0.05f, 0.03f, kLine);
    for (auto [bx, by, br] :
         {std::tuple{-0.45f, -0.42f, 0.06f}, {-0.2f, -0.5f, 0.05f}, {-0.32f, -0.3f, 0.04f}})
        p.Circle(bx, by, br, C(pal::kChalk, 0.8f));
    for (auto [bx, by, br] : {std::tuple{-0.08f, 0.74f, 0.05f}, {0.02f, 0.84f, 0.035f}})
        p.Ring(bx, by, br, 0.02f, C(pal::kGreen));
    auto round = [](float x, float y) {
        return std::min(Circle(x, y, 0.62f, -0.32f, 0.36f), Box(x, y, 0.62f, 0.22f, 0.1f, 0.3f, 0.02f));
    };
    p.Outlined(round, C(pal::kChalk), kLine, kOutline);
    // Built like the green liquid, but the surface at y = -0.32 runs through the centre of the
    // bulb, so this flask is half full.
    p.Shape([&](float x, float y) { return std::max(round(x, y) + 0.03f, y + 0.32f); }, C(pal::kPurple));
    p.Box(0.62f, 0.52f, 0.15f, 0.05f, 0.03f, kLine);
    p.Arc(0.58f, -0.28f, 0.24f, 0.03f, kPi * 0.55f, kPi * 0.95f, C(pal::kChalk, 0.9f));
}

void Bussiness(Painter& p) {
    // A briefcase and a rising chart.
    p.Shape([](float x, float y) { return Ring(x, y, -0.55f, 0.08f, 0.18f, 0.05f); }, kLine);
    // The case covers the lower half of the handle's ring: its top edge is at -0.3 + 0.38 = 0.08,
    // the height of the ring's centre. Painted the other way round, the whole ring would show.
    p.Outlined([](float x, float y) { return Box(x, y, -0.55f, -0.3f, 0.55f, 0.38f, 0.1f); },
               C(pal::kWoodDark), kLine, kOutline);
    p.Box(-0.55f, -0.2f, 0.55f, 0.03f, 0, C(pal::kWood));
    p.Outlined([](float x, float y) { return Box(x, y, -0.55f, -0.2f, 0.1f, 0.07f, 0.02f); }, C(pal::kYellow),
               kLine, 0.025f);
    p.Box(0.55f, -0.68f, 0.55f, 0.03f, 0.01f, kLine);
    p.Box(0.02f, -0.05f, 0.03f, 0.65f, 0.01f, kLine);
    const unsigned bars[] = {pal::kBlue, pal::kGreen, pal::kOrange};
    for (int i = 0; i < 3; ++i) {
        // The bars are 0.25, 0.47 and 0.69 tall. Centring each at -0.65 + h / 2 with half height h
        // / 2 keeps all their feet at -0.65, on the axis.
        const float h = 0.25f + 0.22f * i, cx = 0.28f + i * 0.3f;
        p.Outlined([=](float x, float y) { return Box(x, y, cx, -0.65f + h / 2, 0.1f, h / 2, 0.02f); },
                   C(bars[i]), kLine, 0.03f);
    }
    p.Line(0.15f, -0.2f, 0.5f, 0.1f, 0.045f, C(pal::kCoral));
    p.Line(0.5f, 0.1f, 0.68f, 0.0f, 0.045f, C(pal::kCoral));
    p.Line(0.68f, 0.0f, 1.02f, 0.45f, 0.045f, C(pal::kCoral));
    // The arrowhead's base is centred near (0.99, 0.43), so the end of the last stroke at (1.02,
    // 0.45) is hidden inside it.
    p.Poly({{1.12f, 0.62f}, {0.88f, 0.52f}, {1.1f, 0.34f}}, C(pal::kCoral), 0.01f);
}

void Maths(Painter& p) {
    // The four operations on coloured tiles.
    const unsigned tiles[] = {pal::kBlue, pal::kCoral, pal::kGreen, pal::kOrange};
    const Rgba chalk = C(pal::kChalk);
    for (int i = 0; i < 4; ++i) {
        // Tiles fill from the upper left, row by row: plus, minus, times, divide. The low bit of i
        // picks the column and i < 2 the upper row.
        const float cx = i % 2 ? 0.42f : -0.42f, cy = i < 2 ? 0.42f : -0.42f;
        p.Outlined([=](float x, float y) { return Box(x, y, cx, cy, 0.34f, 0.34f, 0.1f); }, C(tiles[i]),
                   kLine, kOutline);
        const float s = 0.18f, t = 0.055f;
        if (i == 0) {
            p.Line(cx - s, cy, cx + s, cy, t, chalk);
            p.Line(cx, cy - s, cx, cy + s, t, chalk);
        } else if (i == 1) {
            p.Line(cx - s, cy, cx + s, cy, t, chalk);
        } else if (i == 2) {
            // Scaling by 0.8 makes up for the diagonal: 0.144 both ways is about 0.20 long, near
            // the plus sign's arm of 0.18. Unscaled it would be about 0.25.
            p.Line(cx - s * 0.8f, cy - s * 0.8f, cx + s * 0.8f, cy + s * 0.8f, t, chalk);
            p.Line(cx - s * 0.8f, cy + s * 0.8f, cx + s * 0.8f, cy - s * 0.8f, t, chalk);
        } else {
            p.Line(cx - s, cy, cx + s, cy, t, chalk);
            p.Circle(cx, cy + 0.13f, 0.055f, chalk);
            p.Circle(cx, cy - 0.13f, 0.055f, chalk);
        }
    }
}

void History(Painter& p) {
    // A Greek column beside a scroll.
    const float cx = -0.45f;
    // One union of base, shaft, scrolls and slabs, so the outline runs round the whole column and
    // not round each block.
    auto column = [=](float x, float y) {
        return std::min({Box(x, y, cx, -0.68f, 0.4f, 0.09f, 0.02f),
                         Box(x, y, cx, -0.55f, 0.32f, 0.06f, 0.02f), Box(x, y, cx, 0.0f, 0.24f, 0.52f),
                         Box(x, y, cx, 0.56f, 0.36f, 0.07f, 0.02f), Circle(x, y, cx - 0.34f, 0.5f, 0.1f),
                         Circle(x, y, cx + 0.34f, 0.5f, 0.1f), Box(x, y, cx, 0.7f, 0.42f, 0.06f, 0.02f)});
    };
    p.Outlined(column, C(pal::kChalk), kLine, kOutline);
    for (int i = -1; i <= 1; ++i)
        p.Line(cx + i * 0.12f, -0.44f, cx + i * 0.12f, 0.44f, 0.018f, C(pal::kGrey));
    p.Ring(cx - 0.34f, 0.5f, 0.05f, 0.015f, C(pal::kGrey));
    p.Ring(cx + 0.34f, 0.5f, 0.05f, 0.015f, C(pal::kGrey));
    const float sx = 0.6f;
    p.Outlined([=](float x, float y) { return Box(x, y, sx, 0.0f, 0.38f, 0.52f, 0.02f); }, C(pal::kFloor),
               kLine, kOutline);
    // Lines of writing, 0.15 apart. The fifth is shorter and shifted left by 0.08, the same as its
    // loss in half width, so its left edge stays at 0.34 with the others.
    for (int i = 0; i < 5; ++i)
        p.Box(sx - (i == 4 ? 0.08f : 0.0f), 0.3f - i * 0.15f, i == 4 ? 0.18f : 0.26f, 0.018f, 0.01f,
              C(pal::kWoodDark, 0.7f));
    // The rollers come after the paper so that they cover its ends at 0.52 and -0.52.
    for (float ry : {0.56f, -0.56f})
        p.Outlined([=](float x, float y) { return Box(x, y, sx, ry, 0.48f, 0.08f, 0.08f); }, C(pal::kWood),
                   kLine, kOutline);
}

// One row of the poster table. draw adds the picture alone; DrawClass has already laid down the
// card in colour.
struct Subject {
    std::string_view name;
    unsigned colour;
    void (*draw)(Painter&);
};

// Names are compared exactly, capitals included, with what follows the class prefix in the id, so
// a name changed here must change in the ids too.
constexpr Subject kSubjects[] = {
    {"GeneralKnowledge", pal::kPurple, GeneralKnowledge},
    {"Food", pal::kOrange, Food},
    {"Geography", pal::kSky, Geography},
    {"Sports", pal::kGreen, Sports},
    {"TvFilm", pal::kCoral, TvFilm},
    {"Science", pal::kBlue, Science},
    {"Bussiness", pal::kYellow, Bussiness},
    {"Maths", pal::kBoard, Maths},
    {"History", pal::kWood, History},
};

} // namespace

// Looks the subject up before creating the raster, so an unknown name returns with the picture
// untouched and the caller can paint its fallback.
bool DrawClass(std::string_view subject, Picture& out, int size) {
    const auto it = std::find_if(std::begin(kSubjects), std::end(kSubjects),
                                 [&](const Subject& s) { return s.name == subject; });
    if (it == std::end(kSubjects)) return false;
    // Multiplying first matters in whole numbers: a size of 128 gives 1920 / 11 = 174 pixels
    // across, while 15 / 11 on its own would be 1 and the poster square.
    Raster r(out, size * 15 / 11, size);
    Painter p(r);
    Card(p, r.halfWidth(), it->colour);
    it->draw(p);
    return true;
}

} // namespace platform::pictures
