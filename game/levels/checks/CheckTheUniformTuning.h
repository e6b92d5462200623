#pragma once

#include "engine/serialization/JsonFile.h"

#include <string>
#include <vector>

// The tuning file of Check the uniform (assets/checks/check_the_uniform.json):
// the level's defaults. Read once, validated field by field; every problem is logged.
struct CheckTheUniformTuning {
    int numOfStudents = 4;
    float studentSpeed = 1;
};

struct CheckTheUniformTuningResult {
    CheckTheUniformTuning tuning;    // the defaults unless the whole file is valid
    std::vector<std::string> errors; // each names the file and the field
    bool ok() const { return errors.empty(); }
};

class CheckTheUniformTuningLoader {
public:
    static constexpr const char* kPath = "checks/check_the_uniform.json";
    static CheckTheUniformTuningResult Load(const std::string& relativePath = kPath);
    static CheckTheUniformTuningResult FromJson(const engine::Json& root, const std::string& fileName);
};
