#pragma once

// How the automatic player plays each built mini-game. Each policy knows its
// level's buttons by the names the level's template gives them.
namespace autoplay {

void RegisterCheckPolicies();
void RegisterAskTheClassPolicy();
void RegisterMarkTheBoxPolicy();
void RegisterCheckAttendancePolicy();
void RegisterCheckThePracticlePolicy();
void RegisterDisciplinePolicies();
void RegisterChorePolicies();
void RegisterSortingPolicies();
// The school visits between days (a scene policy).
void RegisterSchoolPolicy();
// The workshop, played when it is the scene, and visited from the classroom now and then.
void RegisterWorkshopPolicy();
// The rating panels of the classroom (a scene policy).
void RegisterRatingPolicy();

// Every policy above; a second call changes nothing.
void RegisterLevelPolicies();

} // namespace autoplay
