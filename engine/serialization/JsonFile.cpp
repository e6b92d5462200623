/*
 * Reads files whole, turns text into Json and back, and converts the JSON library's parse
 * exceptions into messages. Read is ReadText followed by Parse, with the path serving as the name
 * in both messages.
 */
#include "engine/serialization/JsonFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

bool JsonFile::ReadText(const std::string& path, std::string& text, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be opened (" + std::strerror(errno) + ")";
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail flag on buffer, not on in, so it counts as read and gives empty
    // text.
    if (in.bad()) {
        error = path + ": read failed";
        return false;
    }
    text = std::move(buffer).str();
    return true;
}

bool JsonFile::Parse(const std::string& text, const std::string& name, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        error = name + ": not valid JSON at byte " + std::to_string(e.byte) + " (" + e.what() + ")";
    } catch (const std::exception& e) {
        // Covers errors without a byte position, such as a number too large for a double.
        error = name + ": not valid JSON (" + e.what() + ")";
    }
    return false;
}

bool JsonFile::Read(const std::string& path, Json& out, std::string& error) {
    std::string text;
    if (!ReadText(path, text, error)) return false;
    return Parse(text, path, out, error);
}

std::string JsonFile::Dump(const Json& value, int indent) {
    return value.dump(indent, ' ', false, Json::error_handler_t::replace);
}

} // namespace engine
