/*
 * Converts std::any values to JSON objects that carry a type name beside the value, and back.
 * Writing finds the entry by C++ type, reading by the stored name; both maps lead to the same
 * Entry, which holds the functions for each direction. byType_ owns the entries and byName_ points
 * into it, so Add must keep the two in step. EntryOf remembers its last hit, which Add clears.
 */
#include "engine/serialization/TypeRegistry.h"

#include "engine/serialization/JsonReader.h"

#include <cmath>

namespace engine {

namespace {

template <class T> bool ReadPlain(const Json& payload, T& out, std::string& why) {
    std::string expected;
    if (detail::JsonToValue(payload, out, expected)) return true;
    // An Int payload of 2.5 gives "the value must be an integer".
    why = "the value must be " + expected;
    return false;
}

template <class T> bool WriteFinite(const T& value, Json& payload, std::string& why) {
    // JSON has no form for NaN or infinity; the library would write null, which Read refuses as no
    // value.
    if (!std::isfinite(value)) {
        why = std::isnan(value) ? "the value is not a number (NaN)" : "the value is infinite";
        return false;
    }
    payload = value;
    return true;
}

} // namespace

TypeRegistry::TypeRegistry() {
    Register<bool>(
        "Bool",
        [](const bool& v, Json& p, std::string&) {
            p = v;
            return true;
        },
        ReadPlain<bool>);
    Register<int>(
        "Int",
        [](const int& v, Json& p, std::string&) {
            p = v;
            return true;
        },
        ReadPlain<int>);
    Register<float>("Float", WriteFinite<float>, ReadPlain<float>);
    Register<double>("Double", WriteFinite<double>, ReadPlain<double>);
    Register<std::string>(
        "String",
        [](const std::string& v, Json& p, std::string&) {
            p = v;
            return true;
        },
        ReadPlain<std::string>);
}

void TypeRegistry::Add(std::type_index type, Entry entry) {
    // Registering a type again must drop its old name first, while the old entry is still there to
    // tell it.
    if (auto old = byType_.find(type); old != byType_.end()) byName_.erase(old->second.name);
    // Copied now, because entry is moved from on the next line.
    const std::string name = entry.name;
    auto [it, added] = byType_.insert_or_assign(type, std::move(entry));
    // Map elements keep their address as others are added, so this pointer stays good.
    byName_.insert_or_assign(name, &it->second);
    lastType_ = nullptr;
    lastEntry_ = nullptr;
}

const TypeRegistry::Entry* TypeRegistry::EntryOf(const std::type_info& type) const {
    // Equal addresses mean the same type; if they differ, the type_index lookup below decides.
    // Misses are not remembered.
    if (lastType_ == &type) return lastEntry_;
    auto it = byType_.find(std::type_index(type));
    if (it == byType_.end()) return nullptr;
    lastType_ = &type;
    lastEntry_ = &it->second;
    return lastEntry_;
}

std::string TypeRegistry::NameOf(const std::any& value) const {
    if (!value.has_value()) return "<no value>";
    const Entry* entry = EntryOf(value.type());
    return entry ? entry->name : "<unregistered C++ type>";
}

bool TypeRegistry::Write(const std::any& value, Json& out, std::string& why) const {
    if (!value.has_value()) {
        why = "there is no value";
        return false;
    }
    const Entry* entry = EntryOf(value.type());
    if (!entry) {
        why = "its C++ type is not registered with the serializer";
        return false;
    }
    // The payload is built aside, so a refused value leaves out unchanged.
    Json payload;
    if (!entry->write(value, payload, why)) return false;
    out = Json::object();
    out[kTypeKey] = entry->name;
    out[kValueKey] = std::move(payload);
    return true;
}

bool TypeRegistry::Read(const Json& typed, std::any& out, std::string& why) const {
    if (!typed.is_object()) {
        why = "the entry is not an object with \"$type\" and \"value\"";
        return false;
    }
    auto type = typed.find(kTypeKey);
    if (type == typed.end() || !type->is_string()) {
        why = "the entry has no \"$type\" name";
        return false;
    }
    auto value = typed.find(kValueKey);
    if (value == typed.end() || value->is_null()) {
        why = "the entry has no value";
        return false;
    }
    auto name = byName_.find(type->get_ref<const std::string&>());
    if (name == byName_.end()) {
        why = "the type \"" + type->get<std::string>() + "\" is unknown";
        return false;
    }
    const Entry& entry = *name->second;
    if (!entry.read(*value, out, why)) {
        // Puts the type name in front of the reader's reason, as in "Int": the value must be an
        // integer.
        why = "\"" + entry.name + "\": " + why;
        return false;
    }
    return true;
}

} // namespace engine
