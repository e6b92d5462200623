#include "hopper/Data/SaveManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/serialization/AtomicFile.h"
#include "engine/serialization/JsonMembers.h"
#include "engine/serialization/JsonReader.h"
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

template <class E> bool WriteList(const std::shared_ptr<std::vector<E>>& list, Json& payload, std::string&) {
    payload = Json::array();
    if (list)
        for (const E e : *list)
            payload.push_back(e);
    return true;
}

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

void SaveManager::OnEnable() {
    _savePath = (fs::path(engine::Application::persistentDataPath()) / kFileName).string();
    byId_.clear();
    std::erase(_saveables, nullptr);
    for (Saveable<>* s : _saveables)
        byId_.emplace(s->SaveId(), s);
    byIdOrder_.resize(_saveables.size());
    for (std::size_t i = 0; i < byIdOrder_.size(); ++i)
        byIdOrder_[i] = i;
    std::stable_sort(byIdOrder_.begin(), byIdOrder_.end(), [this](std::size_t x, std::size_t y) {
        return _saveables[x]->SaveId() < _saveables[y]->SaveId();
    });
    // Two variables under one id would silently share (and fight over) one entry.
    const auto duplicates = Helpers::SaveManagerHelper::FindDuplicates(_saveables);
    if (!duplicates.empty()) Log::Error(Helpers::SaveManagerHelper::DuplicateMessage(duplicates), this);
}

Saveable<>* SaveManager::Find(const std::string& saveId) const {
    auto it = byId_.find(saveId);
    return it == byId_.end() ? nullptr : it->second;
}

void SaveManager::ApplyDefaults() {
    for (Saveable<>* s : _saveables)
        s->RestoreState(s->GetDefaultValue());
}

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

bool SaveManager::RestoreEntry(Saveable<>* s, const Json* entry, std::string_view rawText) {
    const auto keep = [&](const std::string& why) {
        Log::Error("Save id '" + s->SaveId() + "' (" + s->name() + ") was not restored: " + why +
                       "; its entry is kept in the file as it is",
                   this);
        kept_[s->SaveId()] = {rawText.empty() && entry ? engine::JsonFile::Dump(*entry)
                                                       : std::string(rawText),
                              s->writeCount()};
    };
    if (!entry) {
        keep("its value cannot be read as JSON");
        return false;
    }
    std::any state;
    std::string why;
    if (!types_.Read(*entry, state, why)) {
        keep(why);
        return false;
    }
    if (state.type() != s->GetDefaultValue().type()) {
        keep("the file holds " + types_.NameOf(state) + ", the variable is " +
             types_.NameOf(s->GetDefaultValue()));
        return false;
    }
    if (!s->RestoreState(state, &why)) {
        keep(why);
        return false;
    }
    // The entry itself is now the last read (kept in restoredSaves_).
    if (!lastWritten_.empty()) lastWritten_.erase(s->SaveId());
    return true;
}

const Json* SaveManager::LastWritten(const std::string& saveId) const {
    if (auto it = lastWritten_.find(saveId); it != lastWritten_.end()) return &it->second;
    if (auto it = restoredSaves_.find(saveId); it != restoredSaves_.end()) return &*it;
    return nullptr;
}

void SaveManager::RestoreFrom(Json& document) {
    if (auto version = document.find("Version"); version != document.end()) {
        if (!version->is_number_integer() || version->get<long long>() > SAVE_VERSION)
            Log::Warning("The save file " + _savePath + " has Version " + version->dump() +
                             "; reading it as version " + std::to_string(SAVE_VERSION),
                         this);
    }
    auto saves = document.find("Saves");
    if (saves == document.end()) {
        Log::Warning("The save file " + _savePath + " has no Saves; every variable keeps its current value",
                     this);
        return;
    }
    // Each variable's entry, found in one walk along both in id order (the
    // file's Saves are sorted by id); then restored in the variables' order.
    std::vector<const Json*> entryOf(_saveables.size(), nullptr);
    auto entry = saves->begin();
    for (std::size_t index : byIdOrder_) {
        const std::string& id = _saveables[index]->SaveId();
        while (entry != saves->end() && entry.key() < id)
            ++entry;
        if (entry != saves->end() && entry.key() == id) entryOf[index] = &*entry;
    }
    std::vector<std::string> refused;
    for (std::size_t i = 0; i < _saveables.size(); ++i) {
        if (!entryOf[i]) continue; // new since the last save: keeps its default
        if (!RestoreEntry(_saveables[i], entryOf[i], {})) refused.push_back(_saveables[i]->SaveId());
    }
    // Only what was restored counts as last written; the rest is kept as text.
    for (const std::string& id : refused)
        saves->erase(id);
    restoredSaves_ = std::move(*saves);
}

bool SaveManager::RestoreMemberwise(const std::string& text, std::string& error) {
    std::vector<engine::JsonMembers::Member> top, saves;
    if (!engine::JsonMembers::Split(text, top, error)) return false;
    const engine::JsonMembers::Member* savesMember = nullptr;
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
    std::unordered_map<std::string, std::string_view> byId;
    Json restored = Json::object();
    for (const auto& m : saves)
        byId.insert_or_assign(m.key, m.text);
    for (Saveable<>* s : _saveables) {
        auto it = byId.find(s->SaveId());
        if (it == byId.end()) continue;
        Json entry;
        std::string why;
        const bool parsed = engine::JsonFile::Parse(std::string(it->second), "entry", entry, why);
        if (RestoreEntry(s, parsed ? &entry : nullptr, it->second)) restored[s->SaveId()] = std::move(entry);
    }
    restoredSaves_ = std::move(restored);
    return true;
}

void SaveManager::RestoreAll() {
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
            Json document;
            if (!engine::JsonFile::ReadText(_savePath, text, error)) {
                MoveAside(error);
                ApplyDefaults();
            } else if (!engine::JsonFile::Parse(text, _savePath, document, error)) {
                // One bad value makes the parser refuse the whole file; the
                // members may still be sound, each judged on its own.
                if (!RestoreMemberwise(text, memberwiseError)) {
                    MoveAside(error);
                    ApplyDefaults();
                } else {
                    Log::Warning("The save file " + _savePath + " is not valid JSON as a whole (" + error +
                                     "); its entries were read one by one",
                                 this);
                }
            } else if (!document.is_object()) {
                MoveAside("it is not a JSON object");
                ApplyDefaults();
            } else if (auto saves = document.find("Saves"); saves != document.end() && !saves->is_object()) {
                MoveAside("its Saves is not an object");
                ApplyDefaults();
            } else {
                RestoreFrom(document);
            }
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Restoring the save file failed: ") + e.what(), this);
    }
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
        for (Saveable<>* s : _saveables)
            _saveData.Saves.insert_or_assign(s->SaveId(), s->CaptureState());
        _saveData.Version = SAVE_VERSION;

        // The text is written as the entries come, in id order; kept entries
        // exactly as they were read. Only what was written anew waits for the
        // file to be replaced before it becomes the last written.
        std::string text = "{\n \"Version\": " + std::to_string(_saveData.Version) + ",\n \"Saves\": {";
        text.reserve(64 * _saveData.Saves.size());
        std::vector<std::pair<const std::string*, Json>> written;
        written.reserve(_saveData.Saves.size());
        std::string why;
        bool first = true;
        const auto append = [&](const std::string& id, const std::string& entry) {
            text += first ? "\n  " : ",\n  ";
            text += engine::JsonFile::Dump(Json(id));
            text += ": ";
            text += entry;
            first = false;
        };
        for (const auto& [id, state] : _saveData.Saves) {
            const Saveable<>* variable = Find(id);
            if (auto k = kept_.find(id); k != kept_.end()) {
                if (variable && variable->writeCount() == k->second.writesAtRestore) {
                    append(id, k->second.text);
                    continue;
                }
                kept_.erase(k); // the game has set the variable since: its value wins
            }
            Json entry;
            if (types_.Write(state, entry, why)) {
                append(id, engine::JsonFile::Dump(entry));
                written.emplace_back(&id, std::move(entry));
                continue;
            }
            const Json* last = LastWritten(id);
            Log::Error("Save id '" + id + "' not saved: " + why +
                           (last ? "; the last saved value is kept" : ""),
                       this);
            if (last) append(id, engine::JsonFile::Dump(*last));
        }
        text += "\n }\n}\n";
        std::string error;
        bool replaced = false;
        if (!engine::AtomicFile::Write(_savePath, text, &error, &replaced)) {
            if (!replaced) return Fail("Saving failed, the previous save is kept: " + error);
            Fail("Saved " + _savePath + ", but it may not survive a power cut: " + error);
        } else {
            lastSaveError_.clear();
        }
        for (auto& [id, entry] : written)
            lastWritten_.insert_or_assign(*id, std::move(entry));
        return lastSaveError_.empty();
    } catch (const std::exception& e) {
        return Fail(std::string("Saving failed, the previous save is kept: ") + e.what());
    }
}

} // namespace Hopper::Data
