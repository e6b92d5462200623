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
} // namespace names

engine::Prefab MonitorTheHallTemplate(const HallTuning& tuning);
engine::Prefab FindTheCheaterTemplate(const CheaterTuning& tuning);

// Registers every built discipline level with LevelTemplates (once).
void RegisterDisciplineLevels();

} // namespace content::discipline
