#pragma once

#include "hopper/Data/Saveable.h"

namespace Hopper::Data {

class IntListVariable final : public Saveable<IntList> {
public:
    IntListVariable() { OnEnable(); }
    IntListVariable(std::string name, std::string saveId, std::vector<int> initialValue = {})
        : Saveable(std::move(name), std::move(saveId), MakeIntList(std::move(initialValue))) {
        OnEnable();
    }

    // Appends in place; ValueSet carries the same list object RuntimeValue returns.
    void AddElement(int element) {
        _runtimeValue->push_back(element);
        OnValueChanged(_runtimeValue);
    }
};

} // namespace Hopper::Data
