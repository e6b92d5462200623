#pragma once

#include "engine/core/Log.h"
#include "engine/serialization/JsonFile.h"
#include "game/progress/ProgressEnums.h"

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the lessons' banks share. One subject's bank is served in turns
// across plays (its next index is stored under the bank's id); the banks of
// every subject come from one file per subject; a subject without a bank
// falls back to the day's first class, then to any bank that has items.

// Where one bank has got to across plays.
class LessonBankIndex {
public:
    std::string id; // preference key of the next index

    int IndexNum() const;
    void SetIndexNum(int value) const;
};

namespace LessonBank {

// The subject the chosen class asked for ("SelectedSubject"). A stored value
// outside the subjects has no bank, so the fallback chain picks one.
SubjectType SelectedSubject();

// `count` items from `start` on, wrapping round the bank (a bank shorter than
// count repeats items); empty for count <= 0 or an empty bank. A negative
// start (an edited store) wraps too.
template <class T> std::vector<T> Rotated(const std::vector<T>& items, int start, int count) {
    std::vector<T> out;
    const int size = static_cast<int>(items.size());
    if (count <= 0 || size == 0) return out;
    const int first = ((start % size) + size) % size;
    out.reserve(count);
    for (int k = 0; k < count; ++k)
        out.push_back(items[(first + k) % size]);
    return out;
}

// The subject of the day's first class; none when there is no GameManager,
// the day is outside the catalogue or has no classes (each logged).
std::optional<SubjectType> DaysFirstSubject();
// Stores `subject` as the selected one and logs the change.
void SelectInstead(SubjectType subject);

// The bank for `selected`; else the bank of the day's first class (which
// then becomes the selection); else the first bank in subject order with
// items; else none, logging `noneFound`. `hasItems(bank)` tells an empty bank.
template <class Bank, class HasItems>
const Bank* Choose(const std::map<SubjectType, Bank>& banks, SubjectType selected, HasItems hasItems,
                   const std::string& noneFound) {
    if (auto it = banks.find(selected); it != banks.end()) return &it->second;
    try {
        const std::optional<SubjectType> first = DaysFirstSubject();
        if (!first) return nullptr;
        if (auto it = banks.find(*first); it != banks.end()) {
            SelectInstead(*first);
            return &it->second;
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while trying to get day's subject data: ") + e.what());
    }
    try {
        for (const auto& [subject, bank] : banks)
            if (hasItems(bank)) return &bank;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Error while trying to find valid subject: ") + e.what());
    }
    engine::Log::Error(noneFound);
    return nullptr;
}

// Once per claim: the selected subject's bank moves on by `by` items. A
// subject without a bank stores nothing.
template <class Bank> void Advance(const std::map<SubjectType, Bank>& banks, SubjectType selected, int by) {
    if (auto it = banks.find(selected); it != banks.end()) it->second.SetIndexNum(it->second.IndexNum() + by);
}

// A problem found in a bank file, as "file: field: what".
void Problem(std::vector<std::string>& errors, const std::string& file, const std::string& field,
             const std::string& what);

// The top of a bank file: a JSON object with a non-empty "id" and the array
// `listField`. False (with the problem noted) when the file is no bank.
bool ReadBankFile(const std::string& text, const std::string& file, const char* listField, std::string& id,
                  engine::Json& list, std::vector<std::string>& errors);

// The text of a bank file from the assets; none when it is missing.
std::optional<std::string> LoadBankText(const std::string& file);

// Reads "<folder>/<Subject>.json" for every subject with
// `parse(text, file, bank, errors) -> bool`; a missing file is noted with
// `missing` (say "no papers for this subject").
template <class Bank, class Parse>
std::map<SubjectType, Bank> LoadSubjects(const std::string& folder, const std::string& missing, Parse parse,
                                         std::vector<std::string>& errors) {
    std::map<SubjectType, Bank> banks;
    for (int s = 0; s < kSubjectTypeCount; ++s) {
        const auto subject = static_cast<SubjectType>(s);
        const std::string file = folder + "/" + std::string(ToString(subject)) + ".json";
        const std::optional<std::string> text = LoadBankText(file);
        if (!text) {
            Problem(errors, file, "(file)", "missing; " + missing);
            continue;
        }
        Bank bank;
        if (parse(*text, file, bank, errors)) banks[subject] = std::move(bank);
    }
    return banks;
}

// Logs every load problem as an error.
void LogProblems(const std::vector<std::string>& errors);

} // namespace LessonBank
