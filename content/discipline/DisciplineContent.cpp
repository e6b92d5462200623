/*
 * Runs the four discipline registrars in turn; each is defined next to its own template.
 */
#include "content/discipline/DisciplineContent.h"

namespace content::discipline {

void RegisterHall();
void RegisterCheater();
void RegisterSpot();
void RegisterBreak();

void RegisterDisciplineLevels() {
    RegisterHall();
    RegisterCheater();
    RegisterSpot();
    RegisterBreak();
}

} // namespace content::discipline
