#pragma once

#include "engine/render/Figure.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::sprites {

constexpr std::string_view kPortraitPrefix = "portrait/";

// What a face picture shows of a figure: enough of its look (skin, hair and
// its style, the top's colour, glasses, tie) to tell two pupils apart, and
// the face it pulls.
struct PortraitLook {
    unsigned skin = 0xFFD9B8;
    unsigned hair = 0x6B4226;
    unsigned top = 0x3D8BFF;
    HairStyle hairStyle = HairStyle::Short;
    bool glasses = false;
    bool tie = false;
    FaceExpression expression = FaceExpression::Happy;

    bool operator==(const PortraitLook&) const = default;
};

// The sprite id of a figure's face picture, in its look:
// "portrait/<skin>-<hair>-<top>-<style>[-glasses][-tie]-<face>", colours in
// six hex digits, the face by its `face/<name>` name. The id carries the whole
// look, so any renderer draws it without knowing the roster.
std::string PortraitId(const FigureLook& look, FaceExpression face = FaceExpression::Happy);
std::string PortraitId(const PortraitLook& look);
// The look named by an id made by PortraitId (with or without the prefix);
// nullopt for anything else.
std::optional<PortraitLook> ParsePortraitId(std::string_view id);
// The same portrait pulling another face; an id that is no portrait comes
// back as it was.
std::string WithPortraitFace(std::string_view id, FaceExpression face);

} // namespace engine::sprites
