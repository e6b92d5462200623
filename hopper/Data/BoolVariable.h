/*
 * Defines a saveable bool whose constructors call OnEnable themselves, once the Saveable base has
 * been given its initial value.
 */
#pragma once

#include "hopper/Data/Saveable.h"

namespace Hopper::Data {

class BoolVariable final : public Saveable<bool> {
public:
    BoolVariable() { OnEnable(); }
    BoolVariable(std::string name, std::string saveId, bool initialValue = false)
        : Saveable(std::move(name), std::move(saveId), initialValue) {
        OnEnable();
    }
};

} // namespace Hopper::Data
