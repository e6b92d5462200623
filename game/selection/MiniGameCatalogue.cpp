/*
 * Reads the list of mini-games for sale from JSON and checks it on the way. Load hands the parsed
 * file to FromJson, which gathers problems instead of stopping at the first, so entries may be
 * partly filled and ok has to be tested before they are used. The registrar at the end gives the
 * same check to the data-file loaders.
 */
#include "game/selection/MiniGameCatalogue.h"
#include "engine/serialization/DataFileLoaders.h"

#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

#include <array>

MiniGameCatalogueResult MiniGameCatalogue::Load(const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) return FromJson(*root, relativePath);
    MiniGameCatalogueResult result;
    result.errors.push_back(error);
    return result;
}

MiniGameCatalogueResult MiniGameCatalogue::FromJson(const engine::Json& root, const std::string& fileName) {
    MiniGameCatalogueResult result;
    engine::JsonReader reader(fileName);
    std::array<bool, kLevelTypeCount> seen{};
    const engine::Json& games = reader.RequireArray(root, "games");
    if (games.is_array()) {
        for (std::size_t i = 0; i < games.size(); ++i) {
            const std::string ctx = "games[" + std::to_string(i) + "]";
            const engine::Json& g = games[i];
            const std::string typeName = reader.Require<std::string>(g, "type", ctx);
            auto type = LevelTypeFromName(typeName);
            if (!type) {
                // Without a type there is no index into seen, so the entry is dropped. The other
                // checks here report a problem but keep the entry.
                reader.Fail("type", "names no mini-game: '" + typeName + "'", ctx);
                continue;
            }
            if (seen[static_cast<int>(*type)]) reader.Fail("type", typeName + " is listed twice", ctx);
            seen[static_cast<int>(*type)] = true;
            LevelSpriteData entry;
            entry.type = *type;
            entry.levelText = reader.Require<std::string>(g, "levelText", ctx);
            if (entry.levelText.empty()) reader.Fail("levelText", "must name a term", ctx);
            // The default follows the type name: CheckTheBag gets "minigame/CheckTheBag".
            entry.levelSprite = reader.Optional<std::string>(g, "levelSprite", "minigame/" + typeName, ctx);
            entry.isUnlockedByDefault = reader.Optional<bool>(g, "isUnlockedByDefault", false, ctx);
            entry.price = reader.Require<int>(g, "price", ctx);
            if (entry.price < 0) reader.Fail("price", "must not be negative", ctx);
            result.entries.push_back(std::move(entry));
        }
    }
    // Catches types that were not listed. If games is not an array, all 18 are reported here.
    for (int t = 0; t < kLevelTypeCount; ++t)
        if (!seen[t])
            reader.Fail("games", "has no entry for " + std::string(ToString(static_cast<LevelType>(t))));
    result.errors = reader.errors();
    result.ok = reader.ok();
    return result;
}

namespace {
// Passes on only the errors; the entries built during the check are thrown away.
const engine::DataFileLoaders::Registrar
    kCatalogueFile({MiniGameCatalogue::kDefaultPath, "",
                    engine::JsonFileCheck([](const engine::Json& root, const std::string& fileName) {
                        return MiniGameCatalogue::FromJson(root, fileName).errors;
                    })});
} // namespace
