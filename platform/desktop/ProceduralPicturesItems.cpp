// Bag items: white pictures the item's colour tints (assets/checks), shaded in
// greys and with cut-out details, so each keeps its shape under any colour,
// dark ones included.
#include "platform/desktop/ProceduralPicturesFamilies.h"
#include "platform/desktop/ProceduralPicturesPainter.h"

#include <algorithm>

namespace platform::pictures {

namespace {

using namespace raster;

// Outlines in these pictures are mostly made by painting a slightly larger copy of a shape in this
// grey and then the shape itself on top, so the order of the two calls matters.
const Rgba kEdge = Grey(0.32f);
constexpr float kOutline = 0.055f;

void Pencil(Painter& p) {
    // Lying corner to corner, point at the lower left.
    const float a = kPi / 4;
    // Lets the pencil be described lying flat along x with its point at -0.9. Each part goes
    // through the same turn of 45 degrees and shift, so the parts stay lined up.
    auto at = [a](Points local) { return Turned(local, 0.05f, 0.05f, a); };
    const Points whole = at({{-0.9f, 0}, {-0.5f, 0.17f}, {0.85f, 0.17f}, {0.85f, -0.17f}, {-0.5f, -0.17f}});
    // The whole silhouette, grown by 0.075, goes down first. The parts painted after it leave a
    // dark rim showing all round.
    p.Poly(whole, kEdge, kOutline + 0.02f);
    p.Poly(at({{-0.5f, -0.17f}, {0.55f, -0.17f}, {0.55f, 0.17f}, {-0.5f, 0.17f}}), kWhite);
    // This strip and the next shade the two long sides of the white body, so the barrel looks
    // faceted.
    p.Poly(at({{-0.5f, 0.06f}, {0.55f, 0.06f}, {0.55f, 0.17f}, {-0.5f, 0.17f}}), Grey(0.86f));
    p.Poly(at({{-0.5f, -0.17f}, {0.55f, -0.17f}, {0.55f, -0.08f}, {-0.5f, -0.08f}}), Grey(0.78f));
    // Sharpened wood with its scalloped edge, and the lead.
    p.Poly(at({{-0.5f, -0.17f}, {-0.5f, 0.17f}, {-0.9f, 0}}), Grey(0.97f));
    // Three small teeth reach from the cone's edge at -0.5 into the barrel as far as -0.44, which
    // makes the scalloped line.
    for (float v : {-0.11f, 0.0f, 0.11f})
        p.Poly(at({{-0.5f, v - 0.06f}, {-0.44f, v}, {-0.5f, v + 0.06f}}), Grey(0.86f));
    // The cone narrows from 0.17 at -0.5 to nothing at -0.9, so at -0.76 it is about 0.06 wide
    // either side. The lead starts with just that width and continues the slope.
    p.Poly(at({{-0.76f, -0.06f}, {-0.76f, 0.06f}, {-0.92f, 0}}), Grey(0.25f), 0.01f);
    // Metal band and eraser.
    p.Poly(at({{0.55f, -0.17f}, {0.68f, -0.17f}, {0.68f, 0.17f}, {0.55f, 0.17f}}), Grey(0.62f));
    p.Poly(at({{0.6f, -0.17f}, {0.62f, -0.17f}, {0.62f, 0.17f}, {0.6f, 0.17f}}), Grey(0.45f));
    p.Poly(at({{0.68f, -0.15f}, {0.84f, -0.15f}, {0.84f, 0.15f}, {0.68f, 0.15f}}), Grey(0.9f), 0.02f);
}

void Ruler(Painter& p) {
    const float a = 0.42f;
    auto at = [a](Points local) { return Turned(local, 0, 0, a); };
    // The same rectangle is painted twice, grown by 0.085 and then by 0.03. The difference is
    // kOutline, the width of the rim left visible; the 0.03 rounds the corners.
    p.Poly(at({{-0.92f, -0.24f}, {0.92f, -0.24f}, {0.92f, 0.24f}, {-0.92f, 0.24f}}), kEdge, kOutline + 0.03f);
    p.Poly(at({{-0.92f, -0.24f}, {0.92f, -0.24f}, {0.92f, 0.24f}, {-0.92f, 0.24f}}), kWhite, 0.03f);
    p.Poly(at({{-0.92f, -0.24f}, {0.92f, -0.24f}, {0.92f, -0.14f}, {-0.92f, -0.14f}}), Grey(0.84f), 0.03f);
    for (int i = 0; i <= 16; ++i) {
        // Seventeen ticks from -0.8 to 0.8. Every fourth is 0.2 long, the other even ones 0.13 and
        // the odd ones 0.08: i = 4 is long, i = 6 medium, i = 7 short.
        const float u = -0.8f + i * 0.1f, len = i % 4 == 0 ? 0.2f : (i % 2 == 0 ? 0.13f : 0.08f);
        // Line knows nothing of the ruler's tilt, so both ends are turned first and then passed on
        // as plain coordinates.
        const Points tick = at({{u, 0.24f - len}, {u, 0.24f}});
        p.Line(tick[0].first, tick[0].second, tick[1].first, tick[1].second, 0.018f, Grey(0.3f));
    }
    const Points hole = at({{0.8f, -0.05f}});
    // A real hole, cut after all painting so that nothing fills it again. Its top is at 0.01 in
    // the ruler's own frame, just clear of the last long tick, which ends at 0.04.
    p.Cut([&](float x, float y) { return Circle(x, y, hole[0].first, hole[0].second, 0.06f); });
}

void Eraser(Painter& p) {
    // A block seen from above the front, its card sleeve over the right part.
    const Points front = {{-0.78f, -0.5f}, {0.42f, -0.5f}, {0.42f, 0.02f}, {-0.78f, 0.02f}};
    // The back edge is the front edge moved by (0.32, 0.32), and side uses the same shift. The
    // three faces share corners, so a change to one of them must be made in its neighbours and in
    // the silhouette below.
    const Points top = {{-0.78f, 0.02f}, {0.42f, 0.02f}, {0.74f, 0.34f}, {-0.46f, 0.34f}};
    const Points side = {{0.42f, -0.5f}, {0.74f, -0.18f}, {0.74f, 0.34f}, {0.42f, 0.02f}};
    p.Poly(
        {{-0.78f, -0.5f}, {0.42f, -0.5f}, {0.74f, -0.18f}, {0.74f, 0.34f}, {-0.46f, 0.34f}, {-0.78f, 0.02f}},
        kEdge, kOutline + 0.04f);
    p.Poly(front, Grey(0.9f), 0.04f);
    p.Poly(top, kWhite, 0.04f);
    p.Poly(side, Grey(0.76f), 0.04f);
    // The sleeve wraps the front, top and side from the middle on.
    const Rgba sleeve = Grey(0.6f), sleeveTop = Grey(0.7f);
    // The sleeve hangs down to -0.54 because the front face, grown by 0.04, reaches that far below
    // its corner at -0.5. The side panel goes out to 0.78 for the same reason.
    p.Poly({{-0.12f, -0.54f}, {0.42f, -0.54f}, {0.42f, 0.02f}, {-0.12f, 0.02f}}, sleeve);
    p.Poly({{-0.12f, 0.02f}, {0.42f, 0.02f}, {0.74f, 0.34f}, {0.2f, 0.34f}}, sleeveTop);
    p.Poly({{0.42f, -0.54f}, {0.78f, -0.18f}, {0.78f, 0.34f}, {0.42f, 0.02f}}, Grey(0.5f));
    p.Line(-0.12f, -0.24f, 0.42f, -0.24f, 0.05f, kWhite);
    // Carries the white stripe round the corner: it starts where the front part ends, at (0.42,
    // -0.24), and climbs with the slant of the side. The darker grey matches the shaded face.
    p.Line(0.42f, -0.24f, 0.76f, 0.08f, 0.05f, Grey(0.85f));
    p.Line(-0.12f, -0.56f, -0.12f, 0.04f, 0.02f, kEdge);
    p.Line(-0.12f, 0.02f, 0.2f, 0.34f, 0.02f, kEdge);
}

void Calculator(Painter& p) {
    // Adding kOutline to both half sizes leaves an even rim once the smaller box is painted over
    // it.
    p.Box(0, 0, 0.62f + kOutline, 0.88f + kOutline, 0.16f, kEdge);
    p.Box(0, 0, 0.62f, 0.88f, 0.14f, Grey(0.88f));
    p.Box(0, 0.52f, 0.46f, 0.22f, 0.06f, Grey(0.28f));
    p.Box(0, 0.52f, 0.4f, 0.16f, 0.03f, Grey(0.95f));
    // "123" on the screen, in bars.
    p.Line(-0.2f, 0.44f, -0.2f, 0.6f, 0.025f, Grey(0.3f));
    // The hook of the 2 starts at -0.7 radians, which is about (0.085, 0.53), where the slanting
    // stroke below picks it up.
    p.Arc(0.05f, 0.56f, 0.045f, 0.022f, -0.7f, kPi, Grey(0.3f));
    p.Line(0.085f, 0.53f, 0.0f, 0.44f, 0.025f, Grey(0.3f));
    p.Line(0.0f, 0.44f, 0.1f, 0.44f, 0.025f, Grey(0.3f));
    // The 3 is two arcs open to the left. Their centres are 0.09 apart, twice the radius, so they
    // touch at (0.26, 0.515).
    p.Arc(0.26f, 0.56f, 0.045f, 0.022f, -kPi * 0.5f, kPi * 0.8f, Grey(0.3f));
    p.Arc(0.26f, 0.47f, 0.045f, 0.022f, -kPi * 0.8f, kPi * 0.5f, Grey(0.3f));
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            // Keys are laid out from the top left in steps of 0.24, from -0.36 to 0.36 across and
            // from 0.1 down to -0.62. The last column is darker to set it apart from the others.
            const float x = -0.36f + col * 0.24f, y = 0.1f - row * 0.24f;
            p.Box(x, y, 0.09f, 0.085f, 0.03f, col == 3 ? Grey(0.55f) : kWhite);
        }
}

void Book(Painter& p) {
    p.Box(0.02f, 0, 0.7f + kOutline, 0.86f + kOutline, 0.1f, kEdge);
    // Pages showing at the right edge.
    p.Box(0.1f, -0.03f, 0.6f, 0.8f, 0.04f, Grey(0.97f));
    for (int i = 0; i < 5; ++i)
        p.Line(0.64f, -0.62f + i * 0.3f, 0.68f, -0.62f + i * 0.3f, 0.01f, Grey(0.7f));
    // The cover ends at x = 0.58 while the pages beneath reach 0.7, so a strip 0.12 wide stays
    // visible with the page lines in it. The cover has to be painted after the pages.
    p.Box(-0.04f, 0.02f, 0.62f, 0.84f, 0.06f, kWhite);
    p.Box(-0.58f, 0.02f, 0.08f, 0.84f, 0.05f, Grey(0.72f));
    p.Line(-0.48f, -0.8f, -0.48f, 0.84f, 0.015f, Grey(0.55f));
    // The title label.
    p.Box(0.06f, 0.4f, 0.34f, 0.18f, 0.04f, Grey(0.8f));
    p.Line(-0.14f, 0.44f, 0.26f, 0.44f, 0.025f, Grey(0.45f));
    p.Line(-0.08f, 0.34f, 0.2f, 0.34f, 0.025f, Grey(0.45f));
    // A bookmark ribbon.
    p.Poly({{0.3f, -0.8f}, {0.42f, -0.8f}, {0.42f, -0.98f}, {0.36f, -0.92f}, {0.3f, -0.98f}}, Grey(0.45f));
}

void Bottle(Painter& p) {
    // Body, sloping shoulders and cap in one union. The outline, the fill and the contents all
    // start from this function, so they keep the same contour if it changes.
    auto shape = [](float x, float y) {
        return std::min(
            {Box(x, y, 0, -0.22f, 0.38f, 0.68f, 0.16f),
             Polygon(x, y, {{-0.38f, 0.3f}, {0.38f, 0.3f}, {0.2f, 0.62f}, {-0.2f, 0.62f}}) - 0.04f,
             Box(x, y, 0, 0.78f, 0.21f, 0.14f, 0.05f)});
    };
    p.Shape([&](float x, float y) { return shape(x, y) - kOutline; }, kEdge);
    p.Shape(shape, Grey(0.9f));
    // Clipped to y below 0.2, the darker grey reads as the drink's level inside the bottle.
    p.Shape([&](float x, float y) { return std::max(shape(x, y), y - 0.2f); }, Grey(0.78f));
    p.Box(0, 0.78f, 0.21f, 0.14f, 0.05f, Grey(0.42f));
    for (int i = 0; i < 3; ++i)
        p.Line(-0.14f + i * 0.14f, 0.7f, -0.14f + i * 0.14f, 0.86f, 0.015f, Grey(0.3f));
    p.Box(0, -0.3f, 0.38f, 0.2f, 0, kWhite);
    p.Line(-0.15f, -0.3f, 0.15f, -0.3f, 0.03f, Grey(0.6f));
    // The shine is in two pieces that leave out the label, which covers -0.5 to -0.1: one ends at
    // -0.05 and the other starts at -0.55.
    p.Line(-0.24f, 0.1f, -0.24f, -0.05f, 0.04f, Grey(1.0f, 0.9f));
    p.Line(-0.24f, -0.55f, -0.24f, -0.7f, 0.04f, Grey(1.0f, 0.9f));
}

void Phone(Painter& p) {
    // Dark phones lose grey details, so the screen and its icons are holes.
    p.Box(0, 0, 0.52f, 0.9f, 0.16f, kWhite);
    // Taking the maximum with a negated box removes that box from the area to cut. After twelve
    // rounds the screen is a hole with twelve white tiles left standing in it, in four rows of
    // three.
    p.Cut([](float x, float y) {
        float d = Box(x, y, 0, 0.02f, 0.43f, 0.7f, 0.05f);
        // Keep the app tiles: cut around them.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 3; ++col)
                d = std::max(d, -Box(x, y, -0.25f + col * 0.25f, 0.46f - row * 0.26f, 0.075f, 0.075f, 0.03f));
        return d;
    });
    p.Cut([](float x, float y) { return Box(x, y, 0, 0.8f, 0.12f, 0.025f, 0.025f); });
    p.Cut([](float x, float y) { return Ring(x, y, 0, -0.8f, 0.055f, 0.018f); });
}

void Candy(Painter& p) {
    auto sweet = [](float x, float y) { return Box(x, y, 0, 0, 0.42f, 0.32f, 0.3f); };
    auto wrapper = [](float x, float y) {
        // Using the absolute value of x mirrors the picture, so one polygon on the right gives
        // both twisted ends. The crease lines below use the same trick.
        const float ax = std::abs(x);
        return Polygon(ax, y,
                       {{0.36f, 0.06f}, {0.86f, 0.4f}, {0.76f, 0.0f}, {0.86f, -0.4f}, {0.36f, -0.06f}}) -
               0.03f;
    };
    // Wrapper and sweet are joined before growing, so the dark rim runs round the outside of both.
    // Painted later, the sweet hides the inner ends of the wrapper, which begin at 0.36, inside
    // its edge at 0.42.
    p.Shape([&](float x, float y) { return std::min(sweet(x, y), wrapper(x, y)) - kOutline; }, kEdge);
    p.Shape(wrapper, Grey(0.8f));
    p.Shape([](float x, float y) { return Segment(std::abs(x), y, 0.6f, 0.22f, 0.72f, 0.0f, 0.015f); },
            Grey(0.6f));
    p.Shape([](float x, float y) { return Segment(std::abs(x), y, 0.6f, -0.22f, 0.72f, 0.0f, 0.015f); },
            Grey(0.6f));
    p.Shape(sweet, kWhite);
    // Stripes across the sweet.
    p.Shape(
        [&](float x, float y) {
            // Diagonal stripes that repeat each 0.3 of x + y and take up a third of it. At x + y =
            // 0.05 the remainder of 4.05 is 0.15 and band is -0.05, the middle of a stripe.
            // std::fmod keeps the sign of its input, so the 4 is added to keep the sum positive
            // across the picture.
            const float band = std::abs(std::fmod(x + y + 4.0f, 0.3f) - 0.15f) - 0.05f;
            // The extra 0.02 stops the stripes short of the sweet's edge and leaves a white
            // border.
            return std::max(band, sweet(x, y) + 0.02f);
        },
        Grey(0.72f));
    p.Box(-0.4f, 0, 0.05f, 0.12f, 0.04f, Grey(0.55f));
    p.Box(0.4f, 0, 0.05f, 0.12f, 0.04f, Grey(0.55f));
    p.Arc(-0.12f, 0.06f, 0.2f, 0.035f, kPi * 0.55f, kPi * 0.85f, kWhite);
}

void Slingshot(Painter& p) {
    // Handle and two prongs meet at (0, -0.12). As one union they get a single outline with no
    // line across the fork.
    auto frame = [](float x, float y) {
        return std::min({Segment(x, y, 0, -0.86f, 0, -0.12f, 0.13f),
                         Segment(x, y, 0, -0.12f, -0.46f, 0.6f, 0.11f),
                         Segment(x, y, 0, -0.12f, 0.46f, 0.6f, 0.11f)});
    };
    p.Shape([&](float x, float y) { return frame(x, y) - kOutline; }, kEdge);
    p.Shape(frame, kWhite);
    // Grain and a grip wrap.
    p.Line(-0.04f, -0.8f, -0.04f, -0.2f, 0.02f, Grey(0.78f));
    // Each turn of the wrap rises by 0.08 from left to right, and the turns are 0.12 apart, so
    // they look wound around the handle.
    for (int i = 0; i < 3; ++i)
        p.Line(-0.13f, -0.7f + i * 0.12f, 0.13f, -0.62f + i * 0.12f, 0.035f, Grey(0.55f));
    // The band pulled back to its pouch, with a stone in it.
    p.Line(-0.46f, 0.62f, -0.05f, 0.1f, 0.035f, Grey(0.25f));
    p.Line(0.46f, 0.62f, 0.05f, 0.1f, 0.035f, Grey(0.25f));
    // The pouch hides the loose ends of the two bands at y = 0.1. The stone comes last and sits
    // partly over the pouch's upper edge.
    p.Box(0, 0.08f, 0.14f, 0.08f, 0.06f, Grey(0.35f));
    p.Circle(0, 0.18f, 0.08f, Grey(0.7f));
}

void WaterPistol(Painter& p) {
    auto gun = [](float x, float y) {
        return std::min(
            {Box(x, y, 0.22f, 0.12f, 0.62f, 0.17f, 0.12f), Box(x, y, -0.28f, 0.1f, 0.38f, 0.3f, 0.16f),
             Polygon(x, y, {{-0.6f, -0.05f}, {-0.18f, -0.05f}, {-0.3f, -0.8f}, {-0.74f, -0.74f}}) - 0.06f,
             Box(x, y, 0.88f, 0.12f, 0.07f, 0.09f, 0.03f)});
    };
    p.Shape(
        [&](float x, float y) {
            // The tank belongs to the outline but not to gun, because it gets its own grey.
            // Outlining both together keeps a dark line from crossing the place where the tank
            // meets the body.
            return std::min(gun(x, y), Box(x, y, -0.22f, 0.56f, 0.3f, 0.2f, 0.14f)) - kOutline;
        },
        kEdge);
    p.Shape(gun, kWhite);
    // The water tank on top, half full.
    p.Box(-0.22f, 0.56f, 0.3f, 0.2f, 0.14f, Grey(0.92f));
    // The water is the tank drawn 0.04 smaller and cut off above y = 0.52. It fills 0.40 to 0.52
    // of an inside that goes up to 0.72.
    p.Shape(
        [](float x, float y) { return std::max(Box(x, y, -0.22f, 0.56f, 0.26f, 0.16f, 0.11f), y - 0.52f); },
        Grey(0.62f));
    // Repeats the nozzle box from gun in a darker grey; the two must keep the same numbers.
    p.Box(0.88f, 0.12f, 0.07f, 0.09f, 0.03f, Grey(0.5f));
    p.Line(-0.2f, 0.12f, 0.7f, 0.12f, 0.03f, Grey(0.82f));
    // Trigger and its guard.
    p.Arc(-0.02f, -0.14f, 0.16f, 0.035f, -kPi, 0, kEdge);
    // The trigger hangs inside the guard, which is the lower half of a circle of radius 0.16 just
    // behind the grip's front edge.
    p.Line(-0.06f, -0.06f, -0.1f, -0.2f, 0.04f, Grey(0.45f));
    p.Line(-0.52f, -0.2f, -0.38f, -0.68f, 0.025f, Grey(0.78f));
}

void Console(Painter& p) {
    // A handheld game: screen in the middle, pad and buttons either side.
    p.Box(0, 0, 0.92f + kOutline, 0.56f + kOutline, 0.32f, kEdge);
    p.Box(0, 0, 0.92f, 0.56f, 0.3f, kWhite);
    p.Box(0, 0.02f, 0.4f, 0.34f, 0.05f, Grey(0.28f));
    p.Line(-0.26f, 0.22f, 0.1f, 0.22f, 0.025f, Grey(0.55f));
    // Two crossed bars joined into one shape make the direction pad. They share the centre (-0.64,
    // 0.02) and swap their half sizes.
    p.Shape(
        [](float x, float y) {
            return std::min(Box(x, y, -0.64f, 0.02f, 0.15f, 0.05f, 0.02f),
                            Box(x, y, -0.64f, 0.02f, 0.05f, 0.15f, 0.02f));
        },
        Grey(0.3f));
    p.Circle(0.58f, 0.1f, 0.07f, Grey(0.3f));
    p.Circle(0.72f, -0.06f, 0.07f, Grey(0.3f));
    p.Box(-0.1f, -0.46f, 0.06f, 0.02f, 0.02f, Grey(0.5f));
    p.Box(0.1f, -0.46f, 0.06f, 0.02f, 0.02f, Grey(0.5f));
}

void Firecracker(Painter& p) {
    p.Box(-0.08f, -0.2f, 0.28f + kOutline, 0.64f + kOutline, 0.08f, kEdge);
    p.Box(-0.08f, -0.2f, 0.28f, 0.64f, 0.06f, kWhite);
    // The end bands sit flush with the tube, which runs from -0.84 to 0.44: 0.36 + 0.08 and -0.76
    // - 0.08 give the same limits.
    p.Box(-0.08f, 0.36f, 0.28f, 0.08f, 0.04f, Grey(0.7f));
    p.Box(-0.08f, -0.76f, 0.28f, 0.08f, 0.04f, Grey(0.7f));
    p.Shape(
        [](float x, float y) {
            // The slanting stripe starts left of the tube at x = -0.4, so it is clipped to the
            // tube's width.
            return std::max(Segment(x, y, -0.4f, -0.5f, 0.24f, 0.1f, 0.07f),
                            Box(x, y, -0.08f, -0.2f, 0.28f, 0.5f));
        },
        Grey(0.85f));
    // The lit fuse and its spark.
    p.Arc(0.16f, 0.44f, 0.24f, 0.03f, kPi * 0.1f, kPi, Grey(0.3f));
    // The fuse arc ends at (-0.08, 0.44), the middle of the tube's top, and begins near (0.39,
    // 0.51). The star is centred at (0.42, 0.5) and painted after it, which hides that end.
    const Points spark = StarPoints(0.26f, 0.1f, 6);
    p.Shape([&](float x, float y) { return Polygon(x - 0.42f, y - 0.5f, spark) - kOutline; }, kEdge);
    p.Shape([&](float x, float y) { return Polygon(x - 0.42f, y - 0.5f, spark); }, kWhite);
    p.Circle(0.42f, 0.5f, 0.07f, Grey(0.75f));
}

// The school bag itself, shown closed before its scan: a backpack with its
// top handle, flap and buckle, a zipped front pocket and the side straps.
void Backpack(Painter& p) {
    // The handle goes down before the body, whose top at 0.66 covers the arc's feet at 0.62.
    p.Arc(0, 0.62f, 0.22f, 0.07f + kOutline, 0, kPi, kEdge);
    p.Arc(0, 0.62f, 0.22f, 0.07f, 0, kPi, Grey(0.7f));
    p.Box(0, -0.12f, 0.66f + kOutline, 0.78f + kOutline, 0.3f, kEdge);
    p.Box(0, -0.12f, 0.66f, 0.78f, 0.3f, kWhite);
    for (float x : {-0.7f, 0.7f})
        p.Box(x, -0.22f, 0.07f, 0.5f, 0.05f, Grey(0.62f));
    // Details on the bag get a thinner rim of 0.03, so the outer contour stays the strongest line.
    p.Box(0, 0.3f, 0.6f + 0.03f, 0.3f + 0.03f, 0.26f, kEdge);
    p.Box(0, 0.3f, 0.6f, 0.3f, 0.24f, Grey(0.84f));
    // The buckle spans -0.07 to 0.19 and so lies across the flap's lower edge at 0, as if holding
    // it shut. It must be painted after the flap.
    p.Box(0, 0.06f, 0.1f + 0.03f, 0.13f + 0.03f, 0.03f, kEdge);
    p.Box(0, 0.06f, 0.1f, 0.13f, 0.03f, Grey(0.55f));
    p.Box(0, -0.5f, 0.46f + 0.03f, 0.26f + 0.03f, 0.14f, kEdge);
    p.Box(0, -0.5f, 0.46f, 0.26f, 0.13f, Grey(0.9f));
    p.Line(-0.34f, -0.36f, 0.34f, -0.36f, 0.025f, Grey(0.45f));
    p.Circle(0.3f, -0.36f, 0.045f, Grey(0.45f));
}

struct Item {
    std::string_view name;
    void (*draw)(Painter&);
};

// The names are what follows the item prefix in an id and must match exactly. A new item needs a
// drawer above and a row here.
constexpr Item kItems[] = {
    {"pencil", Pencil},       {"ruler", Ruler},
    {"eraser", Eraser},       {"calculator", Calculator},
    {"book", Book},           {"bottle", Bottle},
    {"phone", Phone},         {"candy", Candy},
    {"slingshot", Slingshot}, {"waterpistol", WaterPistol},
    {"console", Console},     {"firecracker", Firecracker},
    {"bag", Backpack},
};

} // namespace

// Like DrawClass, it returns before the raster exists when the name is unknown. Items have no card
// behind them: what the drawer leaves unpainted stays background.
bool DrawItem(std::string_view name, Picture& out, int size) {
    const auto it =
        std::find_if(std::begin(kItems), std::end(kItems), [&](const Item& i) { return i.name == name; });
    if (it == std::end(kItems)) return false;
    Raster r(out, size);
    Painter p(r);
    it->draw(p);
    return true;
}

} // namespace platform::pictures
