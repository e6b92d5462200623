#pragma once

#include "content/kit/ClassroomKit.h"
#include "content/kit/DoorKit.h"
#include "content/kit/LevelKit.h"
#include "engine/core/Prefab.h"
#include "game/levels/checks/CheckTheBagTuning.h"
#include "game/levels/checks/CheckThePracticleSubjectQuestions.h"

#include <memory>
#include <string>
#include <vector>

// The door-check levels: their templates and tuning readers.
namespace content::checks {

namespace names {
inline constexpr const char* TapToStart = kit::names::TapToStart;
inline constexpr const char* Allow = kit::names::Allow;
inline constexpr const char* DontAllow = kit::names::DontAllow;
inline constexpr const char* PayFine = "PayFineButton";
inline constexpr const char* Detention = "DetentionButton";
inline constexpr const char* Continue = kit::names::Continue;
inline constexpr const char* EndClass = kit::names::EndClass;
inline constexpr const char* Claim = kit::names::Claim;
inline constexpr const char* Stop = kit::names::Stop;
} // namespace names

// Registers the built door checks with LevelTemplates; a second call
// changes nothing.
void RegisterCheckLevels();

// The Check the bag level template, with the item catalogue and defaults
// of the tuning file.
engine::Prefab CheckTheBagTemplate();
// The same template with another catalogue and defaults.
engine::Prefab CheckTheBagTemplate(CheckTheBagTuning tuning);

// The Check the uniform level template, with the defaults of its tuning file.
engine::Prefab CheckTheUniformTemplate();
void RegisterUniformLevel();

// The Check the practical level template, and the assignments it plays by
// default (assets/checks/check_the_practicle.json, read once; errors logged).
engine::Prefab CheckThePracticleTemplate();
std::shared_ptr<const CheckThePracticleSubjectQuestions> PracticleAssignments();
void RegisterPracticleLevel();
// The template of a practical work by the id the assignments file uses;
// empty for an id it does not know.
engine::Prefab PracticleWork(const std::string& workId);
std::vector<std::string> PracticleWorkIds();

} // namespace content::checks
