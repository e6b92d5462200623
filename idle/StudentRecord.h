#pragma once

#include <string>
#include <vector>

// One admission card's data: the age, grade and conduct record shown, and
// the right decision for it.
struct StudentRecord {
    enum class Record { None = 0, Warning = 1, Expelled = 2 };

    int age = 5;
    std::string grade;
    Record record = Record::None;
    bool canAdmission = true;

    static const char* NameOf(Record r);
};

// The admission rules the criteria panel shows the player; every record's
// right decision must follow them, so a player can judge each card.
struct AdmissionCriteria {
    int minAge = 6;
    int maxAge = 11;
    bool Admits(const StudentRecord& r) const {
        return r.age >= minAge && r.age <= maxAge && r.record != StudentRecord::Record::Expelled;
    }
};

struct StudentRecordSet {
    AdmissionCriteria criteria;
    std::vector<StudentRecord> records;
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }

    // assets/school/admission_records.json; errors name the file and field.
    static StudentRecordSet Load(const std::string& relativePath = "school/admission_records.json");
};
