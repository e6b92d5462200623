#pragma once

#include "engine/core/Math.h"

namespace Hopper::Items {
class Item;
}

namespace Hopper::Helpers {

class ItemUtil {
public:
    // Jumps the item to a world point, shrinks it away over 0.2 s and hands it back to its pool.
    static void JumpToDisappearIntoPool(Items::Item* item, engine::Vector3 targetPoint, float jumpPower,
                                        int numJumps, float duration);
};

} // namespace Hopper::Helpers
