#pragma once

#include "hopper/Data/Saveable.h"

namespace Hopper::Data {

class BoolListVariable final : public Saveable<BoolList> {
public:
    BoolListVariable() { OnEnable(); }
    BoolListVariable(std::string name, std::string saveId, std::vector<bool> initialValue = {})
        : Saveable(std::move(name), std::move(saveId), MakeBoolList(std::move(initialValue))) {
        OnEnable();
    }

    // Appends in place; ValueSet carries the same list object RuntimeValue returns.
    void AddElement(bool element) {
        _runtimeValue->push_back(element);
        OnValueChanged(_runtimeValue);
    }
};

} // namespace Hopper::Data
