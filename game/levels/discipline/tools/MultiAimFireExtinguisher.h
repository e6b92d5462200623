#pragma once

#include "game/levels/discipline/tools/FireExtinguisher.h"

#include <vector>

class FighterTarget;

// The extinguisher for a group of fighters: each keeps its own calm-down
// bar, filled while the spray hits it; when the spray misses, every fighter's
// bar drains. onSprayComplete is raised once per fighter, on the frame its
// bar fills.
class MultiAimFireExtinguisher : public FireExtinguisher {
public:
    std::vector<engine::Ref<FighterTarget>> students;

    void Depletion() override;
    void ShootAction(const engine::RaycastHit& hit) override;
};
