// Face pictures of the pupils and teachers, drawn from the look their id
// carries (engine/render/Portrait.h): head and shoulders on a disc tinted by
// the top, the skin, the hair in its colour and style, glasses and tie, and
// one of the nine faces, so a banner's "Is Finn present?" can be answered by
// looking at the class.
#include "engine/render/Palette.h"
#include "engine/render/Portrait.h"
#include "engine/render/SpriteIds.h"
#include "platform/desktop/ProceduralPicturesFamilies.h"
#include "platform/desktop/ProceduralPicturesPainter.h"

#include <string>

namespace platform::pictures {

namespace {

namespace pal = engine::palette;
using namespace raster;

const Rgba kLine = C(pal::kNavy);
constexpr float kOutline = 0.035f;
// The head: big, as on the figures, with the face laid over its lower half.
constexpr float kHeadY = 0.12f, kHeadR = 0.5f;

Rgba Lighter(unsigned hex, float t) {
    const Rgba c = C(hex);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, 1};
}

// Clipped to the backdrop disc, so nothing pokes out of the round picture.
Sdf InDisc(Sdf sdf) {
    return
        [sdf = std::move(sdf)](float x, float y) { return std::max(sdf(x, y), Circle(x, y, 0, 0, 0.94f)); };
}

void Backdrop(Painter& p, const engine::sprites::PortraitLook& look) {
    p.Circle(0, 0, 0.99f, kLine);
    p.Circle(0, 0, 0.94f, Lighter(look.top, 0.62f));
}

void Shoulders(Painter& p, const engine::sprites::PortraitLook& look) {
    const Rgba skin = C(look.skin);
    // Neck, then the top's shoulders with a white collar and the tie.
    p.Outlined(InDisc([](float x, float y) { return Box(x, y, 0, -0.45f, 0.14f, 0.2f, 0.05f); }), skin, kLine,
               kOutline);
    p.Outlined(InDisc([](float x, float y) { return Box(x, y, 0, -0.98f, 0.72f, 0.4f, 0.34f); }), C(look.top),
               kLine, kOutline);
    p.Shape(
        [](float x, float y) {
            return std::min(
                       Polygon(x, y, {{-0.2f, -0.57f}, {0.0f, -0.74f}, {-0.04f, -0.8f}, {-0.26f, -0.66f}}),
                       Polygon(x, y, {{0.2f, -0.57f}, {0.0f, -0.74f}, {0.04f, -0.8f}, {0.26f, -0.66f}})) -
                   0.01f;
        },
        C(pal::kChalk));
    if (look.tie)
        p.Outlined(
            InDisc([](float x, float y) {
                return Polygon(x, y, {{-0.05f, -0.72f}, {0.05f, -0.72f}, {0.09f, -1.0f}, {-0.09f, -1.0f}});
            }),
            C(pal::kCoral), kLine, kOutline * 0.6f);
}

// Hair that lies behind the head: long hair to the shoulders, the bun on top.
void HairBehind(Painter& p, const engine::sprites::PortraitLook& look) {
    const Rgba hair = C(look.hair);
    if (look.hairStyle == engine::HairStyle::Long)
        p.Outlined(InDisc([](float x, float y) {
                       return std::min(Circle(x, y, 0, kHeadY + 0.04f, kHeadR + 0.06f),
                                       Box(x, y, 0, -0.22f, kHeadR + 0.06f, 0.36f, 0.12f));
                   }),
                   hair, kLine, kOutline);
    else if (look.hairStyle == engine::HairStyle::Bun)
        p.Outlined([](float x, float y) { return Circle(x, y, 0, kHeadY + kHeadR + 0.12f, 0.2f); }, hair,
                   kLine, kOutline);
}

void Head(Painter& p, const engine::sprites::PortraitLook& look) {
    const Rgba skin = C(look.skin);
    // Ears first, so the head's rim runs in front of them.
    for (float side : {-1.0f, 1.0f})
        p.Outlined([side](float x, float y) { return Circle(x, y, side * kHeadR, kHeadY - 0.06f, 0.1f); },
                   skin, kLine, kOutline);
    p.Outlined([](float x, float y) { return Circle(x, y, 0, kHeadY, kHeadR); }, skin, kLine, kOutline);
}

// The hair over the top of the head, by style.
void HairOnTop(Painter& p, const engine::sprites::PortraitLook& look) {
    const Rgba hair = C(look.hair);
    const float r = kHeadR + 0.035f;
    switch (look.hairStyle) {
    case engine::HairStyle::Bald:
        // A shine on the crown says the head is bare on purpose.
        p.Arc(-0.12f, kHeadY + 0.2f, 0.16f, 0.03f, kPi * 0.55f, kPi * 0.9f, C(pal::kChalk, 0.7f));
        return;
    case engine::HairStyle::Spiky:
        for (int i = -2; i <= 2; ++i) {
            const float x = i * 0.17f, base = kHeadY + std::sqrt(std::max(0.0f, r * r - x * x)) - 0.12f;
            p.Outlined(
                [=](float px, float py) {
                    return Polygon(px, py,
                                   {{x - 0.12f, base}, {x + i * 0.03f, base + 0.26f}, {x + 0.12f, base}});
                },
                hair, kLine, kOutline);
        }
        break;
    default:
        break;
    }
    // A cap of hair with a side parting; long hair and buns frame the face lower.
    const bool framed = look.hairStyle == engine::HairStyle::Long || look.hairStyle == engine::HairStyle::Bun;
    const float line = kHeadY + (framed ? 0.2f : 0.24f);
    p.Outlined(
        [=](float x, float y) {
            const float fringe = line - 0.06f * x - y; // slopes up to the parting on the right
            float cap = std::max(Circle(x, y, 0, kHeadY, r), fringe);
            if (framed) // locks down both sides of the face
                cap = std::min(cap, std::max(Circle(x, y, 0, kHeadY, r),
                                             std::abs(x) < kHeadR - 0.14f ? 1.0f : kHeadY - 0.22f - y));
            return cap;
        },
        hair, kLine, kOutline);
}

void Glasses(Painter& p) {
    const Rgba ink = C(pal::kInk);
    const float ey = kHeadY - 0.05f, ex = 0.17f;
    for (float side : {-1.0f, 1.0f}) {
        p.Circle(side * ex, ey, 0.12f, C(pal::kSky, 0.35f));
        p.Ring(side * ex, ey, 0.12f, 0.025f, ink);
    }
    p.Line(-ex + 0.12f, ey + 0.02f, ex - 0.12f, ey + 0.02f, 0.022f, ink);
}

} // namespace

bool DrawPortrait(std::string_view name, Picture& out, int size) {
    const std::optional<engine::sprites::PortraitLook> look = engine::sprites::ParsePortraitId(name);
    if (!look) return false;
    // The face is one of the shared face pictures, laid over the head.
    Picture face;
    DrawProceduralPicture(engine::sprites::kFaces[static_cast<std::size_t>(look->expression)], face, size);
    raster::Raster r(out, size);
    Painter p(r);
    Backdrop(p, *look);
    Shoulders(p, *look);
    HairBehind(p, *look);
    Head(p, *look);
    const float fs = kHeadR * 0.74f, fy = kHeadY - 0.1f;
    r.Blit(face, {-fs, fy - fs, fs, fy + fs});
    if (look->glasses) Glasses(p);
    HairOnTop(p, *look);
    return true;
}

} // namespace platform::pictures
