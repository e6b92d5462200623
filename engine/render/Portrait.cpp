/*
 * Turns a figure's look into a sprite id and back. PortraitId() writes the fields in a fixed order
 * and ParsePortraitId() takes them off the front in that same order, so a change to one needs the
 * matching change in the other. WithPortraitFace() swaps the face by parsing, editing and writing
 * the id again.
 */
#include "engine/render/Portrait.h"

#include "engine/render/SpriteIds.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine::sprites {

namespace {

// Indexed by the HairStyle value in both directions, so the order must follow that enum.
constexpr std::array<std::string_view, 5> kStyles = {"short", "long", "bun", "bald", "spiky"};

unsigned Hex(const Color& c) {
    // Clamps and rounds to the nearest byte, so (1, 0.5, 0) becomes FF8000. Alpha is dropped.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(math::Clamp01(v) * 255.0f)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

std::string_view FaceName(FaceExpression face) {
    const int i = static_cast<int>(face);
    // A value outside the table falls back to the first face.
    const std::string_view id = i >= 0 && i < kFaceExpressionCount ? kFaces[i] : kFaces[0];
    return id.substr(id.find('/') + 1);
}

std::optional<unsigned> ParseHex(std::string_view s) {
    unsigned v = 0;
    if (s.size() != 6) return std::nullopt;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    // from_chars stops quietly at the first bad character, so the end is checked too: "12G456"
    // would otherwise read as 12.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

std::string PortraitId(const PortraitLook& look) {
    // The masks hold each colour to six digits, so the text takes 21 characters and its
    // terminator. The default look gives "portrait/FFD9B8-6B4226-3D8BFF-short-happy".
    char colours[32];
    std::snprintf(colours, sizeof colours, "%06X-%06X-%06X-", look.skin & 0xFFFFFFu, look.hair & 0xFFFFFFu,
                  look.top & 0xFFFFFFu);
    std::string id(kPortraitPrefix);
    id += colours;
    id += kStyles[static_cast<std::size_t>(look.hairStyle)];
    if (look.glasses) id += "-glasses";
    if (look.tie) id += "-tie";
    id += '-';
    id += FaceName(look.expression);
    return id;
}

std::string PortraitId(const FigureLook& look, FaceExpression face) {
    PortraitLook p;
    // Colours become bytes here, so two that differ by less than a rounding step share an id.
    p.skin = Hex(look.skin);
    p.hair = Hex(look.hair);
    p.top = Hex(look.top);
    p.hairStyle = look.hairStyle;
    p.glasses = look.glasses;
    p.tie = look.tie;
    p.expression = face;
    return PortraitId(p);
}

std::optional<PortraitLook> ParsePortraitId(std::string_view id) {
    if (id.starts_with(kPortraitPrefix)) id.remove_prefix(kPortraitPrefix.size());
    // Colours first, then the style, the optional marks and the face last;
    // the face names hold dashes of their own ("happy-teeth").
    PortraitLook look;
    unsigned* colours[] = {&look.skin, &look.hair, &look.top};
    for (unsigned* c : colours) {
        const auto dash = id.find('-');
        if (dash == std::string_view::npos) return std::nullopt;
        const auto v = ParseHex(id.substr(0, dash));
        if (!v) return std::nullopt;
        *c = *v;
        id.remove_prefix(dash + 1);
    }
    // The style must be followed by a dash, so a longer word that merely begins with a style name
    // is refused.
    bool styled = false;
    for (std::size_t i = 0; i < kStyles.size(); ++i)
        if (id.starts_with(kStyles[i]) && id.size() > kStyles[i].size() && id[kStyles[i].size()] == '-') {
            look.hairStyle = static_cast<HairStyle>(i);
            id.remove_prefix(kStyles[i].size() + 1);
            styled = true;
            break;
        }
    if (!styled) return std::nullopt;
    // The marks are accepted only in the order they are written: in "tie-glasses-happy" the
    // remainder "glasses-happy" matches no face and parsing fails.
    if (id.starts_with("glasses-")) {
        look.glasses = true;
        id.remove_prefix(8);
    }
    if (id.starts_with("tie-")) {
        look.tie = true;
        id.remove_prefix(4);
    }
    // Compares the whole remainder, so "happy-teeth" isn't mistaken for "happy" and trailing text
    // is refused.
    for (int i = 0; i < kFaceExpressionCount; ++i)
        if (id == FaceName(static_cast<FaceExpression>(i))) {
            look.expression = static_cast<FaceExpression>(i);
            return look;
        }
    return std::nullopt;
}

std::string WithPortraitFace(std::string_view id, FaceExpression face) {
    std::optional<PortraitLook> look = ParsePortraitId(id);
    // Parsing also accepts an id without the prefix; checking it here returns such an id unchanged
    // instead of adding the prefix.
    if (!look || !id.starts_with(kPortraitPrefix)) return std::string(id);
    look->expression = face;
    return PortraitId(*look);
}

} // namespace engine::sprites
