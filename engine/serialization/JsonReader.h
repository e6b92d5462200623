#pragma once

#include "engine/serialization/JsonFile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Typed field access for asset loaders. Every failure is logged once, named
// by file and field ("days.json: field 'days[2].name' must be a string"),
// and remembered, so a loader can read everything, then check ok() once.
//
//     JsonReader reader("tuning.json");
//     int pay = reader.Require<int>(root, "pay");
//     float speed = reader.Optional<float>(root, "speed", 1.0f);
//     if (!reader.ok()) return false;
//
// Supported types: bool, int, std::int64_t, float, double, std::string,
// Json (any value), and std::vector of those. Numbers must be finite and
// integers must fit their type; a wrong value yields T{} (or the fallback).
class JsonReader {
public:
    explicit JsonReader(std::string fileName) : file_(std::move(fileName)) {}

    // Reads and parses the file; failures are reported through the reader.
    static std::optional<Json> Load(const std::string& path, JsonReader& reader);

    template <class T> T Require(const Json& obj, std::string_view field, std::string_view context = {});
    template <class T>
    T Optional(const Json& obj, std::string_view field, T fallback, std::string_view context = {});
    // The object's member must exist and be an object (or array); a null Json otherwise.
    const Json& RequireObject(const Json& obj, std::string_view field, std::string_view context = {});
    const Json& RequireArray(const Json& obj, std::string_view field, std::string_view context = {});

    // An optional count (pupils, questions): a whole number of at least 1. A
    // smaller one is reported ("must be at least 1") and gives the fallback.
    int Count(const Json& obj, std::string_view field, int fallback, std::string_view context = {});

    // Reports a problem the loader found itself (a value out of range, an unknown id).
    void Fail(std::string_view field, std::string_view problem, std::string_view context = {});

    bool ok() const { return errors_.empty(); }
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }

    // "context.field", or "field" without context; used in the messages.
    static std::string FieldPath(std::string_view context, std::string_view field);

private:
    template <class T> bool Convert(const Json& v, T& out, std::string& expected);
    void Report(std::string message);

    std::string file_;
    std::vector<std::string> errors_;
};

namespace detail {
bool JsonToValue(const Json& v, bool& out, std::string& expected);
bool JsonToValue(const Json& v, int& out, std::string& expected);
bool JsonToValue(const Json& v, std::int64_t& out, std::string& expected);
bool JsonToValue(const Json& v, float& out, std::string& expected);
bool JsonToValue(const Json& v, double& out, std::string& expected);
bool JsonToValue(const Json& v, std::string& out, std::string& expected);
bool JsonToValue(const Json& v, Json& out, std::string& expected);
template <class T> bool JsonToValue(const Json& v, std::vector<T>& out, std::string& expected) {
    std::string inner;
    if (!v.is_array()) {
        T probe{};
        JsonToValue(Json(), probe, inner);
        expected = "a list of " + inner.substr(inner.find(' ') + 1) + "s";
        return false;
    }
    out.clear();
    out.reserve(v.size());
    for (const Json& e : v) {
        T item{};
        if (!JsonToValue(e, item, inner)) {
            expected = "a list of " + inner.substr(inner.find(' ') + 1) + "s";
            return false;
        }
        out.push_back(std::move(item));
    }
    return true;
}
} // namespace detail

template <class T> bool JsonReader::Convert(const Json& v, T& out, std::string& expected) {
    return detail::JsonToValue(v, out, expected);
}

template <class T> T JsonReader::Require(const Json& obj, std::string_view field, std::string_view context) {
    T out{};
    if (!obj.is_object()) {
        Fail(field, "is missing (its parent is not an object)", context);
        return out;
    }
    auto it = obj.find(field);
    if (it == obj.end()) {
        Fail(field, "is missing", context);
        return out;
    }
    std::string expected;
    if (!Convert(*it, out, expected)) {
        Fail(field, "must be " + expected, context);
        return T{};
    }
    return out;
}

template <class T>
T JsonReader::Optional(const Json& obj, std::string_view field, T fallback, std::string_view context) {
    if (!obj.is_object()) return fallback;
    auto it = obj.find(field);
    if (it == obj.end()) return fallback;
    T out{};
    std::string expected;
    if (!Convert(*it, out, expected)) {
        Fail(field, "must be " + expected, context);
        return fallback;
    }
    return out;
}

} // namespace engine
