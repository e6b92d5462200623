#pragma once

#include "engine/core/Prefab.h"
#include "game/levels/chores/ChoreTuning.h"

// The desk chores and the blackboard: their templates and tuning readers.
namespace content::chores {

namespace names {
inline constexpr const char* CleanTheBoard = "CleanTheBoardButton";
} // namespace names

// Registers Sharpen the pencil, Refill ink and Erase the blackboard with
// LevelTemplates; a second call changes nothing.
void RegisterChoreLevels();

// The templates with the defaults of their data files, or with given tuning.
engine::Prefab SharpenThePencilTemplate();
engine::Prefab SharpenThePencilTemplate(SharpenTuning tuning);
engine::Prefab RefillInkTemplate();
engine::Prefab RefillInkTemplate(RefillTuning tuning);
engine::Prefab EraseTheBoardTemplate();
engine::Prefab EraseTheBoardTemplate(BoardTuning tuning);

// The data files as read once (errors logged at the first read).
const SharpenTuning& SharpenData();
const RefillTuning& RefillData();
const BoardTuning& BoardData();

} // namespace content::chores
