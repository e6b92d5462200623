#pragma once

#include "engine/core/Object.h"
#include "hopper/Items/ItemDefinition.h"

#include <memory>
#include <vector>

namespace Hopper::TweenFeedbacks {
class TweenFeedback;
}

namespace Hopper::Gathering {

// A source's damage steps: how much damage each step takes and how many
// items it drops when crossed, with the running totals worked out once.
class HitPointThreshold {
public:
    struct Threshold {
        int HitPoint = 0;
        int ItemSpawnCount = 0;
    };

    std::vector<Threshold> _value;

    // Running totals of the steps in order; the last is the maximum damage.
    void Calculate();
    int TotalHitPoint() const { return _totalHitPoint; }
    const std::vector<Threshold>& CalculatedValue() const { return _calculatedValue; }
    // Items dropped by damage going from `from` to `to`: every step whose
    // running total is crossed on the way.
    int GetOutputCount(int from, int to) const;

private:
    int LastReached(int damage) const;

    std::vector<Threshold> _calculatedValue;
    int _totalHitPoint = 0;
};

// What a hit dropped: the pool to take items from and how many.
struct GatherableReward {
    std::shared_ptr<Items::ItemPool> ItemPool;
    int Amount = 0;
};

// A kind of source (a paper stack, a crate): its damage steps, what it drops
// and how it shrinks away and grows back.
class GatherableDefinition : public engine::Object {
public:
    HitPointThreshold HitPoints;
    std::shared_ptr<Items::ItemPool> GatheringOutputItemPool;
    float ItemSpawnRadius = 1;
    float DisappearingDuration = 0.5f;
    float ReappearDuration = 1;
    float IdleDuration = 3;
    bool UseFeedbacks = false;
    std::shared_ptr<TweenFeedbacks::TweenFeedback> ItemSpawnedFeedback;
    std::shared_ptr<TweenFeedbacks::TweenFeedback> TakeHitFeedback;

    // Works out the running totals (call after filling HitPoints).
    void OnEnable() { HitPoints.Calculate(); }
    // True, with the pool and the count, when the damage step drops anything.
    bool Gather(int from, int to, GatherableReward& reward) const;
};

using GatherableDefinitionPtr = std::shared_ptr<GatherableDefinition>;

} // namespace Hopper::Gathering
