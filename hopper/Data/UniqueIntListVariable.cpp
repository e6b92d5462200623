/*
 * Keeps a saveable int list distinct by searching it linearly before each append.
 */
#include "hopper/Data/UniqueIntListVariable.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Hopper::Data {

void UniqueIntListVariable::AddElement(int element) {
    if (Contains(element)) {
        engine::Log::Error("You are trying to add element " + std::to_string(element) + " twice into the " +
                               name() + " list",
                           this);
        return;
    }
    // Appending in place bypasses SetRuntimeValue, so OnValueChanged must follow to count the
    // write and raise ValueSet. Holders of the same list object see the new element.
    _runtimeValue->push_back(element);
    OnValueChanged(_runtimeValue);
}

bool UniqueIntListVariable::Contains(int element) const {
    return std::find(_runtimeValue->begin(), _runtimeValue->end(), element) != _runtimeValue->end();
}

} // namespace Hopper::Data
