#pragma once

#include "engine/core/Math.h"
#include "engine/render/Palette.h"

// The mini-games' own colours: their panels, buttons and the right and wrong
// marks. Everything else picks from engine::palette.
namespace content::kit {

inline const engine::Color kPanel = engine::Color::FromHex(0x2B3A67);
inline const engine::Color kButton = engine::Color::FromHex(0xF2A541);
inline const engine::Color kGreen = engine::Color::FromHex(0x5BBA6F);
inline const engine::Color kRed = engine::Color::FromHex(0xE05A47);
inline const engine::Color kGold = engine::palette::Get(engine::palette::kYellow);
// The classroom door the checks' queues walk through.
inline const engine::Color kDoor = engine::Color::FromHex(0x8A5A36);

} // namespace content::kit
