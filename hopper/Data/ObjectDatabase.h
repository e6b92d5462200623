#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace Hopper::Data {

// A definition asset that knows its position in its database.
class IDatabaseEntry {
public:
    virtual ~IDatabaseEntry() = default;
    virtual int DatabaseIndex() const = 0;
    virtual void SetDatabaseIndex(int index) = 0;
};

// An ordered table of definition assets, addressed by index (what the save
// file stores). Empty positions (null) keep their place, so an entry's index
// is always its position.
template <class T> class ObjectDatabase : public engine::Object {
public:
    ObjectDatabase() = default;
    explicit ObjectDatabase(std::vector<T*> objects) : _objects(std::move(objects)) { OnEnable(); }

    // Numbers every present entry by its position.
    void OnEnable() {
        for (std::size_t i = 0; i < _objects.size(); ++i)
            if (_objects[i]) _objects[i]->SetDatabaseIndex(static_cast<int>(i));
    }

    void SetObjects(std::vector<T*> objects) {
        _objects = std::move(objects);
        OnEnable();
    }
    const std::vector<T*>& objects() const { return _objects; }

    // Whether the index names a present entry.
    bool Holds(int id) const { return id >= 0 && id < static_cast<int>(_objects.size()) && _objects[id]; }

    // Appends the entry of every id, in order, to result (not cleared).
    // Returns whether the id list is non-empty. An id that names no entry
    // is logged and skipped.
    bool GetObjects(const std::vector<int>& ids, std::vector<T*>& result) const {
        for (int id : ids) {
            if (!Holds(id)) {
                engine::Log::Error("Database " + name() + " has no entry at index " + std::to_string(id),
                                   this);
                continue;
            }
            result.push_back(_objects[id]);
        }
        return !ids.empty();
    }

protected:
    std::vector<T*> _objects;
};

} // namespace Hopper::Data
