#pragma once

#include "engine/serialization/JsonFile.h"
#include "game/progress/LevelSpriteData.h"

#include <string>
#include <vector>

// The mini-games the new-game panel sells, in offer order
// (assets/minigames/catalogue.json).
struct MiniGameCatalogueResult {
    bool ok = false;
    std::vector<LevelSpriteData> entries;
    std::vector<std::string> errors; // file and field named
};

class MiniGameCatalogue {
public:
    static constexpr const char* kDefaultPath = "minigames/catalogue.json";
    static MiniGameCatalogueResult Load(const std::string& relativePath = kDefaultPath);
    // Every LevelType exactly once, a price >= 0 and a name term for each.
    static MiniGameCatalogueResult FromJson(const engine::Json& root, const std::string& fileName);
};
