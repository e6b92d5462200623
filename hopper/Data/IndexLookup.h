#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hopper/Data/ObjectDatabase.h"
#include "hopper/Data/UniqueIntListVariable.h"

#include <string>
#include <vector>

namespace Hopper::Data {

// The definitions whose database indices are in a saved list, kept in step
// with the list. While enabled it also guards the list's restore: a saved
// index the database does not hold (a stale or hand-edited file) makes the
// restore keep the list's current value.
template <class T> class IndexLookup : public engine::Object {
public:
    IndexLookup() = default;
    IndexLookup(ObjectDatabase<T>* database, UniqueIntListVariable* savedIndex)
        : _objectDatabase(database), _savedIndex(savedIndex) {
        OnEnable();
    }
    ~IndexLookup() override { OnDisable(); }

    void OnEnable() {
        OnDisable();
        if (!_savedIndex) return;
        subscription_ = engine::Subscription(_savedIndex->ValueSet, [this](const IntList&) { Rebuild(); });
        _savedIndex->SetRestoreCheck([this](const IntList& list, std::string& why) {
            if (!_objectDatabase || !list) return true;
            for (int id : *list) {
                if (!_objectDatabase->Holds(id)) {
                    why =
                        "index " + std::to_string(id) + " is not in the database " + _objectDatabase->name();
                    return false;
                }
            }
            return true;
        });
        enabled_ = true;
        Rebuild();
    }

    void OnDisable() {
        if (!enabled_) return;
        subscription_.Reset();
        if (_savedIndex) _savedIndex->SetRestoreCheck(nullptr);
        _availableObjects.clear();
        enabled_ = false;
    }

    const std::vector<T*>& AvailableObjects() const { return _availableObjects; }

private:
    void Rebuild() {
        _availableObjects.clear();
        if (_objectDatabase && _savedIndex && _savedIndex->RuntimeValue())
            _objectDatabase->GetObjects(*_savedIndex->RuntimeValue(), _availableObjects);
    }

    ObjectDatabase<T>* _objectDatabase = nullptr;
    UniqueIntListVariable* _savedIndex = nullptr;
    std::vector<T*> _availableObjects;
    engine::Subscription subscription_;
    bool enabled_ = false;
};

} // namespace Hopper::Data
