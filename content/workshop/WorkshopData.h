#pragma once

#include "engine/serialization/JsonFile.h"

#include <map>
#include <string>
#include <vector>

// The workshop's tuning, read from assets/workshop/workshop.json and checked
// as a whole: every problem is reported naming the file and the field.
namespace content::workshop {

struct ItemKind {
    std::string id, name, sprite, colour;
    int sellValue = 0;
};

struct SourceKind {
    std::string id, drops;
    std::vector<std::pair<int, int>> steps; // damage of the step, items it drops
    float regrowSeconds = 3;
};

struct ToolKind {
    std::string id;
    std::vector<std::string> works;
    int tier = 1, damage = 1, animation = 0, price = 0;
    float interval = 0.5f;
};

// A station opened by paying its price: a machine (with a recipe) or a helper to hire.
struct StationKind {
    std::string id;
    int price = 0;
    std::map<std::string, int> inputs, outputs;
    float seconds = 1;
    int workers = 0;
    bool machine() const { return !inputs.empty(); }
};

struct Backpack {
    int rows = 1, columns = 2, layers = 8;
    float rowOffset = 0.3f, columnOffset = 0.46f, layerOffset = 0.13f;
};

struct WorkshopData {
    int startCash = 0;
    Backpack backpack;
    std::vector<ItemKind> items;
    std::vector<SourceKind> sources;
    std::vector<ToolKind> tools; // the first is owned from the start
    std::vector<StationKind> stations;
    std::vector<std::string> textSeller, imageSeller; // item ids in priority order
    int storeroomTiles = 3, storeroomBudget = 3;
    std::vector<std::string> errors; // empty when the file is sound

    const ItemKind* Item(const std::string& id) const;
    int ItemIndex(const std::string& id) const;
    int SourceIndex(const std::string& id) const;
    int StationIndex(const std::string& id) const;

    static constexpr const char* kPath = "workshop/workshop.json";
    // Reads and checks the file; on any problem `errors` names each one (all
    // logged) and the built-in tuning, the shipped file's values, is used.
    static WorkshopData Load(const std::string& relativePath = kPath);
    // Checks a document already parsed (tests feed broken ones).
    static WorkshopData FromJson(const std::string& fileName, const engine::Json& root);
};

} // namespace content::workshop
