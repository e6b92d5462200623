/*
 * Plays an item's exit as one sequence, a jump followed by a shrink, and releases the item when it
 * completes.
 */
#include "hopper/Helpers/ItemUtil.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "hopper/Helpers/TweenHelper.h"
#include "hopper/Items/Item.h"

#include <limits>

namespace Hopper::Helpers {

void ItemUtil::JumpToDisappearIntoPool(Items::Item* item, engine::Vector3 targetPoint, float jumpPower,
                                       int numJumps, float duration) {
    if (!item) return;
    engine::Transform* t = item->transform();
    engine::Sequence s = engine::Tweens::CreateSequence();
    s.Append(engine::DOJump(t, targetPoint, jumpPower, numJumps, duration));
    s.Append(engine::DOScale(t, TweenHelper::Tiny(), 0.2f));
    // Tied to the whole sequence: a 0.5 s jump releases the item at 0.7 s. The Ref covers an item
    // destroyed before then.
    s.OnComplete([ref = engine::Ref<Items::Item>(item)] {
        if (ref) ref->ReleaseToPool();
    });
}

} // namespace Hopper::Helpers
