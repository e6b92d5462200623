/*
 * Paints the picture that belongs to an id. DrawProceduralPicture offers the id to the picture
 * families first, then opens a canvas and sends "face/" ids to DrawFace, "work/" ids to DrawWork
 * and paints the plain icons in place. Pictures are stacks of Fill and Cut calls, later ones over
 * earlier ones, so the order of the calls is part of the drawing. The pixels reach the Picture
 * when the local canvas is destroyed on return. The result tells whether the id was known.
 */
#include "platform/desktop/ProceduralTextures.h"

#include "engine/render/Palette.h"
#include "platform/desktop/ProceduralPictures.h"
#include "platform/desktop/ProceduralRaster.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace platform {

namespace {

using namespace raster;

// Paints features without a head, leaving the rest transparent, so that DrawPortrait can lay the
// result over skin. A name without a branch paints nothing; the caller tests names against kKnown
// first, so a new face needs an entry there as well as a branch here.
void DrawFace(Raster& r, const std::string& which) {
    const Rgba ink = Hex(engine::palette::kInk);
    const Rgba blush = Hex(engine::palette::kPink, 0.55f);
    const Rgba white = kWhite;
    const Rgba mouthRed = Hex(0xB03A48);
    // Eye centres lie at -ex and ex on height ey. Brows, glasses and the tear are placed from
    // these, so they move along with the eyes.
    const float ex = 0.36f, ey = 0.18f;
    // The white spot scales with the eye: for 0.09 it has radius 0.027 and sits 0.0315 up and to
    // the right, inside the ink. Both eyes use the same direction, as if lit from one side.
    auto eyes = [&](float rad) {
        r.Fill([&](float x, float y) { return Circle(x, y, -ex, ey, rad); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, ex, ey, rad); }, ink);
        // Sparkle.
        r.Fill(
            [&](float x, float y) { return Circle(x, y, -ex + rad * 0.35f, ey + rad * 0.35f, rad * 0.3f); },
            white);
        r.Fill([&](float x, float y) { return Circle(x, y, ex + rad * 0.35f, ey + rad * 0.35f, rad * 0.3f); },
               white);
    };
    // Closed, laughing eyes: the upper half of a small circle, 0.15 radians short at either end.
    auto happyEyes = [&] {
        r.Fill(
            [&](float x, float y) { return Arc(x, y, -ex, ey - 0.04f, 0.13f, 0.045f, 0.15f, kPi - 0.15f); },
            ink);
        r.Fill([&](float x, float y) { return Arc(x, y, ex, ey - 0.04f, 0.13f, 0.045f, 0.15f, kPi - 0.15f); },
               ink);
    };
    // At alpha 0.55 these pixels stay half transparent, so in a portrait the skin shows through
    // the blush.
    auto cheeks = [&] {
        r.Fill([&](float x, float y) { return Circle(x, y, -0.58f, -0.12f, 0.13f); }, blush);
        r.Fill([&](float x, float y) { return Circle(x, y, 0.58f, -0.12f, 0.13f); }, blush);
    };
    // The arc runs through the bottom of the circle, from just past pi to just before two pi. A
    // negative drop lowers the mouth; w sets both its width and its depth.
    auto smile = [&](float w, float drop) {
        r.Fill([&](float x,
                   float y) { return Arc(x, y, 0, -0.2f + drop, w, 0.05f, kPi + 0.35f, 2 * kPi - 0.35f); },
               ink);
    };
    auto openGrin = [&](bool teeth) {
        // Half-disc mouth, flat on top.
        auto mouth = [](float x, float y) { return std::max(Circle(x, y, 0, -0.3f, 0.32f), y + 0.3f); };
        // The ink goes down first. Adding 0.03 to the mouth's distance below shrinks it, so teeth
        // and red stay inside an ink rim.
        r.Fill(mouth, ink);
        if (teeth)
            r.Fill([&](float x,
                       float y) { return std::max(mouth(x, y) + 0.03f, Box(x, y, 0, -0.36f, 0.3f, 0.06f)); },
                   white);
        // Centred on the lowest point of the mouth, -0.3 - 0.32 = -0.62, so the upper part of the
        // circle shows. Its top at -0.44 stays just under the teeth, which end at -0.42.
        r.Fill(
            [&](float x, float y) { return std::max(mouth(x, y) + 0.03f, Circle(x, y, 0, -0.62f, 0.18f)); },
            mouthRed);
    };
    if (which == "happy") {
        happyEyes();
        cheeks();
        smile(0.3f, 0.0f);
    } else if (which == "idle") {
        eyes(0.09f);
        r.Fill([&](float x, float y) { return Segment(x, y, -0.16f, -0.32f, 0.16f, -0.32f, 0.045f); }, ink);
    } else if (which == "mouth") {
        eyes(0.09f);
        // A small round "oh" of talking.
        r.Fill([&](float x, float y) { return Circle(x, y, 0, -0.36f, 0.13f); }, ink);
        // Shares its lowest point, -0.49, with the ink circle, so the red rests on the bottom of
        // the open mouth.
        r.Fill([&](float x, float y) { return Circle(x, y, 0, -0.42f, 0.07f); }, mouthRed);
    } else if (which == "nerd") {
        // Big round glasses, buck teeth.
        eyes(0.07f);
        r.Fill([&](float x, float y) { return Ring(x, y, -ex, ey, 0.22f, 0.035f); }, ink);
        r.Fill([&](float x, float y) { return Ring(x, y, ex, ey, 0.22f, 0.035f); }, ink);
        // The bridge ends at 0.14 either side, where the lens rings pass: 0.36 - 0.22.
        r.Fill([&](float x, float y) { return Segment(x, y, -0.14f, ey + 0.04f, 0.14f, ey + 0.04f, 0.03f); },
               ink);
        smile(0.24f, -0.05f);
        // Painted after the smile so the teeth cover the middle of its line.
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.5f, 0.09f, 0.08f, 0.02f); }, white);
    } else if (which == "shocked") {
        // White, rim, pupil, in that order; the white would hide the other two if it came later.
        r.Fill([&](float x, float y) { return Circle(x, y, -ex, ey, 0.15f); }, white);
        r.Fill([&](float x, float y) { return Circle(x, y, ex, ey, 0.15f); }, white);
        r.Fill([&](float x, float y) { return Ring(x, y, -ex, ey, 0.15f, 0.025f); }, ink);
        r.Fill([&](float x, float y) { return Ring(x, y, ex, ey, 0.15f, 0.025f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, -ex, ey, 0.06f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, ex, ey, 0.06f); }, ink);
        // The rounding equals the half width, so the mouth is a pill with half-circle ends. The
        // red inside does the same at a smaller size.
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.42f, 0.13f, 0.2f, 0.13f); }, ink);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.5f, 0.08f, 0.09f, 0.08f); }, mouthRed);
        // Raised brows.
        r.Fill([&](float x, float y) { return Arc(x, y, -ex, ey + 0.1f, 0.2f, 0.035f, 0.9f, kPi - 0.9f); },
               ink);
        r.Fill([&](float x, float y) { return Arc(x, y, ex, ey + 0.1f, 0.2f, 0.035f, 0.9f, kPi - 0.9f); },
               ink);
    } else if (which == "teeth") {
        // Nervous clenched grin: a rounded band of teeth with a line between.
        eyes(0.085f);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.38f, 0.36f, 0.13f, 0.1f); }, ink);
        // Smaller than the ink band by 0.04 on all sides, which leaves the outline. The ink lines
        // that follow divide the white into two rows of six teeth.
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.38f, 0.32f, 0.09f, 0.07f); }, white);
        r.Fill([&](float x, float y) { return Box(x, y, 0, -0.38f, 0.32f, 0.012f); }, ink);
        for (int i = -2; i <= 2; ++i)
            r.Fill([&, i](float x, float y) { return Box(x, y, i * 0.12f, -0.38f, 0.012f, 0.09f); }, ink);
    } else if (which == "happy-teeth") {
        happyEyes();
        cheeks();
        openGrin(true);
    } else if (which == "sad") {
        eyes(0.085f);
        // The upper part of a circle centred below the mouth, so the middle is high and the
        // corners hang down.
        r.Fill([&](float x, float y) { return Arc(x, y, 0, -0.62f, 0.26f, 0.05f, 0.4f, kPi - 0.4f); }, ink);
        // The inner ends of the brows are the higher ones, at ey + 0.3 against ey + 0.2. The angry
        // face reverses the slope.
        r.Fill([&](float x, float y) { return Segment(x, y, -0.5f, ey + 0.2f, -0.22f, ey + 0.3f, 0.035f); },
               ink);
        r.Fill([&](float x, float y) { return Segment(x, y, 0.5f, ey + 0.2f, 0.22f, ey + 0.3f, 0.035f); },
               ink);
        // A tear.
        r.Fill([&](float x, float y) { return Circle(x, y, -ex - 0.05f, ey - 0.22f, 0.06f); },
               Hex(engine::palette::kSky));
    } else if (which == "angry") {
        eyes(0.085f);
        // Here the inner ends are lower, ey + 0.14 against ey + 0.28, which draws the brows
        // together into a scowl.
        r.Fill([&](float x, float y) { return Segment(x, y, -0.56f, ey + 0.28f, -0.2f, ey + 0.14f, 0.045f); },
               ink);
        r.Fill([&](float x, float y) { return Segment(x, y, 0.56f, ey + 0.28f, 0.2f, ey + 0.14f, 0.045f); },
               ink);
        r.Fill([&](float x, float y) { return Arc(x, y, 0, -0.58f, 0.22f, 0.05f, 0.5f, kPi - 0.5f); }, ink);
        r.Fill([&](float x, float y) { return Circle(x, y, -0.58f, -0.12f, 0.13f); },
               Hex(engine::palette::kCoral, 0.5f));
        r.Fill([&](float x, float y) { return Circle(x, y, 0.58f, -0.12f, 0.13f); },
               Hex(engine::palette::kCoral, 0.5f));
    }
}

// Pictures of the practical works, in the works' own colours and shapes so
// the picture matches the model a pupil carries (content/checks).
bool DrawWork(Raster& r, const std::string& which) {
    namespace pal = engine::palette;
    using F = std::function<float(float, float)>;
    // Colours come in as palette numbers and are painted opaque, so a later part fully hides what
    // it covers.
    auto fill = [&](F f, unsigned hex) { r.Fill(f, Hex(hex)); };
    // The tray the model stands on.
    auto tray = [&](unsigned hex) {
        // The top of the tray lies at -0.8 + 0.1 = -0.7. Models that use it start there or
        // slightly lower, so no gap shows.
        fill([](float x, float y) { return Box(x, y, 0, -0.8f, 0.92f, 0.1f, 0.05f); }, hex);
    };
    if (which == "solar-system") {
        tray(pal::kNavy);
        // One index runs through position, radius and colour of a planet; the arrays must keep the
        // same length as the loop.
        const float px[] = {0.0f, 0.33f, 0.72f}, py[] = {-0.22f, 0.28f, -0.05f}, pr[] = {0.13f, 0.15f, 0.19f};
        const unsigned pc[] = {pal::kCoral, pal::kBlue, pal::kOrange};
        for (int i = 0; i < 3; ++i) {
            // The stick goes up to the planet's centre and is painted first, so the planet covers
            // its upper end.
            fill([&, i](float x, float y) { return Segment(x, y, px[i], -0.75f, px[i], py[i], 0.025f); },
                 pal::kGrey);
            fill([&, i](float x, float y) { return Circle(x, y, px[i], py[i], pr[i]); }, pc[i]);
        }
        // A slanted bar through the third planet, painted after it so that it crosses in front as
        // its ring.
        fill([](float x, float y) { return Segment(x, y, 0.42f, -0.16f, 1.0f, 0.06f, 0.035f); },
             pal::kYellow);
        fill([](float x, float y) { return Circle(x, y, -0.5f, 0.05f, 0.4f); }, pal::kYellow);
    } else if (which == "food-pyramid") {
        tray(pal::kWood);
        const unsigned bands[] = {pal::kGreen, pal::kYellow, pal::kOrange, pal::kCoral};
        const std::vector<std::pair<float, float>> tri = {{-0.88f, -0.7f}, {0.88f, -0.7f}, {0.0f, 0.9f}};
        for (int i = 0; i < 4; ++i) {
            // Bands start 0.4 apart but are 0.37 high, so a gap of 0.03 stays transparent between
            // them. The first covers -0.7 to -0.33, the last 0.5 to 0.87, just under the tip at
            // 0.9.
            const float y0 = -0.7f + 0.4f * i, y1 = y0 + 0.37f;
            // The triangle cut down to the strip between y0 and y1: max keeps what lies in both.
            fill([&, y0, y1](float x,
                             float y) { return std::max(Polygon(x, y, tri), std::max(y0 - y, y - y1)); },
                 bands[i]);
        }
    } else if (which == "globe") {
        fill([](float x, float y) { return Box(x, y, 0, -0.82f, 0.5f, 0.08f, 0.05f); }, pal::kWoodDark);
        fill([](float x, float y) { return Box(x, y, 0, -0.62f, 0.07f, 0.16f); }, pal::kWoodDark);
        // The axis has its middle at the ball's centre, (0, 0.15). Painted before the ball, it
        // shows just at its two ends.
        fill([](float x, float y) { return Segment(x, y, -0.25f, -0.62f, 0.25f, 0.92f, 0.03f); }, pal::kGrey);
        auto earth = [](float x, float y) { return Circle(x, y, 0, 0.15f, 0.66f); };
        fill(earth, pal::kBlue);
        const float bx[] = {-0.28f, 0.3f, -0.05f, 0.38f}, by[] = {0.38f, -0.05f, -0.3f, 0.5f},
                    br[] = {0.26f, 0.22f, 0.18f, 0.12f};
        // The max keeps land on the ball. As placed, the four discs fit inside it anyway; the
        // limit matters once one is moved or enlarged.
        for (int i = 0; i < 4; ++i)
            fill(
                [&, i](float x, float y) { return std::max(Circle(x, y, bx[i], by[i], br[i]), earth(x, y)); },
                pal::kGreen);
    } else if (which == "trophy") {
        fill([](float x, float y) { return Box(x, y, 0, -0.78f, 0.48f, 0.14f, 0.05f); }, pal::kWoodDark);
        fill([](float x, float y) { return Box(x, y, 0, -0.5f, 0.11f, 0.16f); }, pal::kYellow);
        // The left handle is the half circle through pi, the right one the half through zero,
        // written with a negative start angle so that its end stays the larger number.
        fill([](float x, float y) { return Arc(x, y, -0.5f, 0.25f, 0.22f, 0.07f, kPi * 0.5f, kPi * 1.5f); },
             pal::kYellow);
        fill([](float x, float y) { return Arc(x, y, 0.5f, 0.25f, 0.22f, 0.07f, -kPi * 0.5f, kPi * 0.5f); },
             pal::kYellow);
        fill(
            [](float x, float y) {
                // Subtracting 0.03 grows the cup and rounds its corners.
                return Polygon(x, y, {{-0.3f, -0.36f}, {0.3f, -0.36f}, {0.58f, 0.66f}, {-0.58f, 0.66f}}) -
                       0.03f;
            },
            pal::kYellow);
        fill([](float x, float y) { return Box(x, y, 0, 0.68f, 0.62f, 0.06f, 0.03f); }, pal::kOrange);
        const auto star = StarPoints(0.2f, 0.09f, 5);
        // Subtracting from y lifts the star: its centre lands at 0.15 on the cup.
        fill([star](float x, float y) { return Polygon(x, y - 0.15f, star); }, pal::kCoral);
    } else if (which == "clapperboard") {
        fill([](float x, float y) { return Box(x, y, 0, -0.22f, 0.85f, 0.55f, 0.06f); }, pal::kInk);
        for (int i = 0; i < 3; ++i)
            fill([i](float x, float y) { return Box(x, y, 0, -0.02f - i * 0.2f, 0.7f, 0.025f); },
                 pal::kChalk);
        // The clapper, lifted open at its left hinge: stripes in its own frame.
        auto frame = [](float x, float y, float& lx, float& ly) {
            // Turns the point by -0.32 about the hinge at (-0.85, 0.42), which shows the clapper
            // turned the other way: about 18 degrees, right end up.
            const float a = -0.32f, dx = x + 0.85f, dy = y - 0.42f;
            lx = dx * std::cos(a) - dy * std::sin(a);
            ly = dx * std::sin(a) + dy * std::cos(a);
        };
        fill(
            [frame](float x, float y) {
                float lx, ly;
                frame(x, y, lx, ly);
                // In its own frame the clapper starts at the hinge and is 1.7 long, the width of
                // the board below.
                return Box(lx, ly, 0.85f, 0.1f, 0.85f, 0.12f);
            },
            pal::kChalk);
        for (int i = 0; i < 3; ++i)
            fill(
                [frame, i](float x, float y) {
                    float lx, ly;
                    frame(x, y, lx, ly);
                    // Stripes are 0.28 wide and start 0.57 apart, so light and dark come out
                    // nearly equal. They use the same frame as the bar and therefore tilt with it.
                    return Box(lx, ly, 0.14f + i * 0.57f, 0.1f, 0.14f, 0.12f);
                },
                pal::kInk);
    } else if (which == "volcano") {
        tray(pal::kGreen);
        fill([](float x, float y) { return Circle(x, y, 0.12f, 0.72f, 0.17f); }, pal::kGrey);
        fill([](float x, float y) { return Circle(x, y, -0.08f, 0.86f, 0.12f); }, pal::kGrey);
        fill(
            [](float x, float y) {
                return Polygon(x, y, {{-0.88f, -0.7f}, {0.88f, -0.7f}, {0.26f, 0.4f}, {-0.26f, 0.4f}});
            },
            pal::kWoodDark);
        // Wider than the mountain's flat top, 0.3 against 0.26, so the lava hangs over the rim.
        // The two streams start at 0.38, inside it, and so run out of it without a gap.
        fill([](float x, float y) { return Box(x, y, 0, 0.42f, 0.3f, 0.11f, 0.1f); }, pal::kCoral);
        fill([](float x, float y) { return Segment(x, y, 0.1f, 0.38f, 0.3f, -0.15f, 0.07f); }, pal::kCoral);
        fill([](float x, float y) { return Segment(x, y, -0.15f, 0.38f, -0.32f, 0.0f, 0.06f); },
             pal::kOrange);
    } else if (which == "bar-chart") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.92f, 0.85f, 0.1f); }, pal::kChalk);
        fill([](float x, float y) { return Box(x, y, -0.72f, 0.0f, 0.03f, 0.7f); }, pal::kNavy);
        fill([](float x, float y) { return Box(x, y, 0.0f, -0.68f, 0.75f, 0.03f); }, pal::kNavy);
        const unsigned bars[] = {pal::kBlue, pal::kGreen, pal::kYellow, pal::kCoral};
        for (int i = 0; i < 4; ++i) {
            // Heights are 0.28, 0.58, 0.88 and 1.18. Placing the centre at -0.65 + h / 2 makes the
            // bars stand on the upper edge of the axis line.
            const float h = 0.28f + 0.3f * i;
            fill([i, h](float x,
                        float y) { return Box(x, y, -0.45f + i * 0.35f, -0.65f + h / 2, 0.12f, h / 2); },
                 bars[i]);
        }
    } else if (which == "abacus") {
        fill(
            [](float x, float y) {
                // The min of the four rails joins them into one frame, painted in a single pass.
                return std::min(
                    {Box(x, y, -0.85f, 0, 0.09f, 0.85f, 0.03f), Box(x, y, 0.85f, 0, 0.09f, 0.85f, 0.03f),
                     Box(x, y, 0, 0.78f, 0.9f, 0.08f, 0.03f), Box(x, y, 0, -0.78f, 0.9f, 0.1f, 0.03f)});
            },
            pal::kWood);
        const unsigned rows[] = {pal::kCoral, pal::kYellow, pal::kBlue};
        for (int row = 0; row < 3; ++row) {
            const float y0 = 0.42f - row * 0.42f;
            fill([y0](float x, float y) { return Box(x, y, 0, y0, 0.76f, 0.025f); }, pal::kGrey);
            for (int b = 0; b < 5; ++b) {
                // Beads are pushed to the two ends, leaving the wire visible between. Rows 0 and 2
                // have three on the left, at -0.62, -0.4 and -0.18, and two on the right; the
                // middle row has two and three.
                const float x0 = b < 3 - row % 2 ? -0.62f + b * 0.22f : 0.62f - (4 - b) * 0.22f;
                fill([x0, y0](float x, float y) { return Circle(x, y, x0, y0, 0.12f); }, rows[row]);
            }
        }
    } else if (which == "castle") {
        tray(pal::kGreen);
        fill(
            [](float x, float y) {
                // The keep with three battlements along its top. They reach 0.02 into the wall, so
                // no seam shows; the towers are then joined in the same way.
                float d = Box(x, y, 0, -0.3f, 0.5f, 0.42f);
                for (int i = -1; i <= 1; ++i)
                    d = std::min(d, Box(x, y, i * 0.34f, 0.2f, 0.1f, 0.1f));
                return std::min(
                    {d, Box(x, y, -0.62f, -0.2f, 0.2f, 0.52f), Box(x, y, 0.62f, -0.2f, 0.2f, 0.52f)});
            },
            pal::kGrey);
        // The roofs start at 0.32, the top of the towers, and stick out 0.1 past them on both
        // sides.
        for (float side : {-1.0f, 1.0f})
            fill(
                [side](float x, float y) {
                    return Polygon(
                        x, y,
                        {{side * 0.62f - 0.3f, 0.32f}, {side * 0.62f + 0.3f, 0.32f}, {side * 0.62f, 0.9f}});
                },
                pal::kCoral);
        fill(
            [](float x, float y) {
                // The circle has the door's half width and sits on its top edge, which makes a
                // round arch.
                return std::min(Box(x, y, 0, -0.52f, 0.16f, 0.2f), Circle(x, y, 0, -0.32f, 0.16f));
            },
            pal::kWoodDark);
    } else {
        // Reached before anything is painted, so the caller can put its own stand-by square on the
        // canvas.
        return false;
    }
    return true;
}

} // namespace

// The border in pixels that must not be stretched: 48 for a size of 128. It goes with the corner
// radius of the "rounded" picture below, so the two have to change together.
int SpriteSliceBorder(std::string_view id, int size) {
    if (id == "rounded") return size * 3 / 8;
    return 0;
}

// A family that knows the id settles the result, true or false; an empty optional passes the id on
// to the names below. DrawPortrait calls back into this function for its face.
bool DrawProceduralPicture(std::string_view idView, Picture& out, int size) {
    // The picture families (classes, bag items, mini-games, outfits) draw on their own canvases.
    if (const std::optional<bool> drawn = DrawFamilyPicture(idView, out, size)) return *drawn;
    const std::string id(idView);
    // Opened after the families have passed, since they use canvases of their own. From here on a
    // return of false still leaves a picture of the full size.
    Raster r(out, size);
    using F = std::function<float(float, float)>;
    auto fill = [&](F f, Rgba c = kWhite) { r.Fill(f, c); };

    // rfind with position 0 is a test for the prefix. Both prefixes have five characters, hence
    // the substr(5).
    if (id.rfind("face/", 0) == 0) {
        const std::string which = id.substr(5);
        static const char* kKnown[] = {"happy", "idle",        "mouth", "nerd", "shocked",
                                       "teeth", "happy-teeth", "sad",   "angry"};
        // DrawFace gives no result, so unknown names are caught here. They leave the picture
        // transparent, unlike an unknown work or icon, which gets a white square.
        if (std::find_if(std::begin(kKnown), std::end(kKnown), [&](const char* k) { return which == k; }) ==
            std::end(kKnown))
            return false;
        DrawFace(r, which);
        return true;
    }
    if (id.rfind("work/", 0) == 0) {
        if (!DrawWork(r, id.substr(5))) {
            fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); });
            return false;
        }
        return true;
    }
    if (id.empty() || id == "square") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); });
    } else if (id == "circle") {
        // Slightly less than the full canvas, to leave room for the soft edge.
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.98f); });
    } else if (id == "soft") {
        // Soft dot: alpha falls off towards the edge (particles, shadows).
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.2f); }, kWhite);
        // Eight faint discs with radii 0.3 to 1.0 pile up over the solid core. At 0.95 one covers
        // the pixel, alpha 0.16; at 0.85 two do, 1 - 0.84 * 0.84 = 0.29; just outside the core it
        // is about 0.75.
        for (int i = 1; i <= 8; ++i)
            fill([i](float x, float y) { return Circle(x, y, 0, 0, 0.2f + 0.1f * i); }, Rgba{1, 1, 1, 0.16f});
    } else if (id == "rounded") {
        // Corner radius = the slice border (3/8 of the side).
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.98f, 0.98f, 0.74f); });
    } else if (id == "ring") {
        fill([](float x, float y) { return Ring(x, y, 0, 0, 0.8f, 0.16f); });
    } else if (id == "star") {
        const auto pts = StarPoints(0.98f, 0.42f, 5);
        // Moved down by 0.06, because a star reaches further above its centre than below. The 0.02
        // blunts the tips.
        fill([pts](float x, float y) { return Polygon(x, y + 0.06f, pts) - 0.02f; });
    } else if (id == "tick") {
        fill([](float x, float y) {
            // Both strokes share the corner point, and their round ends join there without a
            // notch.
            return std::min(Segment(x, y, -0.62f, 0.02f, -0.2f, -0.45f, 0.15f),
                            Segment(x, y, -0.2f, -0.45f, 0.65f, 0.55f, 0.15f));
        });
    } else if (id == "cross") {
        fill([](float x, float y) {
            return std::min(Segment(x, y, -0.6f, -0.6f, 0.6f, 0.6f, 0.15f),
                            Segment(x, y, -0.6f, 0.6f, 0.6f, -0.6f, 0.15f));
        });
    } else if (id == "coin") {
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.96f); }, Hex(0xE0A82E));
        // Set 0.03 higher than the dark disc, so the rim is thicker below, 0.19, than above, 0.13,
        // like a raised edge.
        fill([](float x, float y) { return Circle(x, y, 0, 0.03f, 0.8f); }, Hex(engine::palette::kYellow));
        fill([](float x, float y) { return Ring(x, y, 0, 0.03f, 0.66f, 0.04f); }, Hex(0xE0A82E));
        // A dollar-like "S" stroke.
        fill(
            [](float x, float y) {
                // The upper arc runs from -18 degrees over the top and left to 252, the lower from
                // 108 past a full turn to 378. They meet near the middle, and the upright stroke
                // crosses both.
                return std::min({Arc(x, y, 0, 0.2f, 0.2f, 0.08f, -0.5f * kPi * 0.2f, 1.4f * kPi),
                                 Arc(x, y, 0, -0.18f, 0.2f, 0.08f, 0.6f * kPi, 2.1f * kPi),
                                 Segment(x, y, 0, -0.55f, 0, 0.58f, 0.05f)});
            },
            Hex(0xC98A14));
    } else if (id == "arrow") {
        fill([](float x, float y) {
            // The shaft ends at 0.25, inside the head that begins at 0.15, so the two merge.
            return std::min(Box(x, y, -0.25f, 0, 0.5f, 0.2f, 0.05f),
                            Polygon(x, y, {{0.15f, 0.6f}, {0.9f, 0.0f}, {0.15f, -0.6f}}));
        });
    } else if (id == "heart") {
        fill([](float x, float y) {
            // Two discs for the lobes; the four-cornered shape fills the space between them and
            // runs down to the point.
            return std::min({Circle(x, y, -0.42f, 0.3f, 0.45f), Circle(x, y, 0.42f, 0.3f, 0.45f),
                             Polygon(x, y, {{-0.84f, 0.2f}, {0.0f, -0.85f}, {0.84f, 0.2f}, {0.0f, 0.4f}})});
        });
    } else if (id == "lock") {
        fill([](float x, float y) { return Box(x, y, 0, -0.3f, 0.62f, 0.5f, 0.12f); });
        // The max keeps the part of the ring above 0.2, which is the top edge of the body, so the
        // shackle stands on it.
        fill([](float x, float y) { return std::max(Ring(x, y, 0, 0.3f, 0.38f, 0.1f), -(y - 0.2f)); });
        // The keyhole is cut after both parts are painted and shows whatever lies behind the icon.
        r.Cut([](float x, float y) {
            return std::min(Circle(x, y, 0, -0.22f, 0.12f), Box(x, y, 0, -0.42f, 0.05f, 0.18f));
        });
    } else if (id == "play") {
        fill([](float x, float y) {
            return Polygon(x, y, {{-0.5f, 0.75f}, {0.8f, 0.0f}, {-0.5f, -0.75f}}) - 0.05f;
        });
    } else if (id == "gear") {
        fill([](float x, float y) {
            float d = Circle(x, y, 0, 0, 0.66f);
            for (int i = 0; i < 8; ++i) {
                const float a = i * kPi / 4;
                const float c = std::cos(a), s = std::sin(a);
                // Turns the point back by the tooth's angle instead of turning the tooth, so one
                // upright box serves for all eight. It runs from 0.5 to 0.94, rooted inside the
                // disc of 0.66.
                const float lx = x * c + y * s, ly = -x * s + y * c;
                d = std::min(d, Box(lx, ly, 0.72f, 0, 0.22f, 0.14f, 0.04f));
            }
            return d;
        });
        // The hub comes last; cut any earlier, the disc would fill it again.
        r.Cut([](float x, float y) { return Circle(x, y, 0, 0, 0.28f); });
    } else if (id == "ad") {
        // Purple rounded badge with "AD" cut out in white strokes.
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.95f, 0.62f, 0.25f); },
             Hex(engine::palette::kPurple));
        fill([](float x, float y) {
            const float a = std::min({Segment(x, y, -0.7f, -0.35f, -0.42f, 0.35f, 0.08f),
                                      Segment(x, y, -0.42f, 0.35f, -0.14f, -0.35f, 0.08f),
                                      Segment(x, y, -0.58f, -0.08f, -0.26f, -0.08f, 0.07f)});
            // The bow of the D is a ring kept to the right of x = 0.12, where the upright stroke
            // closes it.
            const float d = std::min(Segment(x, y, 0.12f, -0.35f, 0.12f, 0.35f, 0.08f),
                                     std::max(Ring(x, y, 0.3f, 0, 0.35f, 0.08f), 0.12f - x));
            return std::min(a, d);
        });
    } else if (id == "bell") {
        fill([](float x, float y) {
            return std::min({Box(x, y, 0, -0.05f, 0.5f, 0.5f, 0.45f), Box(x, y, 0, -0.5f, 0.75f, 0.1f, 0.08f),
                             Circle(x, y, 0, -0.72f, 0.16f), Circle(x, y, 0, 0.62f, 0.12f)});
        });
    } else if (id == "camera") {
        fill([](float x, float y) {
            return std::min(Box(x, y, 0, -0.1f, 0.85f, 0.55f, 0.15f),
                            Box(x, y, -0.2f, 0.5f, 0.3f, 0.15f, 0.06f));
        });
        // Removes a band from 0.23 to 0.37, leaving a solid lens in the middle of the body.
        r.Cut([](float x, float y) { return Ring(x, y, 0, -0.1f, 0.3f, 0.07f); });
    } else if (id == "sound") {
        fill([](float x, float y) {
            // The two waves share a centre and open 0.9 radians, about 52 degrees, to either side
            // of straight right.
            return std::min(
                {Box(x, y, -0.55f, 0, 0.18f, 0.25f, 0.04f),
                 Polygon(x, y, {{-0.45f, 0.25f}, {0.0f, 0.65f}, {0.0f, -0.65f}, {-0.45f, -0.25f}}),
                 Arc(x, y, 0.05f, 0, 0.35f, 0.07f, -0.9f, 0.9f),
                 Arc(x, y, 0.05f, 0, 0.65f, 0.07f, -0.9f, 0.9f)});
        });
    } else if (id == "music") {
        fill([](float x, float y) {
            // Stems stand just inside the right rim of their note heads, at -0.12 and 0.68, and
            // the slanted beam links their upper ends.
            return std::min({Circle(x, y, -0.35f, -0.5f, 0.25f), Circle(x, y, 0.45f, -0.35f, 0.25f),
                             Segment(x, y, -0.12f, -0.5f, -0.12f, 0.6f, 0.07f),
                             Segment(x, y, 0.68f, -0.35f, 0.68f, 0.75f, 0.07f),
                             Segment(x, y, -0.12f, 0.6f, 0.68f, 0.75f, 0.12f)});
        });
    } else if (id == "vibrate") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 0.35f, 0.7f, 0.1f); });
        // The screen sits 0.05 above the middle, so the frame is wider below, 0.25 against 0.15
        // above.
        r.Cut([](float x, float y) { return Box(x, y, 0, 0.05f, 0.25f, 0.5f, 0.04f); });
        fill([](float x, float y) {
            return std::min({Segment(x, y, -0.6f, 0.3f, -0.6f, -0.3f, 0.06f),
                             Segment(x, y, 0.6f, 0.3f, 0.6f, -0.3f, 0.06f),
                             Segment(x, y, -0.82f, 0.2f, -0.82f, -0.2f, 0.06f),
                             Segment(x, y, 0.82f, 0.2f, 0.82f, -0.2f, 0.06f)});
        });
    } else if (id == "question") {
        fill([](float x, float y) {
            // The arc ends on the right near (0.31, 0.18), where the first short stroke takes over
            // and leads down to the stem.
            return std::min({Arc(x, y, 0, 0.35f, 0.35f, 0.13f, -0.5f, kPi + 0.1f),
                             Segment(x, y, 0.3f, 0.18f, 0.0f, -0.1f, 0.13f),
                             Segment(x, y, 0.0f, -0.1f, 0.0f, -0.3f, 0.13f), Circle(x, y, 0, -0.68f, 0.15f)});
        });
    } else if (id == "exclaim") {
        fill([](float x, float y) {
            return std::min(Segment(x, y, 0, 0.75f, 0, -0.25f, 0.15f), Circle(x, y, 0, -0.68f, 0.15f));
        });
    } else if (id == "smiley") {
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.96f); }, Hex(engine::palette::kYellow));
        fill([](float x, float y) { return Circle(x, y, -0.32f, 0.25f, 0.12f); }, Hex(engine::palette::kInk));
        fill([](float x, float y) { return Circle(x, y, 0.32f, 0.25f, 0.12f); }, Hex(engine::palette::kInk));
        fill([](float x, float y) { return Arc(x, y, 0, -0.05f, 0.5f, 0.08f, kPi + 0.5f, 2 * kPi - 0.5f); },
             Hex(engine::palette::kInk));
    } else if (id == "sunburst") {
        fill(
            [](float x, float y) {
                // Rays depend on the angle alone. A pixel is painted where ray exceeds 0.25, which
                // holds for two thirds of each 30-degree step: 20 degrees of ray, 10 of gap.
                const float a = std::atan2(y, x);
                const float ray = std::cos(a * 12) * 0.5f + 0.5f; // 12 rays
                const float rr = std::hypot(x, y);
                // Not a true distance; the factor 0.3 makes it change more slowly, so edges fade
                // over more pixels.
                return std::max(0.25f - ray, rr - 0.98f) * 0.3f;
            },
            Rgba{1, 1, 1, 0.8f});
    } else if (id == "joystick") {
        // A faint disc under a solid ring from 0.85 to 0.95.
        fill([](float x, float y) { return Circle(x, y, 0, 0, 0.96f); }, Rgba{1, 1, 1, 0.35f});
        fill([](float x, float y) { return Ring(x, y, 0, 0, 0.9f, 0.05f); }, kWhite);
    } else if (id == "vignette") {
        // The minus sign paints outside the box. Ten shrinking boxes at alpha 0.1 add up to 1 -
        // 0.9^10, about 0.65, along the edges, and nothing is painted inside the smallest.
        for (int i = 0; i < 10; ++i)
            fill([i](float x,
                     float y) { return -(Box(x, y, 0, 0, 0.98f - i * 0.03f, 0.98f - i * 0.03f, 0.3f)); },
                 Rgba{1, 1, 1, 0.1f});
    } else if (id == "checker") {
        r.Fill(
            [](float x, float y) {
                // Eight cells a side, 0.25 wide. The function returns plain -1 or 1, not a
                // distance, and the tiny soften below keeps a pixel fully on or off.
                const int cx = static_cast<int>(std::floor((x + 1) * 4)),
                          cy = static_cast<int>(std::floor((y + 1) * 4));
                return ((cx + cy) & 1) ? -1.0f : 1.0f;
            },
            kWhite, 0.001f);
    } else if (id == "paper") {
        fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); }, Hex(engine::palette::kChalk));
        // Seven rules, 0.22 apart, from 0.7 down to -0.62. The margin line follows, so it crosses
        // over them.
        for (int i = 0; i < 7; ++i)
            fill([i](float x, float y) { return Box(x, y, 0, 0.7f - i * 0.22f, 0.85f, 0.008f); },
                 Hex(engine::palette::kSky));
        fill([](float x, float y) { return Box(x, y, -0.7f, 0, 0.008f, 1); }, Hex(engine::palette::kCoral));
    } else if (id == "glasses") {
        fill([](float x, float y) {
            // The bridge ends at 0.12 to either side, within the thickness of both rings.
            return std::min({Ring(x, y, -0.48f, 0, 0.38f, 0.07f), Ring(x, y, 0.48f, 0, 0.38f, 0.07f),
                             Segment(x, y, -0.12f, 0.08f, 0.12f, 0.08f, 0.06f)});
        });
    } else {
        // An unknown id still yields a visible white square, while false lets the caller tell it
        // from a real picture.
        fill([](float x, float y) { return Box(x, y, 0, 0, 1, 1); });
        return false;
    }
    return true;
}

} // namespace platform
