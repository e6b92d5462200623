/*
 * Defines a saveable int, 0 when named without a value; both constructors finish by running
 * OnEnable.
 */
#pragma once

#include "hopper/Data/Saveable.h"

namespace Hopper::Data {

class IntVariable final : public Saveable<int> {
public:
    IntVariable() { OnEnable(); }
    IntVariable(std::string name, std::string saveId, int initialValue = 0)
        : Saveable(std::move(name), std::move(saveId), initialValue) {
        OnEnable();
    }
};

} // namespace Hopper::Data
