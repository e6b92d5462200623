#include "content/discipline/DisciplineContent.h"

namespace content::discipline {

void RegisterHall();
void RegisterCheater();

void RegisterDisciplineLevels() {
    RegisterHall();
    RegisterCheater();
}

} // namespace content::discipline
