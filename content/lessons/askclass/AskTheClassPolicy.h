#pragma once

class AskTheClassLevel;
class AskTheClassStudent;

namespace content::lessons::askclass {

// How the automatic player plays the lesson: asks, picks a raised hand at
// random (tapping the pupil on screen), judges mostly right with the
// player's accuracy, and mostly carries on at the break.
void RegisterAskTheClassPolicy();

// Taps the pupil of that seat where it shows on screen; false when nothing
// of it is under the point (off screen, covered, camera still moving).
bool TapSeat(AskTheClassStudent& seat);

} // namespace content::lessons::askclass
