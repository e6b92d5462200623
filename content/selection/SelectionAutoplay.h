#pragma once

#include <functional>

namespace engine {
class Button;
}

// How the automatic player gets through the choice screens and the outfit
// and mini-game purchases: chooses a teacher, takes a class (sometimes after
// paging), buys a mini-game or an outfit when the cash allows, and unlocks
// offered outfits. The player's loop calls Step before its generic buttons.
namespace content::selection::autoplay {

struct Hooks {
    std::function<bool(engine::Button*)> tap; // taps if on screen and uncovered
    std::function<double()> chance;           // uniform in [0, 1)
};

// Returns true when it tapped something.
bool Step(const Hooks& hooks);

// Forgets per-day choices (a new day may shop again).
void Reset();

} // namespace content::selection::autoplay
