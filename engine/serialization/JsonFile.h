#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

using Json = nlohmann::json;

// Whole-file reads for the data and save files. Nothing here throws: a
// failure returns false with a message that names the file.
class JsonFile {
public:
    // Reads the file's bytes. `error` says why it could not be read.
    static bool ReadText(const std::string& path, std::string& text, std::string& error);
    // Reads and parses the file; `error` names the file and, for bad JSON, the byte offset.
    static bool Read(const std::string& path, Json& out, std::string& error);
    // Parses text that came from `name` (used in the message only).
    static bool Parse(const std::string& text, const std::string& name, Json& out, std::string& error);
    // Never throws: text that is not valid UTF-8 is replaced rather than refused.
    static std::string Dump(const Json& value, int indent = -1);
};

} // namespace engine
