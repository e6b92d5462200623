#pragma once

#include "engine/core/Prefab.h"
#include "game/levels/discipline/DisciplineTuning.h"

// The discipline mini-games' templates and their registration.
namespace content::discipline {

// Button and object names the automatic player and the tests look up.
namespace names {
inline constexpr const char* HallStart = "HallStartButton";
inline constexpr const char* LetGo = "LetGoButton";
inline constexpr const char* Office = "OfficeButton";
inline constexpr const char* Scale = "ScaleButton";
inline constexpr const char* Slap = "SlapButton";
inline constexpr const char* StunGun = "StunGunButton";
inline constexpr const char* Foam = "FoamButton";
inline constexpr const char* FindCheaters = "FindCheatersButton";
inline constexpr const char* SpotStart = "SpotTheFightingButton";
inline constexpr const char* BreakStart = "BreakTheFightButton";
inline constexpr const char* BreakItUp = "BreakItUpButton";
inline constexpr const char* Spray = "SprayButton";
} // namespace names

engine::Prefab MonitorTheHallTemplate(const HallTuning& tuning);
engine::Prefab FindTheCheaterTemplate(const CheaterTuning& tuning);
engine::Prefab SpotTheFightingTemplate(const SpotTuning& tuning);
engine::Prefab BreakTheFightTemplate(const BreakTuning& tuning);

// Registers every built discipline level with LevelTemplates (once).
void RegisterDisciplineLevels();

} // namespace content::discipline
