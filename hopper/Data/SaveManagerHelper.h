#pragma once

#include "hopper/Data/Saveable.h"

#include <string>
#include <vector>

namespace Hopper::Helpers {

class SaveManagerHelper {
public:
    // Every variable whose save id occurs more than once in the list, in
    // input order (each occurrence).
    static std::vector<Data::Saveable<>*> FindDuplicates(const std::vector<Data::Saveable<>*>& inputList);
    // The error text for a non-empty duplicate list.
    static std::string DuplicateMessage(const std::vector<Data::Saveable<>*>& duplicates);
};

} // namespace Hopper::Helpers
