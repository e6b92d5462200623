// Outfit pictures, drawn from the looks in assets/skins/outfits.json so the
// shop, the pop-up and the next-level panel always show what the teacher will
// wear: "<Teacher>/<i>" the teacher in outfit i, "<Teacher>/<i>/button" just
// its top, for the small swap button.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Palette.h"
#include "engine/serialization/JsonFile.h"
#include "platform/desktop/ProceduralPicturesFamilies.h"
#include "platform/desktop/ProceduralPicturesPainter.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <string>

namespace platform::pictures {

namespace {

namespace pal = engine::palette;
using namespace raster;

const Rgba kLine = C(pal::kNavy);
// The width for a figure at normal size. Top multiplies it by its scale so that an enlarged shirt
// keeps its proportions.
constexpr float kOutline = 0.03f;

// Outfits fills this by position, so the order of the fields matters: swapping two colours, or two
// flags, would still compile and silently mix up the outfit. Hat and pattern are free text, and a
// value the drawing code doesn't know simply adds nothing.
struct Look {
    Rgba top, bottom, shoes;
    std::string hat = "none", pattern = "plain";
    bool tie = false, glasses = false;
};

// Accepts exactly '#' and six hex digits; other values give the fallback. The number parser must
// stop at the very end of the text: "#3B6EA5" gives 0x3B6EA5, while "#12G456" stops at the G and
// is refused.
Rgba HexField(const engine::Json& look, const char* field, unsigned fallback) {
    // The key is checked first because reading a missing key from a constant JSON object is not
    // allowed.
    if (!look.contains(field) || !look[field].is_string()) return C(fallback);
    const std::string s = look[field].get<std::string>();
    unsigned value = 0;
    if (s.size() != 7 || s[0] != '#' ||
        std::from_chars(s.data() + 1, s.data() + 7, value, 16).ptr != s.data() + 7)
        return C(fallback);
    return C(value);
}

std::string TextField(const engine::Json& look, const char* field, const char* fallback) {
    return look.contains(field) && look[field].is_string() ? look[field].get<std::string>() : fallback;
}

// Only a real JSON true counts. A missing field, the text "true" or the number 1 all give false.
bool FlagField(const engine::Json& look, const char* field) {
    return look.contains(field) && look[field].is_boolean() && look[field].get<bool>();
}

// The outfits by teacher, read once. A missing or broken file leaves none, so
// every outfit id is unknown (and logged by the renderer) rather than wrong.
const std::map<std::string, std::vector<Look>, std::less<>>& Outfits() {
    // The lambda runs on the first call only, and its result lives until the program ends.
    // References into the map therefore stay valid, and later edits to the file are not picked up
    // while the program runs.
    static const auto loaded = [] {
        std::map<std::string, std::vector<Look>, std::less<>> byTeacher;
        const char* path = "skins/outfits.json";
        const auto text = engine::Resources::LoadText(path);
        // With exceptions turned off, broken JSON gives a value that is not an object, so a
        // missing file and a malformed one both end in the warning below.
        const engine::Json root = text ? engine::Json::parse(*text, nullptr, false) : engine::Json();
        if (!root.is_object() || !root.contains("teachers") || !root["teachers"].is_array()) {
            engine::Log::Warning(std::string("Outfit pictures: ") + path + " is missing or has no teachers");
            return byTeacher;
        }
        for (const engine::Json& teacher : root["teachers"]) {
            if (!teacher.is_object() || !teacher.contains("type") || !teacher["type"].is_string() ||
                !teacher.contains("outfits") || !teacher["outfits"].is_array())
                continue;
            // The lookup creates the list if needed. A teacher type that appears twice adds to the
            // same list, so if the first entry has three outfits, the second entry's first outfit
            // gets index 3.
            std::vector<Look>& looks = byTeacher[teacher["type"].get<std::string>()];
            for (const engine::Json& outfit : teacher["outfits"]) {
                // A look left out or malformed keeps its place (list index = id), in the defaults.
                const bool given =
                    outfit.is_object() && outfit.contains("look") && outfit["look"].is_object();
                const engine::Json look = given ? outfit["look"] : engine::Json::object();
                looks.push_back({HexField(look, "top", 0x3B6EA5), HexField(look, "bottom", 0x24305E),
                                 HexField(look, "shoes", 0x2A2A35), TextField(look, "hat", "none"),
                                 TextField(look, "pattern", "plain"), FlagField(look, "tie"),
                                 FlagField(look, "glasses")});
            }
        }
        return byTeacher;
    }();
    return loaded;
}

// The top around its chest at (cx, cy), `s` times its size in the figure.
void Top(Painter& p, const Look& look, float cx, float cy, float s) {
    // Wraps a shape drawn round the origin so that it appears at (cx, cy), s times as large. The
    // position is scaled down before the shape is asked, and the distance is scaled back up,
    // because outlines are measured in picture units; without that last step they would come out
    // too thick at s = 1.75.
    auto at = [=](auto sdf) { return [=](float x, float y) { return sdf((x - cx) / s, (y - cy) / s) * s; }; };
    const Points shirt = {{-0.1f, 0.3f},   {-0.32f, 0.28f}, {-0.5f, -0.06f}, {-0.36f, -0.12f},
                          {-0.27f, 0.04f}, {-0.27f, -0.3f}, {0.27f, -0.3f},  {0.27f, 0.04f},
                          {0.36f, -0.12f}, {0.5f, -0.06f},  {0.32f, 0.28f},  {0.1f, 0.3f}};
    auto body = [shirt](float x, float y) { return Polygon(x, y, shirt) - 0.03f; };
    p.Outlined(at(body), look.top, kLine, kOutline * s);
    if (look.pattern == "stripes")
        p.Shape(at([body](float x, float y) {
                    // Stripes 0.05 high repeat every 0.14. Adding 4 keeps the argument of fmod
                    // positive, as a negative one gives a negative remainder and would break the
                    // pattern below y = 0.
                    const float band = std::abs(std::fmod(y + 4.0f, 0.14f) - 0.07f) - 0.025f;
                    // The larger distance keeps only what lies in both the band and the shirt, and
                    // the extra 0.02 holds the pattern back from the outline. The dots use the
                    // same limit.
                    return std::max(band, body(x, y) + 0.02f);
                }),
                C(pal::kChalk, 0.85f));
    else if (look.pattern == "dots")
        p.Shape(at([body](float x, float y) {
                    // The plane is divided into cells of 0.16 with a dot in the middle of each. As
                    // 4 is exactly 25 cells, the extra 0.04 sets the offset, putting dots at
                    // -0.12, 0.04 and 0.2 on both axes.
                    const float gx = std::fmod(x + 4.04f, 0.16f) - 0.08f,
                                gy = std::fmod(y + 4.04f, 0.16f) - 0.08f;
                    return std::max(std::hypot(gx, gy) - 0.032f, body(x, y) + 0.02f);
                }),
                C(pal::kChalk, 0.9f));
    // Collar, and the tie over it.
    p.Shape(at([](float x, float y) {
                return std::min(
                           Polygon(x, y, {{-0.12f, 0.32f}, {0.0f, 0.16f}, {-0.02f, 0.1f}, {-0.18f, 0.22f}}),
                           Polygon(x, y, {{0.12f, 0.32f}, {0.0f, 0.16f}, {0.02f, 0.1f}, {0.18f, 0.22f}})) -
                       0.01f;
            }),
            C(pal::kChalk));
    if (look.tie)
        p.Outlined(at([](float x, float y) {
                       return Polygon(x, y,
                                      {{-0.04f, 0.2f},
                                       {0.04f, 0.2f},
                                       {0.03f, 0.14f},
                                       {0.07f, -0.16f},
                                       {0.0f, -0.24f},
                                       {-0.07f, -0.16f},
                                       {-0.03f, 0.14f}});
                   }),
                   C(0xE05A47), kLine, kOutline * 0.7f * s);
}

// The sizes here are fixed for the figure at scale 1, so unlike Top this can't be moved or
// enlarged by its caller.
void Head(Painter& p, const Look& look, bool female) {
    const Rgba skin = C(female ? pal::kSkinLight : pal::kSkinMid);
    const Rgba hair = C(female ? pal::kHairBrown : pal::kHairBlack);
    const float hy = 0.54f, hr = 0.2f;
    p.Outlined([=](float x, float y) { return Circle(x, y, 0, hy, hr); }, skin, kLine, kOutline);
    // Hair over the top of the head.
    const float hairline = hy + (female ? 0.05f : 0.07f);
    // Keeps the part of a circle above the hairline. Its radius of 0.21 covers the face's edge at
    // 0.2 but stays inside the outline at 0.23, so the dark rim remains visible round the hair.
    p.Shape([=](float x, float y) { return std::max(Circle(x, y, 0, hy, hr + 0.01f), hairline - y); }, hair);
    p.Circle(-0.075f, hy - 0.02f, 0.028f, C(pal::kInk));
    p.Circle(0.075f, hy - 0.02f, 0.028f, C(pal::kInk));
    // These angles select the lower part of the circle, which gives a smile.
    p.Arc(0, hy - 0.06f, 0.07f, 0.018f, kPi * 1.2f, kPi * 1.8f, C(pal::kInk));
    if (look.glasses) {
        p.Ring(-0.075f, hy - 0.02f, 0.06f, 0.016f, C(pal::kInk));
        p.Ring(0.075f, hy - 0.02f, 0.06f, 0.016f, C(pal::kInk));
        p.Line(-0.02f, hy - 0.01f, 0.02f, hy - 0.01f, 0.014f, C(pal::kInk));
    }
    const float top = hy + hr;
    if (look.hat == "cap") {
        // The dome is a circle cut off at y = 0.62, the height at which the brim sits. The brim
        // reaches further right than left, so the cap points to one side.
        p.Outlined([=](float x,
                       float y) { return std::max(Circle(x, y, 0, hy + 0.04f, hr + 0.02f), hy + 0.08f - y); },
                   look.top, kLine, kOutline);
        p.Outlined([=](float x, float y) { return Box(x, y, 0.14f, hy + 0.08f, 0.16f, 0.025f, 0.02f); },
                   look.top, kLine, kOutline);
    } else if (look.hat == "beret") {
        p.Outlined([=](float x, float y) { return Box(x, y, 0.04f, top - 0.02f, 0.25f, 0.07f, 0.07f); },
                   look.bottom, kLine, kOutline);
        p.Line(0.04f, top + 0.05f, 0.06f, top + 0.09f, 0.02f, look.bottom);
    } else if (look.hat == "bow") {
        p.Outlined(
            [=](float x, float y) {
                // The loops are two triangles that meet at x = 0.16. The knot is drawn afterwards,
                // over the place where they touch.
                return std::min(
                           {Polygon(x, y, {{0.16f, top - 0.02f}, {0.02f, top + 0.08f}, {0.04f, top - 0.12f}}),
                            Polygon(x, y,
                                    {{0.16f, top - 0.02f}, {0.3f, top + 0.06f}, {0.28f, top - 0.12f}})}) -
                       0.02f;
            },
            look.top, kLine, kOutline);
        p.Outlined([=](float x, float y) { return Circle(x, y, 0.16f, top - 0.03f, 0.04f); }, look.top, kLine,
                   kOutline * 0.6f);
    } else if (look.hat == "crown") {
        p.Outlined(
            [=](float x, float y) {
                // The tallest spike reaches 0.9, or 0.94 with growth and outline, which still fits
                // the backdrop's radius of 0.97.
                return Polygon(x, y,
                               {{-0.16f, top - 0.06f},
                                {0.16f, top - 0.06f},
                                {0.18f, top + 0.14f},
                                {0.09f, top + 0.04f},
                                {0.0f, top + 0.16f},
                                {-0.09f, top + 0.04f},
                                {-0.18f, top + 0.14f}}) -
                       0.01f;
            },
            C(pal::kYellow), kLine, kOutline);
        p.Circle(0, top + 0.0f, 0.025f, C(pal::kCoral));
    }
}

// Painted from back to front, with later parts hiding the ends of earlier ones: skirt or trousers
// over the legs and shoes, the top over the waist and wrists, and the head last. Changing the
// order would expose those ends.
void Figure(Painter& p, const Look& look, bool female) {
    const Rgba skin = C(female ? pal::kSkinLight : pal::kSkinMid);
    // A light backdrop, so dark outfits stand out on the navy panels too.
    p.Circle(0, 0, 0.97f, C(pal::kSky));
    p.Circle(0, 0, 0.9f, C(pal::kCream));
    // Legs, shoes and the skirt or trousers under the top.
    for (float side : {-1.0f, 1.0f}) {
        if (female)
            p.Outlined(
                [=](float x, float y) {
                    return Segment(x, y, side * 0.11f, -0.5f, side * 0.12f, -0.76f, 0.05f);
                },
                skin, kLine, kOutline);
        p.Outlined([=](float x, float y) { return Box(x, y, side * 0.15f, -0.82f, 0.13f, 0.06f, 0.06f); },
                   look.shoes, kLine, kOutline);
    }
    if (female)
        p.Outlined(
            [](float x, float y) {
                return Polygon(x, y, {{-0.27f, -0.2f}, {0.27f, -0.2f}, {0.42f, -0.58f}, {-0.42f, -0.58f}}) -
                       0.03f;
            },
            look.bottom, kLine, kOutline);
    else
        p.Outlined(
            [](float x, float y) {
                // The trouser legs are joined into one shape, with a gap of 0.02 that the outline
                // fills as the line between them. They reach up to y = -0.2, under the shirt's hem
                // at -0.33.
                return std::min(Box(x, y, -0.13f, -0.5f, 0.12f, 0.3f, 0.03f),
                                Box(x, y, 0.13f, -0.5f, 0.12f, 0.3f, 0.03f));
            },
            look.bottom, kLine, kOutline);
    for (float side : {-1.0f, 1.0f})
        p.Outlined([=](float x, float y) { return Circle(x, y, side * 0.44f, -0.15f, 0.065f); }, skin, kLine,
                   kOutline);
    // Long hair falls behind the shoulders, under the top.
    if (female)
        p.Outlined([](float x, float y) { return Box(x, y, 0, 0.4f, 0.25f, 0.26f, 0.2f); },
                   C(pal::kHairBrown), kLine, kOutline);
    Top(p, look, 0, 0, 1);
    Head(p, look, female);
}

} // namespace

// Splits an id such as "Female/3/button" into teacher, index and variant. The checks that can fail
// come before the Raster is made, so out is untouched when this returns false.
bool DrawOutfit(std::string_view teacherAndIndex, Picture& out, int size) {
    const std::size_t slash = teacherAndIndex.find('/');
    if (slash == std::string_view::npos) return false;
    const std::string_view teacher = teacherAndIndex.substr(0, slash);
    std::string_view rest = teacherAndIndex.substr(slash + 1);
    const bool button = rest.ends_with("/button");
    // The suffix is 7 characters long, slash included, so "3/button" becomes "3".
    if (button) rest.remove_suffix(7);
    std::size_t index = 0;
    // The empty case needs its own test: with no text the parser stops at once, which is also the
    // end, and "Female/" would pass as index 0. Comparing the stop position refuses ids such as
    // "1x" or "-1".
    if (rest.empty() ||
        std::from_chars(rest.data(), rest.data() + rest.size(), index).ptr != rest.data() + rest.size())
        return false;
    const auto& outfits = Outfits();
    const auto it = outfits.find(teacher);
    if (it == outfits.end() || index >= it->second.size()) return false;
    const Look& look = it->second[index];
    Raster r(out, size);
    Painter p(r);
    if (button)
        Top(p, look, 0, 0.04f, 1.75f);
    else
        Figure(p, look, teacher == "Female");
    return true;
}

} // namespace platform::pictures
