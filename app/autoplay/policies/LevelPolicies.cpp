/*
 * Runs the registration function of each policy group in one fixed sequence, so a single call
 * makes level and scene policies available together.
 */
#include "app/autoplay/policies/LevelPolicies.h"

namespace autoplay {

void RegisterLevelPolicies() {
    RegisterCheckPolicies();
    RegisterAskTheClassPolicy();
    RegisterMarkTheBoxPolicy();
    RegisterCheckAttendancePolicy();
    RegisterCheckThePracticlePolicy();
    RegisterDisciplinePolicies();
    RegisterChorePolicies();
    RegisterSortingPolicies();
    RegisterSchoolPolicy();
    RegisterWorkshopPolicy();
    RegisterRatingPolicy();
}

} // namespace autoplay
