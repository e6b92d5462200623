#pragma once

#include "engine/serialization/JsonFile.h"
#include "game/progress/Day.h"

#include <string>
#include <vector>

// Tuning of one Check attendance slot.
class CheckAttendanceLevelValues : public LevelValues {
public:
    int noOfStudents = 4;
};

// The tuning file of Check attendance (assets/attendance/check_attendance.json):
// the pupils called per play and the room's seats, by name. Read once,
// validated field by field.
struct CheckAttendanceTuning {
    int noOfStudents = 4;
    std::vector<std::string> seats;
};

struct CheckAttendanceTuningResult {
    CheckAttendanceTuning tuning;
    std::vector<std::string> errors; // each names the file and the field
    bool ok = false;
};

class CheckAttendanceTuningLoader {
public:
    static constexpr const char* kPath = "attendance/check_attendance.json";
    static CheckAttendanceTuningResult Load(const std::string& relativePath = kPath);
    static CheckAttendanceTuningResult FromJson(const engine::Json& root, const std::string& fileName);
};
