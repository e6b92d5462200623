#pragma once

#include "hopper/Data/Saveable.h"

namespace Hopper::Data {

// A list of distinct ints (owned tool indices and the like).
class UniqueIntListVariable final : public Saveable<IntList> {
public:
    UniqueIntListVariable() { OnEnable(); }
    UniqueIntListVariable(std::string name, std::string saveId, std::vector<int> initialValue = {})
        : Saveable(std::move(name), std::move(saveId), MakeIntList(std::move(initialValue))) {
        OnEnable();
    }

    // A duplicate is logged and changes nothing (no ValueSet); otherwise
    // appends in place and raises ValueSet with the list.
    void AddElement(int element);
    bool Contains(int element) const;
};

} // namespace Hopper::Data
