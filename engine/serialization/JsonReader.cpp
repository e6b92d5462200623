/*
 * Looks up fields of a parsed document, converts them to C++ types and gathers the problems found.
 * The templates in the header find a member and pick a JsonToValue overload by the wanted type; a
 * refusal comes back with a phrase such as "an integer", which goes into the message. Problems
 * pass through Report, which logs and stores them, so ok() is false after the first one.
 */
#include "engine/serialization/JsonReader.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

namespace engine {

std::optional<Json> JsonReader::Load(const std::string& path, JsonReader& reader) {
    Json out;
    std::string error;
    if (!JsonFile::Read(path, out, error)) {
        reader.Report(error);
        return std::nullopt;
    }
    return out;
}

std::string JsonReader::FieldPath(std::string_view context, std::string_view field) {
    if (context.empty()) return std::string(field);
    std::string path(context);
    // "days" with "[2]" gives "days[2]", and that with "name" gives "days[2].name".
    if (!field.empty() && field.front() != '[') path += '.';
    path += field;
    return path;
}

int JsonReader::Count(const Json& obj, std::string_view field, int fallback, std::string_view context) {
    // Optional returns the fallback for a missing field, so a fallback below 1 is reported here as
    // well.
    const int n = Optional<int>(obj, field, fallback, context);
    if (n >= 1) return n;
    Fail(field, "must be at least 1", context);
    return fallback;
}

void JsonReader::Fail(std::string_view field, std::string_view problem, std::string_view context) {
    Report(file_ + ": field '" + FieldPath(context, field) + "' " + std::string(problem));
}

void JsonReader::Report(std::string message) {
    Log::Error(message);
    errors_.push_back(std::move(message));
}

const Json& JsonReader::RequireObject(const Json& obj, std::string_view field, std::string_view context) {
    // Static because it is returned by reference. Reading further fields from this null with
    // Require reports each as missing, while Optional quietly gives its fallback.
    static const Json none;
    // For a non-object, end() only fills the iterator; the next test checks the kind first and so
    // does not compare it.
    auto it = obj.is_object() ? obj.find(field) : obj.end();
    if (!obj.is_object() || it == obj.end()) {
        Fail(field, "is missing", context);
        return none;
    }
    if (!it->is_object()) {
        Fail(field, "must be an object", context);
        return none;
    }
    return *it;
}

const Json& JsonReader::RequireArray(const Json& obj, std::string_view field, std::string_view context) {
    static const Json none;
    auto it = obj.is_object() ? obj.find(field) : obj.end();
    if (!obj.is_object() || it == obj.end()) {
        Fail(field, "is missing", context);
        return none;
    }
    if (!it->is_array()) {
        Fail(field, "must be an array", context);
        return none;
    }
    return *it;
}

namespace detail {

bool JsonToValue(const Json& v, bool& out, std::string& expected) {
    // Set before the test, because the vector overload in the header builds its own wording from
    // it: "a boolean" becomes "a list of booleans".
    expected = "a boolean";
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool JsonToValue(const Json& v, std::int64_t& out, std::string& expected) {
    expected = "an integer";
    if (v.is_number_integer() && !v.is_number_unsigned()) {
        out = v.get<std::int64_t>();
        return true;
    }
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // The library parses non-negative integers as unsigned, so they need this range check:
        // 9223372036854775808 is one above the limit and is refused.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    return false;
}

bool JsonToValue(const Json& v, int& out, std::string& expected) {
    std::int64_t wide = 0;
    const bool ok = JsonToValue(v, wide, expected);
    expected = "an integer";
    // 3000000000 fits 64 bits but exceeds the 2147483647 of a 32-bit int, so it is refused, not
    // wrapped.
    if (!ok || wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(wide);
    return true;
}

bool JsonToValue(const Json& v, double& out, std::string& expected) {
    expected = "a number";
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

bool JsonToValue(const Json& v, float& out, std::string& expected) {
    double d = 0;
    if (!JsonToValue(v, d, expected)) return false;
    // 1e39 is a finite double but above the largest float, about 3.4e38, so it is refused before
    // the cast.
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonToValue(const Json& v, std::string& out, std::string& expected) {
    expected = "a string";
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool JsonToValue(const Json& v, Json& out, std::string& expected) {
    expected = "a value";
    // A JSON null passes here, as it is a value like the others.
    if (v.is_discarded()) return false;
    out = v;
    return true;
}

} // namespace detail

} // namespace engine
