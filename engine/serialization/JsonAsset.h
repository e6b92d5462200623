#pragma once

#include "engine/serialization/JsonFile.h"

#include <optional>
#include <string>

namespace engine {

// What the top level of a data file has to be.
enum class JsonRoot { Any, Object, Array };

// The shared first step of every data-file loader: find the file under the
// assets folder, read it and parse it. Nothing here throws or logs; on failure
// `error` names the file and says what went wrong, so the loader can collect
// or log it alongside its own field errors.
class JsonAsset {
public:
    // The parsed document, or nothing with `error` set to one of
    //   "<path>: cannot be read"                  (missing, unreadable or refused path)
    //   "<path>: not valid JSON at byte N (...)"  (see JsonFile::Parse)
    //   "<path>: the top level must be an object" (or "a list", when `root` asks for one)
    static std::optional<Json> Load(const std::string& relativePath, std::string& error,
                                    JsonRoot root = JsonRoot::Any);
};

} // namespace engine
