#pragma once

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class Transform;
} // namespace engine
class Level;

// The UI every graded level carries: the day banner, the bell bar, the fine
// label and the completion panel with its multiplier bar.
namespace content::kit {

// Names of the completion panel's buttons; the automatic player and tests
// look them up.
namespace names {
inline constexpr const char* Claim = "ClaimButton";
inline constexpr const char* Stop = "StopButton";
} // namespace names

enum class LevelUiLook {
    Plain,     // the mini-games' flat panels and buttons (kit palette)
    Classroom, // rounded navy panels, star, coin and face pictures (engine palette)
};

// Builds the level UI under `canvas` and wires it into `level`.
void BuildLevelUi(Level* level, engine::Transform* canvas, LevelUiLook look = LevelUiLook::Plain);

// A completion-panel face of the plain look: a square of the `frame` colour
// the panel puts the pupil's face on.
engine::Prefab FaceTemplate(const char* name, engine::Color frame);

} // namespace content::kit
