#pragma once

#include "engine/serialization/JsonFile.h"
#include "game/skins/Skin.h"

#include <string>
#include <vector>

// The authored outfit lists of both teachers (assets/skins/outfits.json).
// The look of each outfit is left as JSON for the figure builder to read.
struct OutfitData {
    Skin skin; // no mesh yet: the figure builder adds it
    engine::Json look;
};

struct SkinCatalogueResult {
    bool ok = false;
    std::vector<OutfitData> male, female;
    std::vector<std::string> errors; // file and field named

    const std::vector<OutfitData>& For(CharacterType type) const {
        return type == CharacterType::Male ? male : female;
    }
};

class SkinCatalogue {
public:
    static constexpr const char* kDefaultPath = "skins/outfits.json";
    static SkinCatalogueResult Load(const std::string& relativePath = kDefaultPath);
    static SkinCatalogueResult FromJson(const engine::Json& root, const std::string& fileName);
    // Loaded once per process; problems are logged at that load.
    static const SkinCatalogueResult& Shared();
};
