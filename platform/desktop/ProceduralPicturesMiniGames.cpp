// Mini-game icons for the new-game panel: a cream tile rimmed in the colour of
// the game's kind (lessons blue, door checks green, discipline coral, sorting
// purple, chores orange) with the game's tool or scene on it.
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
// Measured in picture units: the coordinates in this file run from about -1 to 1 on both axes with
// y pointing up, so 0.04 is roughly a fiftieth of the picture's width.
constexpr float kOutline = 0.04f;

// Two strokes that share the low corner (cx - 0.2s, cy - 0.4s), so they join without a gap. The
// long arm ends 0.6s to the right: MarkTheBox, with cx = -0.26 and s = 0.22, gets an end at x =
// -0.128, just past its box's edge at -0.15.
void Tick(Painter& p, float cx, float cy, float s) {
    p.Line(cx - 0.6f * s, cy, cx - 0.2f * s, cy - 0.4f * s, 0.22f * s, C(pal::kGreen));
    p.Line(cx - 0.2f * s, cy - 0.4f * s, cx + 0.6f * s, cy + 0.5f * s, 0.22f * s, C(pal::kGreen));
}

void Cross(Painter& p, float cx, float cy, float s) {
    p.Line(cx - 0.45f * s, cy - 0.45f * s, cx + 0.45f * s, cy + 0.45f * s, 0.22f * s, C(pal::kCoral));
    p.Line(cx - 0.45f * s, cy + 0.45f * s, cx + 0.45f * s, cy - 0.45f * s, 0.22f * s, C(pal::kCoral));
}

// A pencil from (ax, ay) (its point) to (bx, by) (its end), of half width w.
void PencilFrom(Painter& p, float ax, float ay, float bx, float by, float w, unsigned body) {
    // The pencil is laid out flat along x with its point at the origin, and Turned then swings it
    // by this angle and moves it to (ax, ay). The pieces below share the same three values, which
    // is what keeps them lined up.
    const float len = std::hypot(bx - ax, by - ay), a = std::atan2(by - ay, bx - ax);
    const float tip = w * 2.2f;
    // The silhouette goes down first, widened by the outline, and the coloured parts then cover
    // all but its rim. The shaft must be longer than 3.4 * w (2.2 for the cone, 1.2 for the end
    // cap), or the body polygon would fold back over itself. With w = 0.1 and a length of 1.16 the
    // body runs from 0.22 to 1.04.
    p.Poly(Turned({{0, 0}, {tip, w}, {len, w}, {len, -w}, {tip, -w}}, ax, ay, a), kLine, kOutline);
    p.Poly(Turned({{tip, -w}, {len - w * 1.2f, -w}, {len - w * 1.2f, w}, {tip, w}}, ax, ay, a), C(body));
    p.Poly(Turned({{tip, w * 0.3f}, {len - w * 1.2f, w * 0.3f}, {len - w * 1.2f, w}, {tip, w}}, ax, ay, a),
           C(pal::kChalk, 0.3f));
    p.Poly(Turned({{0, 0}, {tip, w}, {tip, -w}}, ax, ay, a), C(pal::kFloor));
    // The cone's half width grows evenly from 0 to w, so at 0.4 of its length it is 0.4 * w. Using
    // the same factor for both keeps the dark point flush with the cone's sides.
    p.Poly(Turned({{0, 0}, {tip * 0.4f, w * 0.4f}, {tip * 0.4f, -w * 0.4f}}, ax, ay, a), C(pal::kInk));
    p.Poly(Turned({{len - w * 1.2f, -w}, {len, -w}, {len, w}, {len - w * 1.2f, w}}, ax, ay, a),
           C(pal::kPink));
}

// The book is placed by its foot (y0) rather than its centre, so books of different heights can
// stand on one line.
void Book(Painter& p, float cx, float y0, float hw, float h, unsigned colour) {
    // Shapes are given as distance functions that are negative inside and positive outside. The
    // rectangle at the end is the book's own extent (left, bottom, right, top) and has to follow
    // any change to the box.
    p.Outlined([=](float x, float y) { return Box(x, y, cx, y0 + h / 2, hw, h / 2, 0.03f); }, C(colour),
               kLine, kOutline, {cx - hw, y0, cx + hw, y0 + h});
    p.Box(cx, y0 + h * 0.75f, hw, 0.025f, 0, C(pal::kChalk, 0.8f));
    p.Box(cx, y0 + h * 0.25f, hw, 0.025f, 0, C(pal::kChalk, 0.8f));
}

void MarkTheBox(Painter& p) {
    p.Outlined([](float x, float y) { return Box(x, y, 0, 0, 0.56f, 0.72f, 0.06f); }, C(pal::kChalk), kLine,
               kOutline);
    for (int i = 0; i < 3; ++i) {
        const float y = 0.4f - i * 0.4f;
        // A dark square of half size 0.13 under a light one of 0.09 leaves a rim of 0.04, the same
        // as the outlines elsewhere.
        p.Box(-0.28f, y, 0.13f, 0.13f, 0.03f, kLine);
        p.Box(-0.28f, y, 0.09f, 0.09f, 0.02f, C(pal::kChalk));
        p.Box(0.18f, y + 0.04f, 0.22f, 0.025f, 0.02f, C(pal::kGrey));
        p.Box(0.12f, y - 0.06f, 0.16f, 0.025f, 0.02f, C(pal::kGrey));
        if (i < 2)
            Tick(p, -0.26f, y + 0.02f, 0.22f);
        else
            Cross(p, -0.28f, y, 0.22f);
    }
}

void AskTheClass(Painter& p) {
    // A raised hand and a question bubble.
    p.Outlined([](float x, float y) { return Box(x, y, -0.22f, -0.66f, 0.2f, 0.22f, 0.04f); }, C(pal::kBlue),
               kLine, kOutline);
    // Palm, fingers and thumb are joined by taking the smallest distance, so the outline runs
    // round the whole hand instead of crossing it where the parts meet. The fingers are 0.115
    // apart and 0.11 thick, which leaves a sliver between them for the outline to show as a line.
    auto hand = [](float x, float y) {
        float d = Box(x, y, -0.22f, -0.18f, 0.24f, 0.28f, 0.14f);
        for (int i = 0; i < 4; ++i) {
            const float fx = -0.39f + i * 0.115f, top = i == 1 || i == 2 ? 0.42f : 0.32f;
            d = std::min(d, Segment(x, y, fx, -0.05f, fx, top, 0.055f));
        }
        return std::min(d, Segment(x, y, -0.02f, -0.26f, 0.16f, -0.02f, 0.065f));
    };
    p.Outlined(hand, C(pal::kSkinLight), kLine, kOutline);
    p.Outlined(
        [](float x, float y) {
            // The speech bubble's tail is part of the same shape as its circle, so no line is
            // drawn across the join. It points down and left, towards the hand.
            return std::min(Circle(x, y, 0.4f, 0.44f, 0.3f),
                            Polygon(x, y, {{0.2f, 0.3f}, {0.34f, 0.2f}, {0.12f, 0.08f}}));
        },
        C(pal::kChalk), kLine, kOutline);
    p.Shape(
        [](float x, float y) {
            // The question mark's hook starts at angle -0.6 on a circle of radius 0.1 round (0.4,
            // 0.52), that is at about (0.48, 0.46), exactly where the next stroke begins. Moving
            // the arc or changing its start angle means moving that stroke too.
            return std::min({Arc(x, y, 0.4f, 0.52f, 0.1f, 0.045f, -0.6f, kPi + 0.2f),
                             Segment(x, y, 0.48f, 0.46f, 0.4f, 0.38f, 0.045f),
                             Segment(x, y, 0.4f, 0.38f, 0.4f, 0.33f, 0.045f),
                             Circle(x, y, 0.4f, 0.22f, 0.05f)});
        },
        C(pal::kBlue));
}

void CheckAttendance(Painter& p) {
    // The register on a clipboard, names ticked off.
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.06f, 0.58f, 0.72f, 0.08f); }, C(pal::kWood),
               kLine, kOutline);
    p.Box(0, -0.1f, 0.48f, 0.6f, 0.03f, C(pal::kChalk));
    p.Outlined([](float x, float y) { return Box(x, y, 0, 0.64f, 0.22f, 0.1f, 0.04f); }, C(pal::kGrey), kLine,
               kOutline);
    // The rows sit at y = 0.32, 0.06, -0.2 and -0.46. The third has a coral dot, standing for a
    // pupil who differs from the rest.
    for (int i = 0; i < 4; ++i) {
        const float y = 0.32f - i * 0.26f;
        p.Circle(-0.3f, y, 0.09f, C(i == 2 ? pal::kCoral : pal::kGreen));
        p.Box(0.1f, y, 0.26f, 0.03f, 0.02f, kLine);
    }
}

void CheckTheBag(Painter& p) {
    // A school backpack.
    p.Shape([](float x, float y) { return Arc(x, y, 0, 0.5f, 0.2f, 0.06f, 0.1f, kPi - 0.1f); }, kLine);
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.08f, 0.54f, 0.66f, 0.3f); }, C(pal::kBlue),
               kLine, kOutline);
    p.Box(-0.38f, -0.1f, 0.04f, 0.5f, 0.03f, C(0x2F6FD6));
    p.Box(0.38f, -0.1f, 0.04f, 0.5f, 0.03f, C(0x2F6FD6));
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.38f, 0.34f, 0.26f, 0.14f); }, C(pal::kCoral),
               kLine, kOutline);
    p.Line(-0.24f, -0.26f, 0.24f, -0.26f, 0.02f, kLine);
    p.Box(0.16f, -0.26f, 0.04f, 0.06f, 0.02f, C(pal::kYellow));
    p.Arc(0, 0.1f, 0.44f, 0.025f, kPi * 0.2f, kPi * 0.8f, kLine);
}

void CheckTheUniform(Painter& p) {
    // A shirt and tie on a hanger.
    p.Arc(0, 0.72f, 0.1f, 0.03f, -kPi * 0.2f, kPi, C(pal::kGrey));
    p.Line(-0.42f, 0.42f, 0, 0.62f, 0.035f, C(pal::kGrey));
    p.Line(0.42f, 0.42f, 0, 0.62f, 0.035f, C(pal::kGrey));
    const Points shirt = {{-0.28f, 0.5f},  {-0.72f, 0.3f},  {-0.78f, -0.05f}, {-0.52f, -0.1f},
                          {-0.46f, 0.08f}, {-0.46f, -0.8f}, {0.46f, -0.8f},   {0.46f, 0.08f},
                          {0.52f, -0.1f},  {0.78f, -0.05f}, {0.72f, 0.3f},    {0.28f, 0.5f}};
    // Subtracting 0.02 from the distance pushes the edge outwards by that much and rounds the
    // polygon's corners. The shirt is painted after the hanger bars to hide their lower ends.
    p.Outlined([&](float x, float y) { return Polygon(x, y, shirt) - 0.02f; }, C(pal::kSky), kLine, kOutline);
    p.Poly({{-0.28f, 0.5f}, {0, 0.32f}, {-0.08f, 0.18f}, {-0.3f, 0.4f}}, C(pal::kChalk), 0.02f);
    p.Poly({{0.28f, 0.5f}, {0, 0.32f}, {0.08f, 0.18f}, {0.3f, 0.4f}}, C(pal::kChalk), 0.02f);
    p.Outlined(
        [](float x, float y) {
            return Polygon(x, y,
                           {{-0.07f, 0.3f},
                            {0.07f, 0.3f},
                            {0.05f, 0.2f},
                            {0.12f, -0.4f},
                            {0, -0.55f},
                            {-0.12f, -0.4f},
                            {-0.05f, 0.2f}});
        },
        C(pal::kCoral), kLine, 0.025f);
    p.Shape([](float x, float y) { return std::abs(Box(x, y, -0.26f, -0.02f, 0.11f, 0.1f, 0.02f)) - 0.015f; },
            kLine);
}

void CheckThePracticle(Painter& p) {
    // An erupting model volcano on its board.
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.66f, 0.74f, 0.1f, 0.04f); }, C(pal::kGreen),
               kLine, kOutline);
    p.Circle(0.16f, 0.64f, 0.14f, C(pal::kGrey));
    p.Circle(-0.02f, 0.76f, 0.1f, C(pal::kGrey));
    p.Circle(0.2f, 0.84f, 0.07f, C(pal::kGrey));
    p.Outlined(
        [](float x, float y) {
            return Polygon(x, y, {{-0.66f, -0.56f}, {0.66f, -0.56f}, {0.2f, 0.32f}, {-0.2f, 0.32f}}) - 0.03f;
        },
        C(pal::kWoodDark), kLine, kOutline);
    p.Shape(
        [](float x, float y) {
            // The cap and the two streams form one shape without an outline, so the lava reads as
            // a single flow. The cap's half width of 0.24 is slightly more than the cone's top,
            // 0.2 plus the 0.03 it is grown by, so it spills over the rim.
            return std::min({Box(x, y, 0, 0.36f, 0.24f, 0.08f, 0.08f),
                             Segment(x, y, 0.08f, 0.34f, 0.22f, -0.1f, 0.06f),
                             Segment(x, y, -0.1f, 0.34f, -0.26f, 0.02f, 0.05f)});
        },
        C(pal::kCoral));
    p.Circle(-0.12f, 0.52f, 0.06f, C(pal::kOrange));
    p.Circle(0.1f, 0.5f, 0.05f, C(pal::kYellow));
}

void MonitorTheHall(Painter& p) {
    // Footsteps down the hall and the monitor's whistle.
    for (int i = 0; i < 4; ++i) {
        // Odd steps are pushed right by 0.06 and down by 0.14, so the prints fall into left and
        // right pairs: (-0.6, -0.66), (-0.32, -0.64), (-0.16, -0.34) and (0.12, -0.32).
        const float fx = -0.6f + i * 0.22f + (i % 2) * 0.06f, fy = -0.66f + i * 0.16f - (i % 2) * 0.14f;
        p.Box(fx, fy, 0.07f, 0.1f, 0.07f, C(pal::kInk, 0.7f));
        p.Box(fx + 0.02f, fy + 0.17f, 0.065f, 0.05f, 0.05f, C(pal::kInk, 0.7f));
    }
    // The ring comes before the whistle, whose body then covers the part of it that lies behind.
    p.Ring(0.0f, 0.3f, 0.26f, 0.03f, C(pal::kCoral));
    auto whistle = [](float x, float y) {
        return std::min(Circle(x, y, 0.22f, 0.22f, 0.28f), Box(x, y, 0.5f, 0.38f, 0.26f, 0.12f, 0.04f));
    };
    p.Outlined(whistle, C(pal::kYellow), kLine, kOutline);
    p.Circle(0.22f, 0.22f, 0.1f, kLine);
    p.Box(0.72f, 0.38f, 0.04f, 0.12f, 0.02f, kLine);
    for (int i = 0; i < 3; ++i) {
        // Three short rays fan out round (0.5, 0.52) at 0.5, 0.9 and 1.3 radians, each running
        // from radius 0.26 to 0.38.
        const float a = 0.5f + i * 0.4f;
        p.Line(0.5f + 0.26f * std::cos(a), 0.52f + 0.26f * std::sin(a), 0.5f + 0.38f * std::cos(a),
               0.52f + 0.38f * std::sin(a), 0.035f, C(pal::kOrange));
    }
}

void FindTheCheater(Painter& p) {
    // Shifty eyes peeking over a test paper.
    for (float ex : {-0.3f, 0.3f}) {
        p.Outlined([=](float x, float y) { return Box(x, y, ex, 0.3f, 0.24f, 0.3f, 0.24f); }, C(pal::kChalk),
                   kLine, kOutline);
        // Pupil, glint and brow use the same offsets for both eyes instead of mirrored ones. That
        // is what makes the two eyes glance sideways together; mirroring them would make the face
        // look cross-eyed.
        p.Circle(ex - 0.1f, 0.26f, 0.12f, kLine);
        p.Circle(ex - 0.14f, 0.3f, 0.04f, C(pal::kChalk));
        p.Line(ex - 0.22f, 0.72f, ex + 0.2f, 0.66f, 0.04f, kLine);
    }
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.5f, 0.72f, 0.3f, 0.05f); }, C(pal::kChalk),
               kLine, kOutline);
    // The last line of writing is shorter, and its centre moves by the same 0.12 as its half width
    // shrinks, so the left edges stay level: -0.1 - 0.52 and -0.22 - 0.4 are both -0.62.
    for (int i = 0; i < 3; ++i)
        p.Box(-0.1f + (i == 2 ? -0.12f : 0.0f), -0.36f - i * 0.14f, i == 2 ? 0.4f : 0.52f, 0.025f, 0.02f,
              C(pal::kGrey));
    p.Line(0.5f, -0.36f, 0.6f, -0.46f, 0.03f, C(pal::kCoral));
    p.Line(0.6f, -0.36f, 0.5f, -0.46f, 0.03f, C(pal::kCoral));
}

// The pencils must come before the pot. They reach down to y = -0.3 while the pot's top edge is at
// -0.14, so the pot hides their lower ends and they seem to stand inside it.
void SortThePencils(Painter& p) {
    // Pencils standing in a pot.
    PencilFrom(p, -0.34f, 0.78f, -0.18f, -0.3f, 0.1f, pal::kOrange);
    PencilFrom(p, 0.0f, 0.86f, 0.0f, -0.3f, 0.1f, pal::kBlue);
    PencilFrom(p, 0.36f, 0.66f, 0.18f, -0.3f, 0.1f, pal::kGreen);
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.48f, 0.44f, 0.34f, 0.1f); }, C(pal::kPurple),
               kLine, kOutline);
    p.Box(0, -0.3f, 0.44f, 0.04f, 0, C(pal::kChalk, 0.4f));
}

void SortTheCrayons(Painter& p) {
    // Stubby wax crayons lying side by side.
    const unsigned colours[] = {pal::kCoral, pal::kYellow, pal::kBlue, pal::kGreen};
    const float a = 0.5f;
    // Each crayon is finished before the next one starts. Neighbours are about 0.24 apart but 0.3
    // wide with their outlines, so the later one overlaps the edge of the earlier one. The loop
    // count has to match the colour list.
    for (int i = 0; i < 4; ++i) {
        const float ox = -0.42f + i * 0.27f, oy = -0.02f - i * 0.08f;
        const float w = 0.11f;
        // Crayons are laid out along x and turned to about 104 degrees, so they lean slightly left
        // of upright with the tip on top. The lambda holds references to this pass's ox and oy, so
        // it is used only within the loop body.
        auto at = [&](Points local) { return Turned(local, ox, oy, a + kPi / 2 - 0.25f); };
        const Points body = at({{-0.5f, -w}, {0.42f, -w}, {0.42f, w}, {-0.5f, w}});
        const Points tip = at({{0.42f, -w},
                               {0.62f, -w * 0.55f},
                               {0.7f, -w * 0.3f},
                               {0.7f, w * 0.3f},
                               {0.62f, w * 0.55f},
                               {0.42f, w}});
        // One outline is drawn round body and tip together, so no dark line separates them. The
        // drawing area is measured from the body alone and then grown by 0.4, since the tip
        // reaches 0.28 beyond it and the outline another 0.04; a longer tip needs a larger margin.
        p.Shape(
            [&](float x, float y) { return std::min(Polygon(x, y, body), Polygon(x, y, tip)) - kOutline; },
            kLine, Painter::Grow(Painter::Around(body), 0.4f));
        p.Poly(body, C(colours[i]));
        p.Poly(tip, C(colours[i]));
        // The paper wrapper's bands.
        p.Poly(at({{-0.3f, -w}, {-0.2f, -w}, {-0.2f, w}, {-0.3f, w}}), C(pal::kInk, 0.55f));
        p.Poly(at({{0.2f, -w}, {0.3f, -w}, {0.3f, w}, {0.2f, w}}), C(pal::kInk, 0.55f));
        // The highlight comes after the bands, so its light strip runs over the wrapper as well as
        // the wax.
        p.Poly(at({{-0.5f, w * 0.2f}, {0.42f, w * 0.2f}, {0.42f, w}, {-0.5f, w}}), C(pal::kChalk, 0.3f));
    }
}

// A cartoon scuffle: a spiky cloud with stars.
void Burst(Painter& p, float cx, float cy, float s) {
    // The star's points are centred on the origin, so the shape functions subtract (cx, cy) from
    // the sampled position rather than moving the points. At s = 0.68 the larger radius is about
    // 0.42, which fits the magnifier's glass of 0.52 even with growth and outline.
    const Points outer = StarPoints(0.62f * s, 0.4f * s, 9);
    p.Outlined([&](float x, float y) { return Polygon(x - cx, y - cy, outer) - 0.02f; }, C(pal::kYellow),
               kLine, kOutline);
    const Points inner = StarPoints(0.36f * s, 0.22f * s, 9);
    p.Shape([&](float x, float y) { return Polygon(x - cx, y - cy, inner); }, C(pal::kCoral));
}

void SpotTheFighting(Painter& p) {
    // A magnifier catching a scuffle.
    p.Line(0.28f, -0.28f, 0.7f, -0.7f, 0.13f, kLine);
    p.Line(0.32f, -0.32f, 0.66f, -0.66f, 0.09f, C(pal::kWoodDark));
    p.Circle(-0.14f, 0.14f, 0.62f, kLine);
    // The glass is 0.1 smaller than the disc below it, and that difference is the magnifier's
    // frame.
    p.Circle(-0.14f, 0.14f, 0.52f, C(pal::kSky));
    Burst(p, -0.14f, 0.14f, 0.68f);
    p.Arc(-0.14f, 0.14f, 0.44f, 0.04f, kPi * 0.6f, kPi * 0.9f, C(pal::kChalk, 0.9f));
}

// Only the horizontal offsets are multiplied by s, so a fist facing left is the mirror image of
// one facing right. The sleeve is drawn first because it reaches 0.04 under the fist, which then
// covers the seam.
void Fist(Painter& p, float cx, float cy, bool facingRight, unsigned skin, unsigned sleeve) {
    const float s = facingRight ? 1.0f : -1.0f;
    p.Outlined([=](float x, float y) { return Box(x, y, cx - s * 0.32f, cy, 0.12f, 0.19f, 0.05f); },
               C(sleeve), kLine, kOutline);
    p.Outlined([=](float x, float y) { return Box(x, y, cx, cy, 0.24f, 0.24f, 0.12f); }, C(skin), kLine,
               kOutline);
    for (int i = 0; i < 2; ++i)
        p.Line(cx + s * 0.08f, cy + 0.08f - i * 0.14f, cx + s * 0.23f, cy + 0.08f - i * 0.14f, 0.018f, kLine);
    p.Outlined(
        [=](float x, float y) {
            return Segment(x, y, cx - s * 0.12f, cy + 0.14f, cx + s * 0.1f, cy + 0.14f, 0.07f);
        },
        C(skin), kLine, 0.025f);
}

void BreakTheFight(Painter& p) {
    // Two fists held apart by a teacher's "stop" hand.
    Fist(p, -0.44f, -0.3f, true, pal::kSkinMid, pal::kCoral);
    Fist(p, 0.44f, -0.3f, false, pal::kSkinTan, pal::kBlue);
    auto hand = [](float x, float y) {
        float d = Box(x, y, 0, 0.12f, 0.2f, 0.22f, 0.1f);
        for (int i = 0; i < 4; ++i) {
            const float fx = -0.15f + i * 0.1f;
            d = std::min(d, Segment(x, y, fx, 0.2f, fx, i == 1 || i == 2 ? 0.62f : 0.54f, 0.045f));
        }
        return std::min(d, Segment(x, y, -0.16f, 0.02f, -0.34f, 0.24f, 0.05f));
    };
    p.Outlined(hand, C(pal::kSkinLight), kLine, kOutline);
    // The cuff is drawn after the hand, as it covers the bottom of the palm.
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.24f, 0.14f, 0.16f, 0.03f); }, C(pal::kPurple),
               kLine, kOutline);
    for (float side : {-1.0f, 1.0f}) {
        p.Line(side * 0.26f, 0.5f, side * 0.4f, 0.66f, 0.03f, C(pal::kOrange));
        p.Line(side * 0.3f, 0.32f, side * 0.5f, 0.38f, 0.03f, C(pal::kOrange));
    }
}

void BookSorting(Painter& p) {
    // Books standing on a shelf, shortest to tallest.
    const unsigned colours[] = {pal::kCoral, pal::kYellow, pal::kGreen, pal::kBlue, pal::kPurple};
    for (int i = 0; i < 5; ++i)
        Book(p, -0.56f + i * 0.28f, -0.5f, 0.11f, 0.6f + i * 0.15f, colours[i]);
    p.Outlined([](float x, float y) { return Box(x, y, 0, -0.6f, 0.8f, 0.08f, 0.03f); }, C(pal::kWood), kLine,
               kOutline);
    // The sorting arrow fits at the top left because the books below it are the short ones, with
    // tops at 0.1 and 0.25.
    p.Line(-0.66f, 0.72f, -0.24f, 0.72f, 0.05f, C(pal::kGreen));
    p.Poly({{-0.16f, 0.72f}, {-0.3f, 0.84f}, {-0.3f, 0.6f}}, C(pal::kGreen), 0.02f);
}

void LibraryDuty(Painter& p) {
    // A stack of returned books and the library's date stamp.
    const unsigned colours[] = {pal::kBlue, pal::kCoral, pal::kGreen};
    for (int i = 0; i < 3; ++i) {
        // Only the middle book is shifted, by 0.08, so the pile looks stacked by hand. The books
        // are 0.26 apart and 0.22 thick, and the 0.04 between them is filled by their outlines.
        const float cy = -0.6f + i * 0.26f, cx = -0.2f + (i == 1 ? 0.08f : 0.0f);
        p.Outlined([=](float x, float y) { return Box(x, y, cx, cy, 0.5f, 0.11f, 0.03f); }, C(colours[i]),
                   kLine, kOutline);
        p.Box(cx + 0.42f, cy, 0.06f, 0.08f, 0.01f, C(pal::kChalk));
        p.Box(cx - 0.2f, cy, 0.02f, 0.11f, 0, C(pal::kChalk, 0.7f));
    }
    // The stamp is built upwards from base to stem to knob, each part overlapping the one before
    // it, so the joints stay covered.
    p.Outlined([](float x, float y) { return Box(x, y, 0.48f, 0.18f, 0.26f, 0.08f, 0.03f); }, C(pal::kInk),
               kLine, kOutline);
    p.Outlined([](float x, float y) { return Box(x, y, 0.48f, 0.34f, 0.07f, 0.12f, 0.03f); }, C(pal::kWood),
               kLine, kOutline);
    p.Outlined([](float x, float y) { return Circle(x, y, 0.48f, 0.56f, 0.13f); }, C(pal::kCoral), kLine,
               kOutline);
    // The stamped return date.
    p.Shape([](float x, float y) { return std::abs(Box(x, y, -0.28f, 0.42f, 0.3f, 0.16f, 0.04f)) - 0.025f; },
            C(pal::kCoral));
    p.Line(-0.46f, 0.46f, -0.1f, 0.46f, 0.025f, C(pal::kCoral));
    p.Line(-0.46f, 0.36f, -0.22f, 0.36f, 0.025f, C(pal::kCoral));
}

void GeometryBoxSorting(Painter& p) {
    // A set square and a protractor.
    p.Outlined(
        [](float x, float y) {
            return Polygon(x, y, {{-0.72f, -0.62f}, {0.3f, -0.62f}, {-0.72f, 0.7f}}) - 0.03f;
        },
        C(pal::kYellow), kLine, kOutline);
    // The opening is cut after the yellow fill, since a fill drawn later would close it again.
    p.Cut([](float x, float y) {
        return Polygon(x, y, {{-0.52f, -0.44f}, {-0.1f, -0.44f}, {-0.52f, 0.12f}}) - 0.02f;
    });
    // Taking the larger of two distances keeps only what is inside both shapes. The second, -0.1 -
    // y, is negative above y = -0.1, so a full circle becomes its upper half.
    auto protractor = [](float x, float y) { return std::max(Circle(x, y, 0.26f, -0.1f, 0.52f), -0.1f - y); };
    p.Outlined(protractor, C(pal::kPurple, 0.92f), kLine, kOutline);
    // This cut begins at y = -0.06 instead of -0.1, which leaves a straight bar 0.04 thick along
    // the protractor's base.
    p.Cut([](float x, float y) { return std::max(Circle(x, y, 0.26f, -0.1f, 0.16f), -0.06f - y); });
    // Marks stand at every 15 degrees, leaving out 0 and 180, which lie on the straight edge.
    // Every third one is longer: i = 3, 6 and 9 give 45, 90 and 135 degrees. They run inwards from
    // radius 0.5, just inside the rim at 0.52.
    for (int i = 1; i < 12; ++i) {
        const float a = kPi * i / 12, len = i % 3 == 0 ? 0.14f : 0.08f;
        p.Line(0.26f + 0.5f * std::cos(a), -0.1f + 0.5f * std::sin(a), 0.26f + (0.5f - len) * std::cos(a),
               -0.1f + (0.5f - len) * std::sin(a), 0.015f, C(pal::kChalk));
    }
}

void SharpenThePencil(Painter& p) {
    // A pencil in the sharpener, shavings curling out.
    PencilFrom(p, 0.0f, 0.1f, -0.68f, 0.56f, 0.12f, pal::kOrange);
    p.Outlined([](float x, float y) { return Box(x, y, 0.3f, -0.05f, 0.36f, 0.3f, 0.08f); }, C(pal::kBlue),
               kLine, kOutline);
    p.Box(0.3f, 0.28f, 0.28f, 0.04f, 0.02f, C(pal::kGrey));
    // The dark hole is painted over the pencil's point at (0, 0.1), so the pencil seems to go into
    // the sharpener. It has to stay after both of them.
    p.Circle(-0.04f, 0.06f, 0.14f, kLine);
    p.Circle(0.42f, -0.05f, 0.05f, C(pal::kGrey));
    // Only the first entry names std::tuple, and the list takes its element type from it; the
    // plain braces after it could not supply one.
    for (auto [sx, sy, sr] :
         {std::tuple{-0.2f, -0.45f, 0.14f}, {0.12f, -0.62f, 0.11f}, {-0.46f, -0.66f, 0.1f}}) {
        p.Arc(sx, sy, sr, 0.04f, 0, kPi * 1.6f, C(pal::kWoodDark));
        // An angle past a full turn lets the arc continue through zero: from pi to 2.4 pi is 1.4
        // pi of sweep, ending at the same direction as 0.4 pi.
        p.Arc(sx, sy, sr * 0.5f, 0.03f, kPi, kPi * 2.4f, C(pal::kOrange));
    }
}

void RefillInk(Painter& p) {
    // An ink bottle, a falling drop and a fountain pen.
    p.Outlined([](float x, float y) { return Box(x, y, -0.22f, -0.38f, 0.44f, 0.36f, 0.12f); }, C(pal::kNavy),
               C(pal::kGrey), kOutline);
    p.Outlined([](float x, float y) { return Box(x, y, -0.22f, 0.06f, 0.18f, 0.1f, 0.03f); }, C(pal::kNavy),
               C(pal::kGrey), kOutline);
    p.Box(-0.22f, -0.42f, 0.3f, 0.16f, 0.04f, C(pal::kChalk));
    p.Shape(
        [](float x, float y) {
            return std::min(Circle(x, y, -0.22f, -0.44f, 0.08f),
                            Polygon(x, y, {{-0.29f, -0.4f}, {-0.15f, -0.4f}, {-0.22f, -0.28f}}));
        },
        C(pal::kBlue));
    p.Shape(
        [](float x, float y) {
            return std::min(Circle(x, y, -0.22f, 0.34f, 0.07f),
                            Polygon(x, y, {{-0.28f, 0.37f}, {-0.16f, 0.37f}, {-0.22f, 0.48f}}));
        },
        C(pal::kBlue));
    // The pen, nib down over the bottle.
    const float a = 0.9f, nx = 0.06f, ny = 0.3f;
    // The pieces of the pen share one origin, the nib's point, and one angle. The dark silhouette
    // comes first and shows only as a rim once the coloured parts cover it.
    p.Poly(Turned({{0, 0}, {0.22f, 0.1f}, {0.64f, 0.1f}, {0.64f, -0.1f}, {0.22f, -0.1f}}, nx, ny, a), kLine,
           kOutline);
    p.Poly(Turned({{0.26f, 0.1f}, {0.64f, 0.1f}, {0.64f, -0.1f}, {0.26f, -0.1f}}, nx, ny, a),
           C(pal::kPurple));
    p.Poly(Turned({{0, 0}, {0.26f, 0.1f}, {0.26f, -0.1f}}, nx, ny, a), C(pal::kYellow));
    p.Poly(Turned({{0.46f, 0.1f}, {0.52f, 0.1f}, {0.52f, -0.1f}, {0.46f, -0.1f}}, nx, ny, a),
           C(pal::kYellow));
}

void CleanTheBoard(Painter& p) {
    // A chalk-scribbled board half wiped by a duster.
    p.Box(0, 0.1f, 0.8f, 0.6f, 0.06f, C(pal::kWoodDark));
    p.Box(0, 0.1f, 0.7f, 0.5f, 0.02f, C(pal::kBoard));
    p.Shape(
        [](float x, float y) {
            // Shifting the sampled y by a sine bends a straight stroke: the line follows y = 0.38
            // + 0.05 * sin(14x), with a crest of 0.43 near x = 0.11. The chalk strokes start at x
            // = 0 or beyond, leaving the left half for the faint wiped arcs.
            const float wave = Segment(x, y - 0.05f * std::sin(x * 14), 0.0f, 0.38f, 0.58f, 0.38f, 0.025f);
            const float wave2 =
                Segment(x, y - 0.05f * std::sin(x * 11 + 1), 0.02f, 0.14f, 0.58f, 0.14f, 0.025f);
            return std::min({wave, wave2, Segment(x, y, 0.1f, -0.16f, 0.42f, -0.16f, 0.025f)});
        },
        C(pal::kChalk));
    for (int i = 0; i < 3; ++i)
        p.Arc(-0.36f, 0.1f, 0.12f + i * 0.1f, 0.02f, kPi * 0.1f, kPi * 1.2f, C(pal::kChalk, 0.25f));
    p.Outlined([](float x, float y) { return Box(x, y, -0.12f, -0.5f, 0.36f, 0.12f, 0.05f); },
               C(pal::kYellow), kLine, kOutline);
    p.Outlined([](float x, float y) { return Box(x, y, -0.12f, -0.34f, 0.3f, 0.06f, 0.04f); }, C(pal::kWood),
               kLine, kOutline);
    p.Box(0.0f, -0.72f, 0.08f, 0.04f, 0.02f, C(pal::kChalk));
}

// The enumerator's value is the rim colour itself, so DrawMiniGame passes the kind straight on as
// a colour and needs no lookup. Two kinds given the same colour would also compare equal.
enum Kind : unsigned {
    kLesson = pal::kBlue,
    kDoorCheck = pal::kGreen,
    kDiscipline = pal::kCoral,
    kSorting = pal::kPurple,
    kChore = pal::kOrange,
};

// Both the name and the function pointer refer to things that last for the whole run, so the table
// owns nothing.
struct Game {
    std::string_view type;
    Kind kind;
    void (*draw)(Painter&);
};

// The names are lookup keys compared letter for letter, including case and the spelling
// "CheckThePracticle", so changing one here makes ids that use the old form unknown. The first
// match wins if a name is repeated.
constexpr Game kGames[] = {
    {"MarkTheBox", kLesson, MarkTheBox},
    {"AskTheClass", kLesson, AskTheClass},
    {"CheckAttendance", kDoorCheck, CheckAttendance},
    {"CheckTheBag", kDoorCheck, CheckTheBag},
    {"CheckTheUniform", kDoorCheck, CheckTheUniform},
    {"CheckThePracticle", kDoorCheck, CheckThePracticle},
    {"MonitorTheHall", kDiscipline, MonitorTheHall},
    {"FindTheCheater", kDiscipline, FindTheCheater},
    {"SpotTheFighting", kDiscipline, SpotTheFighting},
    {"BreakTheFight", kDiscipline, BreakTheFight},
    {"SortThePencils", kSorting, SortThePencils},
    {"SortTheCrayons", kSorting, SortTheCrayons},
    {"BookSorting", kSorting, BookSorting},
    {"LibraryDuty", kSorting, LibraryDuty},
    {"GeometryBoxSorting", kSorting, GeometryBoxSorting},
    {"SharpenThePencil", kChore, SharpenThePencil},
    {"RefillInk", kChore, RefillInk},
    {"CleanTheBoard", kChore, CleanTheBoard},
};

} // namespace

// An unknown type returns false before a Raster is made, leaving out untouched. Otherwise the tile
// is laid first and the game's function paints on top of it.
bool DrawMiniGame(std::string_view type, Picture& out, int size) {
    const auto it =
        std::find_if(std::begin(kGames), std::end(kGames), [&](const Game& g) { return g.type == type; });
    if (it == std::end(kGames)) return false;
    Raster r(out, size);
    Painter p(r);
    p.Box(0, 0, 0.97f, 0.97f, 0.3f, C(it->kind));
    // The cream square is 0.09 smaller on each side than the coloured one, and that difference is
    // the visible rim.
    p.Box(0, 0, 0.88f, 0.88f, 0.24f, C(pal::kCream));
    it->draw(p);
    return true;
}

} // namespace platform::pictures
