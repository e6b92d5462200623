/*
 * Chains reading, parsing and a check of the top-level kind, where each step runs only if the one
 * before succeeded and the first failure fills the error text.
 */
#include "engine/serialization/JsonAsset.h"

#include "engine/core/Resources.h"

namespace engine {

std::optional<Json> JsonAsset::Load(const std::string& relativePath, std::string& error, JsonRoot root) {
    const std::optional<std::string> text = Resources::LoadText(relativePath);
    if (!text) {
        error = relativePath + ": cannot be read";
        return std::nullopt;
    }
    Json document;
    // Parse has already set error here, with the relative path as the name.
    if (!JsonFile::Parse(*text, relativePath, document, error)) return std::nullopt;
    if (root == JsonRoot::Object && !document.is_object()) {
        error = relativePath + ": the top level must be an object";
        return std::nullopt;
    }
    if (root == JsonRoot::Array && !document.is_array()) {
        error = relativePath + ": the top level must be a list";
        return std::nullopt;
    }
    return document;
}

} // namespace engine
