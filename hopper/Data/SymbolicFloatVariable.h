/*
 * Makes a SymbolicFloat saveable; both constructors run the enable step, so the default is already
 * the current value and writeCount starts at 1.
 */
#pragma once

#include "hopper/Data/Saveable.h"
#include "hopper/Data/SymbolicFloat.h"

namespace Hopper::Data {

class SymbolicFloatVariable final : public Saveable<SymbolicFloat> {
public:
    SymbolicFloatVariable() { OnEnable(); }
    SymbolicFloatVariable(std::string name, std::string saveId, SymbolicFloat initialValue = {})
        : Saveable(std::move(name), std::move(saveId), initialValue) {
        OnEnable();
    }
};

} // namespace Hopper::Data
