#pragma once

#include "engine/core/Math.h"

namespace engine::palette {

// The one palette of the game (docs/ART.md). Content picks colours from here
// so every scene reads as the same friendly world.
constexpr unsigned kCream = 0xFFF4E0;     // walls, panels
constexpr unsigned kSky = 0x8FD3FF;       // background, sky
constexpr unsigned kBlue = 0x3D8BFF;      // primary buttons, boys' shirts
constexpr unsigned kNavy = 0x24305E;      // text, outlines, trousers
constexpr unsigned kCoral = 0xFF6B6B;     // wrong, danger, girls' shirts
constexpr unsigned kGreen = 0x4CC38A;     // right, go, ticks
constexpr unsigned kYellow = 0xFFD23F;    // stars, coins, highlights
constexpr unsigned kOrange = 0xFF9F43;    // accents, pencils
constexpr unsigned kPurple = 0x9B6CFF;    // special, ads, rewards
constexpr unsigned kPink = 0xFF9EC7;      // blush, decorations
constexpr unsigned kWood = 0xC68B59;      // desks, doors, shelves
constexpr unsigned kWoodDark = 0x8A5A3B;  // desk legs, frames
constexpr unsigned kFloor = 0xE8D5B5;     // classroom floor
constexpr unsigned kBoard = 0x2F5D50;     // blackboard
constexpr unsigned kChalk = 0xF7F7F2;     // chalk, paper
constexpr unsigned kGrey = 0xA7B1C2;      // metal, disabled
constexpr unsigned kInk = 0x2A2A35;       // face features
constexpr unsigned kSkinLight = 0xFFD9B8; // skin tones
constexpr unsigned kSkinMid = 0xE8B08A;
constexpr unsigned kSkinTan = 0xC68863;
constexpr unsigned kSkinDark = 0x8D5A3C;
constexpr unsigned kHairBlack = 0x2B2B2B;
constexpr unsigned kHairBrown = 0x6B4226;
constexpr unsigned kHairBlond = 0xE8C16A;
constexpr unsigned kHairRed = 0xB8532F;

inline Color Get(unsigned hex, float alpha = 1.0f) {
    return Color::FromHex(hex, alpha);
}

} // namespace engine::palette
