#pragma once

#include "engine/serialization/JsonFile.h"
#include "game/levels/checks/BagItem.h"

#include <string>
#include <vector>

// The tuning file of Check the bag (assets/checks/check_the_bag.json): the
// item catalogue and the level's defaults. Read once, validated field by field.
struct CheckTheBagTuning {
    int numOfStudents = 4;
    float studentSpeed = 3;
    std::vector<BagItem> items;
};

struct CheckTheBagTuningResult {
    CheckTheBagTuning tuning;
    std::vector<std::string> errors; // each names the file and the field
    bool ok = false;
};

class CheckTheBagTuningLoader {
public:
    static constexpr const char* kPath = "checks/check_the_bag.json";
    static CheckTheBagTuningResult Load(const std::string& relativePath = kPath);
    static CheckTheBagTuningResult FromJson(const engine::Json& root, const std::string& fileName);
};
