#pragma once

#include <any>
#include <map>
#include <string>

namespace Hopper::Data {

// The saved document: the format version and each variable's captured state
// by save id (type-erased; the file records each value's type).
struct SaveData {
    int Version = 0;
    std::map<std::string, std::any> Saves;
};

} // namespace Hopper::Data
