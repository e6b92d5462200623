/*
 * Finds save ids shared by several variables and words the error for them. Two passes are needed
 * because an id's first holder is known to be a duplicate only after the whole list is counted.
 */
#include "hopper/Data/SaveManagerHelper.h"

#include <unordered_map>

namespace Hopper::Helpers {

std::vector<Data::Saveable<>*>
SaveManagerHelper::FindDuplicates(const std::vector<Data::Saveable<>*>& inputList) {
    std::unordered_map<std::string, int> counts;
    for (const auto* s : inputList)
        if (s) ++counts[s->SaveId()];
    std::vector<Data::Saveable<>*> out;
    // Ids A, B, A give counts 2 and 1, so both A entries are returned; null entries are skipped in
    // both passes.
    for (auto* s : inputList)
        if (s && counts[s->SaveId()] > 1) out.push_back(s);
    return out;
}

std::string SaveManagerHelper::DuplicateMessage(const std::vector<Data::Saveable<>*>& duplicates) {
    std::string text = "<color=#00FF00>Duplicate Save Ids found in the Save Manager: </color>";
    for (const auto* s : duplicates)
        text += "\n save id: " + s->SaveId() + " in this object: " + s->name();
    return text;
}

} // namespace Hopper::Helpers
