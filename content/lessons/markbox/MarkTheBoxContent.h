#pragma once

#include "content/kit/ClassroomKit.h"
#include "engine/core/Prefab.h"

#include <memory>

class MarkTheBoxLevelValues;

// The Mark the box lesson as a level designer lays it out (portrait 540x960):
// the teacher's marking desk at the back of the room, the queue of pupils,
// the paper with its four boxes, the tick and cross buttons, the verdict
// banners, the break panel and the tutorial hints.
namespace content::lessons::markbox {

// Names of what a player taps; the automatic player and tests look them up.
namespace names {
inline constexpr const char* TapToStartButton = "MarkTheBoxTapToStart";
inline constexpr const char* RightButton = "TickButton";
inline constexpr const char* WrongButton = "CrossButton";
inline constexpr const char* ContinueButton = kit::names::Continue;
inline constexpr const char* EndClassButton = kit::names::EndClass;
} // namespace names

// Boxes the paper shows (the banks' limit too).
inline constexpr int kPaperBoxes = 4;
// Physics layer of the boxes' draw targets.
inline constexpr int kMarkTargetLayer = 9;

engine::Prefab MarkTheBoxTemplate();

// Tuning for one slot with the shipped banks.
std::shared_ptr<const MarkTheBoxLevelValues> MakeValues(int numberOfStudents);

// Registers the template. Idempotent.
void RegisterMarkTheBox();

} // namespace content::lessons::markbox
