#pragma once

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <string>
#include <string_view>
#include <vector>

// Reads a settings file of assets/ with `parse(text, path, errors)`; every
// problem (the file missing included) goes to the log naming the file, and
// the parser's result, or T's built-in values, is returned.
template <class T, class Parse> T LoadSettingsFile(const char* path, Parse parse) {
    std::vector<std::string> errors;
    T settings{};
    if (auto text = engine::Resources::LoadText(path))
        settings = parse(*text, path, errors);
    else
        errors.push_back(std::string(path) + ": missing; the built-in settings are used.");
    for (const std::string& e : errors)
        engine::Log::Error(e);
    return settings;
}
