/*
 * Turns the outfit JSON into a male and a female list, gathering problems as messages instead of
 * stopping at the first. Load reads the file and passes the parsed root to FromJson, which does
 * the checking; Shared keeps one loaded result for the whole process. The registrar at the end
 * runs the same FromJson as a file check, so a rule added there applies both to the game's load
 * and to the check.
 */
#include "game/skins/SkinCatalogue.h"
#include "engine/serialization/DataFileLoaders.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

SkinCatalogueResult SkinCatalogue::Load(const std::string& relativePath) {
    std::string error;
    const std::optional<engine::Json> root = engine::JsonAsset::Load(relativePath, error);
    if (root) return FromJson(*root, relativePath);
    // No root means there is nothing to check, so ok keeps its default false and the loader's
    // message is the one error.
    SkinCatalogueResult result;
    result.errors.push_back(error);
    return result;
}

SkinCatalogueResult SkinCatalogue::FromJson(const engine::Json& root, const std::string& fileName) {
    SkinCatalogueResult result;
    engine::JsonReader reader(fileName);
    const engine::Json& teachers = reader.RequireArray(root, "teachers");
    if (teachers.is_array()) {
        for (std::size_t t = 0; t < teachers.size(); ++t) {
            const std::string ctx = "teachers[" + std::to_string(t) + "]";
            const std::string typeName = reader.Require<std::string>(teachers[t], "type", ctx);
            CharacterType type;
            if (typeName == "Male")
                type = CharacterType::Male;
            else if (typeName == "Female")
                type = CharacterType::Female;
            else {
                reader.Fail("type", "must be Male or Female, not '" + typeName + "'", ctx);
                continue;
            }
            std::vector<OutfitData>& list = type == CharacterType::Male ? result.male : result.female;
            if (!list.empty()) reader.Fail("type", "teacher " + typeName + " is listed twice", ctx);
            const engine::Json& outfits = reader.RequireArray(teachers[t], "outfits", ctx);
            if (!outfits.is_array()) continue;
            for (std::size_t i = 0; i < outfits.size(); ++i) {
                const engine::Json& o = outfits[i];
                const std::string octx = ctx + ".outfits[" + std::to_string(i) + "]";
                OutfitData data;
                data.skin.type = type;
                // The position in the array becomes the save key suffix, so inserting an outfit at
                // the front would hand the saved ownership of old outfit 0 to the new one; new
                // outfits belong at the end.
                data.skin.name = static_cast<int>(i);
                data.skin.price = reader.Require<int>(o, "price", octx);
                if (data.skin.price < 0) reader.Fail("price", "must not be negative", octx);
                data.skin.isDefault = reader.Optional<bool>(o, "isDefault", false, octx);
                data.skin.maxPlacement = reader.Require<std::string>(o, "maxPlacement", octx);
                if (data.skin.maxPlacement.empty()) reader.Fail("maxPlacement", "must not be empty", octx);
                // With no sprite given, Male outfit 2 gets outfit/Male/2, and its buttonSprite
                // then falls back to outfit/Male/2/button.
                data.skin.sprite = reader.Optional<std::string>(
                    o, "sprite", "outfit/" + typeName + "/" + std::to_string(i), octx);
                data.skin.buttonSprite =
                    reader.Optional<std::string>(o, "buttonSprite", data.skin.sprite + "/button", octx);
                data.look = reader.RequireObject(o, "look", octx);
                list.push_back(std::move(data));
            }
            // A new save wears index 0 and Teacher::UpdateSkin shows only an unlocked mesh, so a
            // first outfit that is not owned would leave the figure without one.
            if (outfits.empty())
                reader.Fail("outfits", "must not be empty", ctx);
            else if (!list.empty() && !list.front().skin.isDefault)
                reader.Fail("outfits[0].isDefault", "the first outfit must be owned from the start", ctx);
        }
    }
    if (result.male.empty()) reader.Fail("teachers", "has no Male outfits");
    if (result.female.empty()) reader.Fail("teachers", "has no Female outfits");
    result.errors = reader.errors();
    result.ok = reader.ok();
    return result;
}

// The function-local static runs the lambda on the first call only; a failed result is kept as
// well, so callers need to look at ok.
const SkinCatalogueResult& SkinCatalogue::Shared() {
    static const SkinCatalogueResult loaded = [] {
        SkinCatalogueResult r = Load();
        for (const std::string& e : r.errors)
            engine::Log::Error(e);
        return r;
    }();
    return loaded;
}

namespace {
const engine::DataFileLoaders::Registrar
    kCatalogueFile({SkinCatalogue::kDefaultPath, "",
                    engine::JsonFileCheck([](const engine::Json& root, const std::string& fileName) {
                        return SkinCatalogue::FromJson(root, fileName).errors;
                    })});
} // namespace
