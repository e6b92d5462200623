#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/serialization/JsonFile.h"
#include "engine/serialization/TypeRegistry.h"
#include "hopper/Data/SaveData.h"
#include "hopper/Data/Saveable.h"

#include <any>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Hopper::Data {

// Persists every registered variable in gamedata.json in the data folder:
//
//     {"Version": 0,
//      "Saves": {"cash": {"$type": "Int", "value": 120},
//                "tools": {"$type": "IntList", "value": [0, 2]}}}
//
// Value types: "Bool", "Int", "Float", "SymbolicFloat" ({"_number",
// "_symbol", "_digits"}), "IntList", "BoolList" (see engine::TypeRegistry).
//
// The file is replaced atomically. A file that cannot be read is moved aside
// to gamedata.json.corrupt and reported; the variables then get their
// defaults. A file over kMaxFileBytes is refused and left as it is, and
// saving is off for the run. SaveAll is refused until a restore has finished,
// so defaults never overwrite a file that was not read. Entries are judged one
// by one: one bad entry (wrong type, stale index, a number no double holds)
// keeps that variable's current value, is reported, and is written back
// exactly as it was until the game sets that variable; the restore goes on and
// RestoreCompleted is always raised.
class SaveManager : public engine::Object {
public:
    static constexpr int SAVE_VERSION = 0;
    static constexpr const char* DATA_FORMAT = "json";
    static constexpr const char* kFileName = "gamedata.json";
    // Larger files are refused: no save of this game comes near it.
    static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

    SaveManager();
    explicit SaveManager(std::vector<Saveable<>*> saveables);

    // Fixes the save path in the data folder and checks the save ids (run at construction).
    void OnEnable();

    // The variables to persist, in restore and capture order.
    void SetSaveables(std::vector<Saveable<>*> saveables);
    const std::vector<Saveable<>*>& saveables() const { return _saveables; }
    // The registered variable with this save id (the first, if duplicated), or null.
    Saveable<>* Find(const std::string& saveId) const;

    void RestoreAll();
    // Captures every variable and writes the file; false when refused or failed (logged).
    bool SaveAll();

    engine::Event<> RestoreCompleted;

    bool restoreFinished() const { return restoreFinished_; }
    const std::string& savePath() const { return _savePath; }
    void SetSavePath(std::string path) { _savePath = std::move(path); }
    const SaveData& saveData() const { return _saveData; }
    // The serializer, with the variable types registered; content may add its own.
    engine::TypeRegistry& types() { return types_; }

    // Registers the variable value types (IntList, BoolList, SymbolicFloat) with a serializer.
    static void RegisterValueTypes(engine::TypeRegistry& registry);

    // Why the last SaveAll did not keep the progress on disk, empty after one that did.
    const std::string& lastSaveError() const { return lastSaveError_; }

private:
    void ApplyDefaults();
    // Reads the file's text in one pass straight into the variables; false,
    // with nothing changed, when the parser refuses the text.
    bool RestoreFromText(std::string& text);
    // The document member by member, when the parser refuses it whole.
    bool RestoreMemberwise(const std::string& text, std::string& error);
    // rawText is the entry's exact text when it was read member by member;
    // empty, the entry's own text is made only if it has to be kept. True when
    // the variable took the entry's value.
    bool RestoreEntry(std::size_t variable, const engine::Json* entry, std::string_view rawText);
    // Gives a variable a state read from the file; false with the reason when it does not fit.
    bool TakeState(std::size_t variable, const std::any& state, std::string& why);
    // Reports an entry that was not restored and keeps its text for the next saves.
    void Keep(Saveable<>* s, const std::string& why, std::string text);
    bool MoveAside(const std::string& reason);
    bool Fail(const std::string& message);

    std::vector<Saveable<>*> _saveables;
    SaveData _saveData;
    std::string _savePath;
    engine::TypeRegistry types_;
    // The distinct save ids in order, each one's slot being its place here;
    // each variable's slot (variables sharing an id share one) and each
    // slot's first variable. A restore files what it reads by slot, and a
    // file written in id order finds each slot without a lookup.
    std::vector<std::string> slotIds_;
    std::unordered_map<std::string, std::size_t> slotOf_;
    std::vector<std::size_t> slotOfVariable_;
    std::vector<Saveable<>*> firstOfSlot_;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
    std::size_t SlotOf(const std::string& saveId) const;
    // The JSON last read from or written to the file per save id, written
    // again when a value cannot be (a NaN float): what was written since the
    // restore (by slot; ids no variable has any more by name), else the
    // restored entry itself. A restore marks a slot's entry stale rather
    // than dropping it, so the next write reuses it. The restored entries are
    // kept as the text they were read from and made into a tree only when
    // one is needed (restoredSaves_, without the entries not restored).
    std::vector<engine::Json> lastWritten_;
    std::vector<char> lastWrittenFresh_;
    std::unordered_map<std::string, engine::Json> lastWrittenUnslotted_;
    engine::Json restoredSaves_ = engine::Json::object();
    std::string restoredText_;
    std::vector<std::string> notRestored_;
    const engine::Json* LastWritten(const std::string& saveId, std::size_t slot);
    // The restored entries as a tree, made from restoredText_ the first time.
    const engine::Json& RestoredSaves();
    // An entry that could not be restored: its exact text, written back while
    // the variable has not been set since (writeCount unchanged).
    struct KeptEntry {
        std::string text;
        std::uint64_t writesAtRestore = 0;
    };
    std::unordered_map<std::string, KeptEntry> kept_;
    bool restoreFinished_ = false;
    std::string saveBlockedReason_;
    std::string lastSaveError_;
};

} // namespace Hopper::Data
