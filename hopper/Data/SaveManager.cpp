/*
 * Carries the values of the registered variables to and from one JSON file. OnEnable gives each
 * distinct save id a slot, and restoring and saving share the tables it builds. RestoreAll has to
 * run before SaveAll: it reads the file in one pass, falls back to reading it entry by entry, and
 * then to defaults. Entries it could not restore and the last good value per id are remembered, so
 * that SaveAll can put them back where it has nothing better to write.
 */
#include "hopper/Data/SaveManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonMembers.h"
#include "engine/serialization/JsonReader.h"
#include "hopper/Data/SaveFileReader.h"
#include "hopper/Data/SaveManagerHelper.h"
#include "hopper/Data/SymbolicFloat.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace Hopper::Data {

namespace fs = std::filesystem;
using engine::Json;
using engine::Log;

namespace {

// A null list is written as an empty array, so it comes back from ReadList as an empty list, not
// as null. Copying each element into an E turns the proxy of a vector<bool> into a plain bool.
template <class E> bool WriteList(const std::shared_ptr<std::vector<E>>& list, Json& payload, std::string&) {
    payload = Json::array();
    if (list)
        for (const E e : *list)
            payload.push_back(e);
    return true;
}

// Fills a local vector first, so a refused payload leaves list untouched. Success installs a new
// vector, so other holders of the old pointer do not see their list change.
template <class E>
bool ReadList(const Json& payload, std::shared_ptr<std::vector<E>>& list, std::string& why) {
    std::vector<E> values;
    std::string expected;
    if (!engine::detail::JsonToValue(payload, values, expected)) {
        why = "the value must be " + expected;
        return false;
    }
    list = std::make_shared<std::vector<E>>(std::move(values));
    return true;
}

} // namespace

void SaveManager::RegisterValueTypes(engine::TypeRegistry& registry) {
    registry.Register<IntList>("IntList", WriteList<int>, ReadList<int>);
    registry.Register<BoolList>("BoolList", WriteList<bool>, ReadList<bool>);
    registry.Register<SymbolicFloat>(
        "SymbolicFloat",
        [](const SymbolicFloat& v, Json& payload, std::string& why) {
            // JSON has no NaN or infinity. Refusing the value here makes SaveAll fall back to the
            // last value in the file.
            if (!std::isfinite(v.Number())) {
                why = "its number is not finite";
                return false;
            }
            payload = {{"_number", v.Number()}, {"_symbol", v.Symbol()}, {"_digits", v.Digits()}};
            return true;
        },
        [](const Json& payload, SymbolicFloat& v, std::string& why) {
            float number = 0;
            int symbol = 0, digits = 0;
            std::string expected;
            // expected stays empty when the member is missing or the payload is not an object, and
            // the message then says "must be present". The first field that fails ends the check,
            // so its reason is the one reported.
            const auto field = [&](const char* name, auto& out) {
                auto it = payload.is_object() ? payload.find(name) : payload.end();
                if (it != payload.end() && engine::detail::JsonToValue(*it, out, expected)) return true;
                why = std::string("the record's ") + name + " must be " +
                      (expected.empty() ? "present" : expected);
                return false;
            };
            if (!field("_number", number) || !field("_symbol", symbol) || !field("_digits", digits))
                return false;
            v = SymbolicFloat(symbol, number, digits);
            return true;
        });
}

SaveManager::SaveManager() {
    RegisterValueTypes(types_);
    OnEnable();
}

SaveManager::SaveManager(std::vector<Saveable<>*> saveables) : _saveables(std::move(saveables)) {
    RegisterValueTypes(types_);
    OnEnable();
}

void SaveManager::SetSaveables(std::vector<Saveable<>*> saveables) {
    _saveables = std::move(saveables);
    OnEnable();
}

// Has to run again whenever the variables change. Slot numbers mean something only against the
// slotIds_ they were made from, so the last written values are parked by id before the tables are
// rebuilt and are moved to their new slots afterwards.
void SaveManager::OnEnable() {
    _savePath = (fs::path(engine::Application::persistentDataPath()) / kFileName).string();
    // The loops here and in the restore and save paths dereference each variable without a check,
    // and slotOfVariable_ runs parallel to this vector, so nulls must go before the tables are
    // built.
    std::erase(_saveables, nullptr);
    // What was last written moves to the new slots by id.
    for (std::size_t slot = 0; slot < slotIds_.size(); ++slot)
        if (lastWrittenFresh_[slot])
            lastWrittenUnslotted_.insert_or_assign(slotIds_[slot], std::move(lastWritten_[slot]));
    slotIds_.clear();
    for (Saveable<>* s : _saveables)
        slotIds_.push_back(s->SaveId());
    // This is also the order in which SaveAll writes the entries, since its std::map compares the
    // same strings. That is what lets the reader guess the next slot.
    std::sort(slotIds_.begin(), slotIds_.end());
    slotIds_.erase(std::unique(slotIds_.begin(), slotIds_.end()), slotIds_.end());
    slotOf_.clear();
    for (std::size_t slot = 0; slot < slotIds_.size(); ++slot)
        slotOf_.emplace(slotIds_[slot], slot);
    // Variables with the ids tools, cash, tools give slotIds_ {cash, tools}, slotOfVariable_ {1,
    // 0, 1}, and the first tools variable in firstOfSlot_[1].
    slotOfVariable_.clear();
    firstOfSlot_.assign(slotIds_.size(), nullptr);
    for (Saveable<>* s : _saveables) {
        const std::size_t slot = slotOf_.at(s->SaveId());
        slotOfVariable_.push_back(slot);
        if (!firstOfSlot_[slot]) firstOfSlot_[slot] = s;
    }
    lastWritten_.assign(slotIds_.size(), Json());
    lastWrittenFresh_.assign(slotIds_.size(), 0);
    // Values whose id has no variable now stay parked. SaveAll may still need them, because
    // _saveData keeps the last captured state of a removed variable and goes on writing it.
    for (auto it = lastWrittenUnslotted_.begin(); it != lastWrittenUnslotted_.end();) {
        if (const std::size_t slot = SlotOf(it->first); slot != kNoSlot) {
            lastWritten_[slot] = std::move(it->second);
            lastWrittenFresh_[slot] = 1;
            it = lastWrittenUnslotted_.erase(it);
        } else {
            ++it;
        }
    }
    // Two variables under one id would silently share (and fight over) one entry.
    const auto duplicates = Helpers::SaveManagerHelper::FindDuplicates(_saveables);
    if (!duplicates.empty()) Log::Error(Helpers::SaveManagerHelper::DuplicateMessage(duplicates), this);
}

std::size_t SaveManager::SlotOf(const std::string& saveId) const {
    auto it = slotOf_.find(saveId);
    return it == slotOf_.end() ? kNoSlot : it->second;
}

Saveable<>* SaveManager::Find(const std::string& saveId) const {
    const std::size_t slot = SlotOf(saveId);
    return slot == kNoSlot ? nullptr : firstOfSlot_[slot];
}

void SaveManager::ApplyDefaults() {
    for (Saveable<>* s : _saveables)
        s->RestoreState(s->GetDefaultValue());
}

// With .corrupt and .corrupt.1 already taken, the file becomes .corrupt.2. If the rename fails,
// saveBlockedReason_ is set and SaveAll refuses from then on. The callers apply defaults in either
// case.
bool SaveManager::MoveAside(const std::string& reason) {
    std::string target = _savePath + ".corrupt";
    std::error_code ec;
    // Never replace an earlier unreadable file: it may be the one worth rescuing.
    for (int n = 1; fs::exists(target, ec) && n < 1000; ++n)
        target = _savePath + ".corrupt." + std::to_string(n);
    fs::rename(_savePath, target, ec);
    if (ec) {
        saveBlockedReason_ = "the unreadable save file could not be moved aside (" + ec.message() + ")";
        Log::Error("The save file " + _savePath + " cannot be read (" + reason +
                       ") and could not be moved aside (" + ec.message() +
                       "); saving is off for this run so it is not overwritten",
                   this);
        return false;
    }
    Log::Error("The save file " + _savePath + " cannot be read (" + reason + "); it was moved to " + target +
                   " and the game starts from defaults",
               this);
    return true;
}

void SaveManager::Keep(Saveable<>* s, const std::string& why, std::string text) {
    Log::Error("Save id '" + s->SaveId() + "' (" + s->name() + ") was not restored: " + why +
                   "; its entry is kept in the file as it is",
               this);
    // SaveAll compares this write count with the current one to tell whether the game has set the
    // variable in the meantime.
    kept_[s->SaveId()] = {std::move(text), s->writeCount()};
}

// The default value stands in for the variable's type: a state must hold exactly the same C++
// type, with no conversion from an int to a float, for instance. RestoreState may still refuse a
// state of the right type and give its own reason.
bool SaveManager::TakeState(std::size_t variable, const std::any& state, std::string& why) {
    Saveable<>* s = _saveables[variable];
    if (state.type() != s->GetDefaultValue().type()) {
        why = "the file holds " + types_.NameOf(state) + ", the variable is " +
              types_.NameOf(s->GetDefaultValue());
        return false;
    }
    if (!s->RestoreState(state, &why)) return false;
    // The entry itself is now the last read.
    lastWrittenFresh_[slotOfVariable_[variable]] = 0;
    return true;
}

// A null entry means that its text did not parse. Otherwise why comes from the first step that
// fails, the registry's read or TakeState, and Keep stores the entry under that reason.
bool SaveManager::RestoreEntry(std::size_t variable, const Json* entry, std::string_view rawText) {
    std::any state;
    std::string why;
    if (!entry)
        why = "its value cannot be read as JSON";
    else if (types_.Read(*entry, state, why) && TakeState(variable, state, why))
        return true;
    Keep(_saveables[variable], why,
         rawText.empty() && entry ? engine::JsonFile::Dump(*entry) : std::string(rawText));
    return false;
}

// Looks from newest to oldest: written since the restore, written for an id without a slot, then
// restored. Null means that the file has held no usable value for the id. The pointer leads into
// the members, so it is good only until they next change.
const Json* SaveManager::LastWritten(const std::string& saveId, std::size_t slot) {
    if (slot != kNoSlot && lastWrittenFresh_[slot]) return &lastWritten_[slot];
    if (auto it = lastWrittenUnslotted_.find(saveId); it != lastWrittenUnslotted_.end()) return &it->second;
    const Json& restored = RestoredSaves();
    if (auto it = restored.find(saveId); it != restored.end()) return &*it;
    return nullptr;
}

// An empty restoredText_ means that the tree is already made, or that there was nothing to make it
// from. Refused entries are erased, since LastWritten must not offer one as a good value.
const Json& SaveManager::RestoredSaves() {
    if (restoredText_.empty()) return restoredSaves_;
    // The text was read in one pass before, so it parses, and its Saves is an object.
    Json document = Json::parse(restoredText_);
    restoredSaves_ = std::move(document["Saves"]);
    for (const std::string& id : notRestored_)
        restoredSaves_.erase(id);
    restoredText_.clear();
    notRestored_.clear();
    return restoredSaves_;
}

namespace {

// Each wanted entry of the file read into a state as it comes; nothing is
// given to the variables until the whole text has parsed.
struct StagedEntry {
    // present says that the file has the entry, read that the registry could turn it into state.
    // If it could not, why holds the reason.
    bool present = false;
    bool read = false;
    std::any state;
    std::string why;
};

class Stager final : public SaveFileReader::Listener {
public:
    Stager(const engine::TypeRegistry& types, std::size_t slots) : types_(types), staged(slots) {}
    void SavesStart() override {
        // A second Saves voids the first, so what was staged is cleared, going through just the
        // slots that were filled.
        for (std::size_t slot : filled_)
            staged[slot] = {};
        filled_.clear();
    }
    void Entry(std::size_t slot, const Json& entry) override {
        StagedEntry& e = staged[slot];
        // A repeated entry replaces the earlier one but is listed once. Its state and reason are
        // reset first, so nothing of the earlier one shows through if this one fails.
        if (!e.present) filled_.push_back(slot);
        e.present = true;
        e.state.reset();
        e.why.clear();
        e.read = types_.Read(entry, e.state, e.why);
    }

    const engine::TypeRegistry& types_;
    std::vector<StagedEntry> staged;

private:
    std::vector<std::size_t> filled_;
};

} // namespace

// False means that the parser refused the text, which is then left intact for RestoreMemberwise.
// True covers the cases where the file was moved aside and defaults were applied, so the caller
// must not try again. After a full restore the text has been moved out of the caller's string.
bool SaveManager::RestoreFromText(std::string& text) {
    Stager stager(types_, slotIds_.size());
    SaveFileReader reader(slotIds_, slotOf_, stager);
    if (!reader.Read(text)) return false;
    if (!reader.isObject()) {
        MoveAside("it is not a JSON object");
        ApplyDefaults();
        return true;
    }
    if (reader.hasSaves() && !reader.savesIsObject()) {
        MoveAside("its Saves is not an object");
        ApplyDefaults();
        return true;
    }
    if (const Json* version = reader.version()) {
        // The integer test comes first because get throws on a string or an object. With
        // SAVE_VERSION 0, a Version of 1 or of 0.0 is warned about and the restore goes on.
        if (!version->is_number_integer() || version->get<long long>() > SAVE_VERSION)
            Log::Warning("The save file " + _savePath + " has Version " + version->dump() +
                             "; reading it as version " + std::to_string(SAVE_VERSION),
                         this);
    }
    if (!reader.hasSaves()) {
        Log::Warning("The save file " + _savePath + " has no Saves; every variable keeps its current value",
                     this);
        return true;
    }
    // The variables take their entries in their own order. An entry that is
    // not restored is kept as its text, made from the whole tree, parsed then
    // (only when one fails).
    Json document;
    std::vector<std::string> refused;
    for (std::size_t i = 0; i < _saveables.size(); ++i) {
        // Variables that share an id share the staged entry, so each of them is offered the same
        // state.
        const StagedEntry& entry = stager.staged[slotOfVariable_[i]];
        if (!entry.present) continue; // new since the last save: keeps its default
        Saveable<>* s = _saveables[i];
        std::string why = entry.why;
        if (entry.read && TakeState(i, entry.state, why)) continue;
        // A document that got this far is an object, so null means that it has not been parsed
        // yet. Later failures reuse the tree.
        if (document.is_null()) document = Json::parse(text);
        Keep(s, why, engine::JsonFile::Dump(document["Saves"][s->SaveId()]));
        refused.push_back(s->SaveId());
    }
    // Only what was restored counts as last read.
    notRestored_ = std::move(refused);
    restoredText_ = std::move(text);
    return true;
}

// A Float entry with the value 1e999 makes the parser refuse the whole file, yet a cash entry
// beside it can be restored here. False is returned before any variable is touched, so the caller
// can still move the file aside and apply defaults.
bool SaveManager::RestoreMemberwise(const std::string& text, std::string& error) {
    std::vector<engine::JsonMembers::Member> top, saves;
    if (!engine::JsonMembers::Split(text, top, error)) return false;
    const engine::JsonMembers::Member* savesMember = nullptr;
    // The loop runs to the end so that the last of several Saves wins, as it does in the parser.
    // insert_or_assign below does the same for repeated entries.
    for (const auto& m : top)
        if (m.key == "Saves") savesMember = &m;
    if (!savesMember) {
        error = "it has no readable Saves";
        return false;
    }
    if (!engine::JsonMembers::Split(savesMember->text, saves, error)) {
        error = "its Saves: " + error;
        return false;
    }
    // These are views, so text and saves must outlive the map.
    std::unordered_map<std::string, std::string_view> byId;
    Json restored = Json::object();
    for (const auto& m : saves)
        byId.insert_or_assign(m.key, m.text);
    for (std::size_t i = 0; i < _saveables.size(); ++i) {
        const std::string& id = _saveables[i]->SaveId();
        auto it = byId.find(id);
        if (it == byId.end()) continue;
        Json entry;
        std::string why;
        const bool parsed = engine::JsonFile::Parse(std::string(it->second), "entry", entry, why);
        if (RestoreEntry(i, parsed ? &entry : nullptr, it->second)) restored[id] = std::move(entry);
    }
    // The tree is complete already. Clearing the text keeps RestoredSaves from replacing it with
    // one made from an earlier restore.
    restoredSaves_ = std::move(restored);
    restoredText_.clear();
    notRestored_.clear();
    return true;
}

void SaveManager::RestoreAll() {
    // Entries kept by an earlier restore belong to what the file held then, and must not be
    // written over what is read now.
    kept_.clear();
    try {
        std::error_code ec;
        const bool exists = fs::exists(_savePath, ec);
        const std::uintmax_t size = exists ? fs::file_size(_savePath, ec) : 0;
        if (!exists) {
            ApplyDefaults();
        } else if (!ec && size > kMaxFileBytes) {
            saveBlockedReason_ = "the save file " + _savePath + " is " + std::to_string(size) +
                                 " bytes, over the " + std::to_string(kMaxFileBytes) +
                                 " a save can be; it is left as it is";
            Log::Error("The save file " + _savePath + " was not read: it is " + std::to_string(size) +
                           " bytes, more than the " + std::to_string(kMaxFileBytes) +
                           " allowed; it is left untouched and saving is off for this run",
                       this);
            ApplyDefaults();
        } else {
            std::string text, error, memberwiseError;
            if (!engine::JsonFile::ReadText(_savePath, text, error)) {
                MoveAside(error);
                ApplyDefaults();
            } else if (!RestoreFromText(text)) {
                // The parser refused it: parsed again for the message. One bad
                // value makes the parser refuse the whole file; the members
                // may still be sound, each judged on its own.
                Json unused;
                // Called for its error text alone, which both branches below report.
                engine::JsonFile::Parse(text, _savePath, unused, error);
                if (!RestoreMemberwise(text, memberwiseError)) {
                    MoveAside(error);
                    ApplyDefaults();
                } else {
                    Log::Warning("The save file " + _savePath + " is not valid JSON as a whole (" + error +
                                     "); its entries were read one by one",
                                 this);
                }
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Restoring the save file failed: ") + e.what(), this);
    }
    // This follows the catch, so it also happens after a restore that threw. The flag is set
    // before the event so that a listener may call SaveAll.
    restoreFinished_ = true;
    RestoreCompleted.Invoke();
}

bool SaveManager::Fail(const std::string& message) {
    lastSaveError_ = message;
    Log::Error(message, this);
    return false;
}

bool SaveManager::SaveAll() {
    if (!restoreFinished_)
        return Fail("SaveAll refused: nothing has been restored yet, so saving now would overwrite " +
                    _savePath + " with defaults");
    if (!saveBlockedReason_.empty()) return Fail("SaveAll refused: " + saveBlockedReason_);
    try {
        // The map is not cleared between saves, so ids whose variable was removed keep the state
        // captured last.
        for (Saveable<>* s : _saveables)
            _saveData.Saves.insert_or_assign(s->SaveId(), s->CaptureState());
        _saveData.Version = SAVE_VERSION;

        // The text is written as the entries come, in id order; kept entries
        // exactly as they were read. Only what was written anew waits for the
        // file to be replaced before it becomes the last written.
        std::string text = "{\n \"Version\": " + std::to_string(_saveData.Version) + ",\n \"Saves\": {";
        // Just a starting size: 1,000 entries reserve 64,000 bytes, and longer ones make the
        // string grow as usual.
        text.reserve(64 * _saveData.Saves.size());
        struct Written {
            // Points at the key in _saveData.Saves, which stays in place because the map is not
            // changed again during this save.
            const std::string* id;
            std::size_t slot;
            Json entry;
        };
        std::vector<Written> written;
        written.reserve(_saveData.Saves.size());
        std::string why;
        bool first = true;
        const auto append = [&](const std::string& id, const std::string& entry) {
            text += first ? "\n  " : ",\n  ";
            // Dumping the id as a JSON string escapes quotes, backslashes and control characters
            // in it.
            text += engine::JsonFile::Dump(Json(id));
            text += ": ";
            text += entry;
            first = false;
        };
        for (const auto& [id, state] : _saveData.Saves) {
            const std::size_t slot = SlotOf(id);
            const Saveable<>* variable = slot == kNoSlot ? nullptr : firstOfSlot_[slot];
            if (auto k = kept_.find(id); k != kept_.end()) {
                // With a count of 3 at the restore and 3 now, the kept text goes back unchanged.
                // With 4 now, the entry is forgotten and the captured state is written.
                if (variable && variable->writeCount() == k->second.writesAtRestore) {
                    append(id, k->second.text);
                    continue;
                }
                kept_.erase(k); // the game has set the variable since: its value wins
            }
            Json entry;
            if (types_.Write(state, entry, why)) {
                append(id, engine::JsonFile::Dump(entry));
                written.push_back({&id, slot, std::move(entry)});
                continue;
            }
            // A value that cannot be written does not stop the save. Its last good value goes in
            // instead; if there is none, the entry is left out and the next restore passes the
            // variable over.
            const Json* last = LastWritten(id, slot);
            Log::Error("Save id '" + id + "' not saved: " + why +
                           (last ? "; the last saved value is kept" : ""),
                       this);
            if (last) append(id, engine::JsonFile::Dump(*last));
        }
        text += "\n }\n}\n";
        std::string error;
        bool replaced = false;
        if (!engine::AtomicFile::Write(_savePath, text, &error, &replaced)) {
            // replaced separates two failures: if false, the old file is still there and the last
            // written values must stay as they are; if true, the new file is in place, so the code
            // goes on to record them although the save is reported as failed.
            if (!replaced) return Fail("Saving failed, the previous save is kept: " + error);
            Fail("Saved " + _savePath + ", but it may not survive a power cut: " + error);
        } else {
            lastSaveError_.clear();
        }
        // Moved only now, so that after a save that did not replace the file these values still
        // match what is on disk.
        for (Written& w : written) {
            if (w.slot == kNoSlot) {
                lastWrittenUnslotted_.insert_or_assign(*w.id, std::move(w.entry));
            } else {
                lastWritten_[w.slot] = std::move(w.entry);
                lastWrittenFresh_[w.slot] = 1;
            }
        }
        // Still false when Fail recorded the doubt about a power cut above.
        return lastSaveError_.empty();
    } catch (const std::exception& e) {
        return Fail(std::string("Saving failed, the previous save is kept: ") + e.what());
    }
}

} // namespace Hopper::Data
