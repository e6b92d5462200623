#pragma once

#include "engine/core/Math.h"

// Where the end-of-day menu's buttons stand (canvas units from the menu's
// centre). The flow, the new-game panel and the outfits each add theirs, so
// the places are written once here and never overlap.
namespace content::kit::dayMenu {

inline constexpr engine::Vector2 kSize{480, 660};
inline constexpr engine::Vector2 kTitle{0, 262};    // 440 x 80, two lines at most
inline constexpr engine::Vector2 kMedals{-70, 176}; // round buttons, 88 across
inline constexpr engine::Vector2 kLeaderboard{70, 176};
inline constexpr engine::Vector2 kNewGame{0, 46};    // 320 x 72
inline constexpr engine::Vector2 kShop{0, -30};      // 320 x 64
inline constexpr engine::Vector2 kSwap{0, -110};     // 200 x 56
inline constexpr engine::Vector2 kContinue{0, -236}; // 300 x 72
inline constexpr engine::Vector2 kWideButton{320, 68};

} // namespace content::kit::dayMenu
