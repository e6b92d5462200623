/*
 * Turns damage progress into item drops. Calculate builds the running totals that the lookups
 * read, so it must run again after _value changes.
 */
#include "hopper/Gathering/GatherableDefinition.h"

namespace Hopper::Gathering {

void HitPointThreshold::Calculate() {
    _calculatedValue.clear();
    int total = 0;
    for (const Threshold& step : _value) {
        total += step.HitPoint;
        _calculatedValue.push_back({total, step.ItemSpawnCount});
    }
    _totalHitPoint = total;
}

// Returns -1 when no step is reached, so the loop in GetOutputCount then starts at index 0.
int HitPointThreshold::LastReached(int damage) const {
    int last = -1;
    for (std::size_t i = 0; i < _calculatedValue.size(); ++i)
        if (_calculatedValue[i].HitPoint <= damage) last = static_cast<int>(i);
    return last;
}

// Steps of 10 and 20 damage dropping 1 and 2 items have totals 10 and 30. Going from 5 to 30
// covers indices 0 and 1, so 3 items; falling damage gives 0.
int HitPointThreshold::GetOutputCount(int from, int to) const {
    int count = 0;
    for (int k = LastReached(from) + 1; k <= LastReached(to); ++k)
        count += _calculatedValue[k].ItemSpawnCount;
    return count;
}

bool GatherableDefinition::Gather(int from, int to, GatherableReward& reward) const {
    const int count = HitPoints.GetOutputCount(from, to);
    // On false, reward is left untouched.
    if (count == 0) return false;
    reward = {GatheringOutputItemPool, count};
    return true;
}

} // namespace Hopper::Gathering
