/*
 * Restores the scale stored at Awake whenever an item is released.
 */
#include "hopper/Items/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace Hopper::Items {

void Item::Awake() {
    _defaultLocalScale = transform()->localScale();
}

void Item::ReleaseToPool() {
    transform()->SetLocalScale(_defaultLocalScale);
    // A pooled object stays alive, so a tween left running would go on changing it while idle or
    // reused.
    engine::Tweens::Kill(transform());
    if (_definition && _definition->Pool)
        _definition->Pool->Release(this);
    else
        engine::Destroy(gameObject());
}

} // namespace Hopper::Items
