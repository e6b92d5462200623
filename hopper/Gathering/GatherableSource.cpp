/*
 * Turns hits into dropped items and takes the source through damage, shrinking, waiting and
 * regrowth. Damage counts up from 0: TakeHit passes the old and new values to the definition,
 * spawns the reward and calls Deplete once the maximum is reached. Deplete chains its later steps
 * through callbacks, ending in a reset to 0 or in DestroySource. The list of dropped items is
 * shared with Gatherer, which takes out what it collects.
 */
#include "hopper/Gathering/GatherableSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "hopper/Helpers/TweenHelper.h"
#include "hopper/Items/Item.h"
#include "hopper/TweenFeedbacks/TweenFeedback.h"

#include <algorithm>
#include <cmath>

namespace Hopper::Gathering {

namespace {
engine::Vector3 FlatDirection() {
    const engine::Vector2 disc = engine::Random::insideUnitCircle();
    engine::Vector3 d(disc.x, 0, disc.y);
    const float length = std::sqrt(d.x * d.x + d.z * d.z);
    // A point too near the centre has no usable direction, so the item lands on the source itself.
    return length > 1e-5f ? d / length : engine::Vector3(0);
}
} // namespace

void GatherableSource::TakeHit(int amount) {
    const Gathering::GatherableDefinition* def = GatherableDefinition.get();
    if (!def) return;
    const int maximum = def->HitPoints.TotalHitPoint();
    // The count stays at the maximum until regrowth ends, so hits during the shrink and the wait
    // do nothing.
    if (_currentHitPoint == maximum) return;
    // With a maximum of 10, a hit of 3 at 9 gives 10, not 12, so the equality test below still
    // triggers Deplete.
    const int next = std::clamp(_currentHitPoint + amount, 0, maximum);

    GatherableReward reward;
    const bool dropped = def->Gather(_currentHitPoint, next, reward);
    if (dropped && reward.ItemPool) {
        const engine::Vector3 at = transform()->position();
        for (int i = 0; i < reward.Amount; ++i) {
            const engine::Vector3 direction = FlatDirection();
            Items::Item* item = reward.ItemPool->Get();
            if (!item) continue;
            item->transform()->SetPosition(at);
            _instantiatedItems.push_back(engine::Ref<Items::Item>(item));
            Helpers::TweenHelper::Jump(item->transform(), at + direction * def->ItemSpawnRadius, 2, 1, 0.3f);
        }
        // Listeners get the whole list, including earlier drops that nobody has collected yet.
        GatheredItemInstantiated.Invoke(_instantiatedItems);
    }
    if (def->UseFeedbacks && _visualTransform) {
        // Finish what still runs on the visual before new feedback starts; doing this after
        // Deplete would also hit the shrink.
        Helpers::TweenHelper::CompleteAll(_visualTransform.get());
        const auto& feedback = dropped ? def->ItemSpawnedFeedback : def->TakeHitFeedback;
        if (feedback) feedback->Play(_visualTransform.get());
    }
    _currentHitPoint = next;
    if (_currentHitPoint == maximum) Deplete();
}

void GatherableSource::Deplete() {
    Depleted = true;
    const Gathering::GatherableDefinition* def = GatherableDefinition.get();
    // The callbacks below can run after the source is destroyed, so they hold a Ref and test it
    // first.
    engine::Ref<GatherableSource> self(this);
    auto gone = [self] {
        if (!self) return;
        if (self->_visualTransform) self->_visualTransform->gameObject()->SetActive(false);
        if (self->_destroyAfterGathered) {
            self->DestroySource();
            return;
        }
        const float idle = self->GatherableDefinition ? self->GatherableDefinition->IdleDuration : 0;
        // Kept in idle_ so that DestroySource can cancel the wait.
        self->idle_ = engine::Tweens::DelayedCall(
                          idle,
                          [self] {
                              if (!self) return;
                              auto reset = [self] {
                                  if (!self) return;
                                  self->_currentHitPoint = 0;
                                  self->Depleted = false;
                              };
                              const float regrow = self->GatherableDefinition
                                                       ? self->GatherableDefinition->ReappearDuration
                                                       : 0;
                              if (self->_visualTransform)
                                  Helpers::TweenHelper::ShowSlowly(self->_visualTransform.get(),
                                                                   engine::Vector3(1), regrow, reset);
                              else
                                  reset();
                          },
                          false)
                          .SetTarget(self.get());
    };
    // Without a visual the next step runs at once, so a source marked for destruction goes while
    // TakeHit is still running.
    if (_visualTransform)
        Helpers::TweenHelper::DisappearSlowly(_visualTransform.get(), def->DisappearingDuration, gone);
    else
        gone();
}

void GatherableSource::DestroySource() {
    idle_.Kill();
    // Must come before the release below: Gatherer's handler takes what fits from the list, and
    // the loop pools the rest.
    Destroying.Invoke(this);
    // Whatever nobody collected goes back to its pool.
    for (const auto& item : _instantiatedItems)
        if (item) item->ReleaseToPool();
    _instantiatedItems.clear();
    engine::Runtime::Current().Destroy(gameObject());
}

} // namespace Hopper::Gathering
