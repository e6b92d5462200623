#pragma once

#include "content/kit/ClassroomKit.h"
#include "engine/core/Prefab.h"
#include "game/levels/attendance/CheckAttendanceLevelValues.h"

#include <memory>

// Check attendance as a level designer lays it out (portrait 540x960): the
// seats in rows facing the teacher, the call banner with the pupil's face,
// the present and absent buttons and the break panel.
namespace content::attendance {

// Names of what a player taps; the automatic player and tests look them up.
namespace names {
inline constexpr const char* StartButton = "TakeAttendanceButton";
inline constexpr const char* PresentButton = "PresentButton";
inline constexpr const char* AbsentButton = "AbsentButton";
inline constexpr const char* ContinueButton = kit::names::Continue;
inline constexpr const char* EndClassButton = kit::names::EndClass;
} // namespace names

// The template for the given seats and call count.
engine::Prefab CheckAttendanceTemplate(const CheckAttendanceTuning& tuning);

// Registers the template built from the shipped tuning. Idempotent.
void RegisterCheckAttendance();

} // namespace content::attendance
