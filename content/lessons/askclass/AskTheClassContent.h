#pragma once

#include "content/kit/ClassroomKit.h"
#include "engine/core/Prefab.h"

#include <memory>

class AskTheClassLevelValues;
class AskTheClassStudent;

// The Ask the class lesson as a level designer lays it out (portrait
// 540x960): six seats facing the teacher, the question banner, the ask and
// verdict buttons, the speech bubble, the break panel and the tutorial hints.
namespace content::lessons::askclass {

// Names of what a player taps; the automatic player and tests look them up.
namespace names {
inline constexpr const char* AskButton = "AskTheClassButton";
inline constexpr const char* RightButton = "RightButton";
inline constexpr const char* WrongButton = "WrongButton";
inline constexpr const char* ContinueButton = kit::names::Continue;
inline constexpr const char* EndClassButton = kit::names::EndClass;
} // namespace names

inline constexpr int kSeatCount = 6;

engine::Prefab AskTheClassTemplate();

// Tuning for one slot with the shipped question banks.
std::shared_ptr<const AskTheClassLevelValues> MakeValues(int numberOfQuestions);

// Registers the template. Idempotent.
void RegisterAskTheClass();

// Taps the pupil of that seat where it shows on screen; false when nothing
// of it is under the point (off screen, covered, camera still moving).
bool TapSeat(AskTheClassStudent& seat);

} // namespace content::lessons::askclass
