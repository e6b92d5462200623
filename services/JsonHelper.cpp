/*
 * Parses text into a list of strings, all or nothing: one non-string element rejects the whole
 * array, while [] gives an empty list.
 */
#include "services/JsonHelper.h"

#include <nlohmann/json.hpp>

std::optional<std::vector<std::string>> JsonHelper::FromJson(std::string_view json) {
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_array()) return std::nullopt;
    std::vector<std::string> out;
    out.reserve(j.size());
    for (const auto& e : j) {
        if (!e.is_string()) return std::nullopt;
        out.push_back(e.get<std::string>());
    }
    return out;
}
