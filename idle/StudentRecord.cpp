/*
 * Reads the admission criteria and cards from a JSON asset and checks each card's stated decision
 * against those criteria. Problems are collected in the reader rather than stopping at the first,
 * so one load can report several. The result is all or nothing for the cards: any error empties
 * the list.
 */
#include "idle/StudentRecord.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

const char* StudentRecord::NameOf(Record r) {
    switch (r) {
    case Record::None:
        return "None";
    case Record::Warning:
        return "Warning";
    case Record::Expelled:
        return "Expelled";
    }
    return "None";
}

StudentRecordSet StudentRecordSet::Load(const std::string& relativePath) {
    StudentRecordSet set;
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    // Without a parsed root there is nothing to check, so the load error is the only one returned
    // and the criteria keep their defaults.
    if (!root) {
        set.errors.push_back(error);
        engine::Log::Error(error);
        return set;
    }
    engine::JsonReader reader(relativePath);
    const engine::Json& criteria = reader.RequireObject(*root, "criteria");
    if (criteria.is_object()) {
        set.criteria.minAge = reader.Require<int>(criteria, "minAge", "criteria");
        set.criteria.maxAge = reader.Require<int>(criteria, "maxAge", "criteria");
        if (set.criteria.minAge > set.criteria.maxAge)
            reader.Fail("maxAge", "must not be below minAge", "criteria");
    }
    const engine::Json& records = reader.RequireArray(*root, "records");
    if (records.is_array()) {
        if (records.empty()) reader.Fail("records", "must hold at least one card");
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::string ctx = "records[" + std::to_string(i) + "]";
            const engine::Json& r = records[i];
            StudentRecord rec;
            rec.age = reader.Require<int>(r, "age", ctx);
            rec.grade = reader.Require<std::string>(r, "grade", ctx);
            const std::string conduct = reader.Require<std::string>(r, "record", ctx);
            if (conduct == "None")
                rec.record = StudentRecord::Record::None;
            else if (conduct == "Warning")
                rec.record = StudentRecord::Record::Warning;
            else if (conduct == "Expelled")
                rec.record = StudentRecord::Record::Expelled;
            else
                reader.Fail("record", "must be None, Warning or Expelled", ctx);
            rec.canAdmission = reader.Require<bool>(r, "canAdmission", ctx);
            // Compared only while no error has been recorded, in this card or an earlier one,
            // since a failed field would make the comparison meaningless. With maxAge 11, a card
            // of age 12 marked canAdmission true fails here.
            if (reader.ok() && rec.canAdmission != set.criteria.Admits(rec))
                reader.Fail("canAdmission", "disagrees with the criteria the player is shown", ctx);
            set.records.push_back(rec);
        }
    }
    set.errors = reader.errors();
    // Cards were added even when a field failed, so they are dropped here and callers must check
    // ok().
    if (!set.ok()) set.records.clear();
    return set;
}
