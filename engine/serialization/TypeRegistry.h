#pragma once

#include "engine/serialization/JsonFile.h"

#include <any>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace engine {

// The typed object serializer: turns type-erased values (std::any) into JSON
// that records their run-time type, and back into a value of that same type.
//
// A value is written as {"$type": "<name>", "value": <payload>}, where the
// name is the one the type was registered under. Built in: "Bool" (bool),
// "Int" (32-bit int), "Float" (32-bit float), "Double", "String". Floats
// must be finite: NaN and infinity are refused on write, never written.
class TypeRegistry {
public:
    using Writer = std::function<bool(const std::any& value, Json& payload, std::string& why)>;
    using Reader = std::function<bool(const Json& payload, std::any& value, std::string& why)>;

    // With the built-in types registered.
    TypeRegistry();
    // The name table points into the type table: a copy would point into the original.
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // Registers (or replaces) the type T under `name`.
    template <class T>
    void Register(const std::string& name, std::function<bool(const T&, Json&, std::string&)> write,
                  std::function<bool(const Json&, T&, std::string&)> read) {
        Entry entry;
        entry.name = name;
        entry.write = [w = std::move(write)](const std::any& value, Json& payload, std::string& why) {
            return w(*std::any_cast<T>(&value), payload, why);
        };
        entry.read = [r = std::move(read)](const Json& payload, std::any& value, std::string& why) {
            T out{};
            if (!r(payload, out, why)) return false;
            value = std::move(out);
            return true;
        };
        Add(std::type_index(typeid(T)), std::move(entry));
    }

    bool Knows(const std::type_info& type) const { return byType_.count(std::type_index(type)) != 0; }
    // The registered name of the value's type, or "<unregistered C++ type>".
    std::string NameOf(const std::any& value) const;

    // False with the reason when the type is not registered or the value is refused.
    bool Write(const std::any& value, Json& out, std::string& why) const;
    // False with the reason when the record is malformed, the type unknown or the payload wrong.
    bool Read(const Json& typed, std::any& out, std::string& why) const;

    static constexpr const char* kTypeKey = "$type";
    static constexpr const char* kValueKey = "value";

private:
    struct Entry {
        std::string name;
        Writer write;
        Reader read;
    };
    void Add(std::type_index type, Entry entry);
    // The entry of a C++ type; the last one found is remembered, since a save
    // writes long runs of one type and hashing a type hashes its whole name.
    const Entry* EntryOf(const std::type_info& type) const;

    std::unordered_map<std::type_index, Entry> byType_; // nodes: entry addresses stay put
    std::map<std::string, const Entry*, std::less<>> byName_;
    mutable const std::type_info* lastType_ = nullptr;
    mutable const Entry* lastEntry_ = nullptr;
};

} // namespace engine
