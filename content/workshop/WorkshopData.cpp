/*
 * Reads the workshop's tuning from JSON and checks it. Load tries the file and hands it to
 * FromJson; if anything is wrong, the built-in text goes through the same parser instead. FromJson
 * reads items, sources, tools, stations and seller lists in that order, because later parts refer
 * to earlier ones by id. Problems are gathered and reading goes on, so one run reports as many as
 * it can, and the list travels in the result's errors.
 */
#include "content/workshop/WorkshopData.h"

#include "engine/core/Log.h"
#include "engine/serialization/JsonAsset.h"
#include "engine/serialization/JsonReader.h"

#include <algorithm>
#include <set>

namespace content::workshop {
namespace {

// The shipped tuning, used when the file cannot be used, so a broken file
// never leaves the workshop without its stations.
constexpr const char* kBuiltIn = R"({
  "startCash": 0,
  "backpack": {"rows": 1, "columns": 2, "layers": 8, "rowOffset": 0.3, "columnOffset": 0.46, "layerOffset": 0.13},
  "items": [
    {"id": "paper", "name": "Paper", "sprite": "paper", "colour": "chalk", "sellValue": 1},
    {"id": "wood", "name": "Wood", "sprite": "item/ruler", "colour": "wood", "sellValue": 2},
    {"id": "notebook", "name": "Notebook", "sprite": "item/book", "colour": "blue", "sellValue": 15},
    {"id": "pencil", "name": "Pencils", "sprite": "item/pencil", "colour": "yellow", "sellValue": 5}
  ],
  "sources": [
    {"id": "paperStack", "drops": "paper", "steps": [[2, 1], [2, 1], [2, 2]], "regrowSeconds": 3},
    {"id": "crate", "drops": "wood", "steps": [[3, 1], [3, 1], [3, 1]], "regrowSeconds": 4}
  ],
  "tools": [
    {"id": "scissors", "works": ["paperStack"], "tier": 1, "damage": 1, "interval": 0.35, "animation": 1, "price": 0},
    {"id": "hammer", "works": ["crate"], "tier": 1, "damage": 1, "interval": 0.4, "animation": 2, "price": 12},
    {"id": "cutter", "works": ["paperStack"], "tier": 2, "damage": 2, "interval": 0.3, "animation": 1, "price": 40}
  ],
  "stations": [
    {"id": "press", "price": 15, "inputs": {"paper": 2, "wood": 1}, "outputs": {"notebook": 1}, "seconds": 1.5},
    {"id": "lathe", "price": 30, "inputs": {"wood": 1}, "outputs": {"pencil": 2}, "seconds": 1.2},
    {"id": "helper", "price": 40, "workers": 1},
    {"id": "helper2", "price": 80, "workers": 1}
  ],
  "textSeller": ["pencil", "paper", "wood"],
  "imageSeller": ["notebook", "pencil"],
  "storeroom": {"tiles": 3, "budget": 3}
})";

// A new colour has to be added here before an item may use it; FromJson refuses other names.
const std::set<std::string> kColours = {"chalk", "wood",  "blue",   "yellow",
                                        "green", "coral", "purple", "grey"};

// A map of item id to a count of at least 1.
std::map<std::string, int> Counts(engine::JsonReader& r, const engine::Json& obj, const char* field,
                                  const std::string& ctx, const WorkshopData& d) {
    // A missing field gives an empty map and no error, which lets a helper station leave out
    // inputs and outputs.
    std::map<std::string, int> out;
    auto it = obj.find(field);
    if (it == obj.end()) return out;
    if (!it->is_object()) {
        r.Fail(field, "must be an object of item ids to counts", ctx);
        return out;
    }
    for (auto e = it->begin(); e != it->end(); ++e) {
        if (!d.Item(e.key())) r.Fail(std::string(field) + "." + e.key(), "names no item", ctx);
        const int n = r.Require<int>(*it, e.key(), ctx + "." + field);
        // A bad count is reported but still stored: {"paper": 0} under inputs fails as
        // "inputs.paper" and keeps the 0. Callers must therefore look at the errors before using
        // the map.
        if (n < 1) r.Fail(std::string(field) + "." + e.key(), "must be at least 1", ctx);
        out[e.key()] = n;
    }
    return out;
}

} // namespace

// The pointer leads into the items list, so it goes stale when that list grows or this object goes
// away. FromJson just tests it for null while it is still adding items.
const ItemKind* WorkshopData::Item(const std::string& id) const {
    for (const ItemKind& i : items)
        if (i.id == id) return &i;
    return nullptr;
}

// Gives the position in file order, or -1 for an unknown id; "wood" is 1 in the built-in data.
int WorkshopData::ItemIndex(const std::string& id) const {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return static_cast<int>(i);
    return -1;
}

int WorkshopData::SourceIndex(const std::string& id) const {
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i].id == id) return static_cast<int>(i);
    return -1;
}

// The save remembers open stations by this position, so reordering the stations in the data makes
// an existing save open different ones. New stations belong at the end.
int WorkshopData::StationIndex(const std::string& id) const {
    for (std::size_t i = 0; i < stations.size(); ++i)
        if (stations[i].id == id) return static_cast<int>(i);
    return -1;
}

// Returns an object even when checks fail, possibly with values out of range, so callers have to
// see an empty errors list before using it.
WorkshopData WorkshopData::FromJson(const std::string& fileName, const engine::Json& root) {
    WorkshopData d;
    engine::JsonReader r(fileName);
    d.startCash = r.Optional<int>(root, "startCash", 0);
    if (d.startCash < 0) r.Fail("startCash", "must not be negative");

    const engine::Json& bp = r.RequireObject(root, "backpack");
    // Skips the fields when the value is no object, so one wrong type is not followed by a message
    // for each field inside it.
    if (bp.is_object()) {
        d.backpack.rows = r.Count(bp, "rows", 1, "backpack");
        d.backpack.columns = r.Count(bp, "columns", 2, "backpack");
        d.backpack.layers = r.Count(bp, "layers", 8, "backpack");
        d.backpack.rowOffset = r.Require<float>(bp, "rowOffset", "backpack");
        d.backpack.columnOffset = r.Require<float>(bp, "columnOffset", "backpack");
        d.backpack.layerOffset = r.Require<float>(bp, "layerOffset", "backpack");
    }

    const engine::Json& items = r.RequireArray(root, "items");
    // The array test sits in the loop condition because indexing by number needs an array; any
    // other type runs the loop zero times.
    for (std::size_t i = 0; items.is_array() && i < items.size(); ++i) {
        const std::string ctx = "items[" + std::to_string(i) + "]";
        ItemKind k;
        k.id = r.Require<std::string>(items[i], "id", ctx);
        k.name = r.Require<std::string>(items[i], "name", ctx);
        k.sprite = r.Require<std::string>(items[i], "sprite", ctx);
        k.colour = r.Require<std::string>(items[i], "colour", ctx);
        k.sellValue = r.Require<int>(items[i], "sellValue", ctx);
        // Has to come before push_back, or each item would find itself and count as a duplicate.
        if (d.Item(k.id)) r.Fail("id", "'" + k.id + "' is used twice", ctx);
        if (!kColours.count(k.colour)) r.Fail("colour", "'" + k.colour + "' is not a workshop colour", ctx);
        if (k.sellValue < 0) r.Fail("sellValue", "must not be negative", ctx);
        d.items.push_back(k);
    }
    // Only for a real but empty array; a missing or mistyped one is left to RequireArray to
    // report.
    if (items.is_array() && items.empty()) r.Fail("items", "must name at least one item");

    const engine::Json& sources = r.RequireArray(root, "sources");
    for (std::size_t i = 0; sources.is_array() && i < sources.size(); ++i) {
        const std::string ctx = "sources[" + std::to_string(i) + "]";
        SourceKind s;
        s.id = r.Require<std::string>(sources[i], "id", ctx);
        s.drops = r.Require<std::string>(sources[i], "drops", ctx);
        // Looks the item up in the list filled above, so items must be read before sources.
        if (!d.Item(s.drops)) r.Fail("drops", "'" + s.drops + "' names no item", ctx);
        s.regrowSeconds = r.Require<float>(sources[i], "regrowSeconds", ctx);
        if (s.regrowSeconds < 0) r.Fail("regrowSeconds", "must not be negative", ctx);
        // Each step is a pair of damage to deal and items to drop. The built-in paperStack, [2,
        // 1], [2, 1], [2, 2], takes 6 damage in all and yields 4 items.
        const auto steps = r.Require<std::vector<std::vector<int>>>(sources[i], "steps", ctx);
        for (std::size_t k = 0; k < steps.size(); ++k) {
            // The size is tested first, so a pair that is too short is never indexed. A step may
            // drop 0 items, but it must take at least 1 damage.
            if (steps[k].size() != 2 || steps[k][0] < 1 || steps[k][1] < 0) {
                r.Fail("steps[" + std::to_string(k) + "]",
                       "must be [damage of at least 1, items of at least 0]", ctx);
                // A bad step is left out, so a source whose steps are all bad also gets the
                // message about having none.
                continue;
            }
            s.steps.emplace_back(steps[k][0], steps[k][1]);
        }
        if (s.steps.empty()) r.Fail("steps", "must hold at least one step", ctx);
        d.sources.push_back(s);
    }

    const engine::Json& tools = r.RequireArray(root, "tools");
    for (std::size_t i = 0; tools.is_array() && i < tools.size(); ++i) {
        const std::string ctx = "tools[" + std::to_string(i) + "]";
        ToolKind t;
        t.id = r.Require<std::string>(tools[i], "id", ctx);
        t.works = r.Require<std::vector<std::string>>(tools[i], "works", ctx);
        // Needs the complete source list, which is why tools come after sources.
        for (const std::string& w : t.works)
            if (d.SourceIndex(w) < 0) r.Fail("works", "'" + w + "' names no source", ctx);
        t.tier = r.Require<int>(tools[i], "tier", ctx);
        t.damage = r.Count(tools[i], "damage", 1, ctx);
        t.interval = r.Require<float>(tools[i], "interval", ctx);
        if (t.interval <= 0) r.Fail("interval", "must be above 0", ctx);
        t.animation = r.Require<int>(tools[i], "animation", ctx);
        t.price = r.Require<int>(tools[i], "price", ctx);
        if (t.price < 0) r.Fail("price", "must not be negative", ctx);
        // The position counts: entry 0 is the tool owned from the start, and the save lists tools
        // by index, so new ones belong at the end.
        d.tools.push_back(t);
    }
    if (tools.is_array() && tools.empty())
        r.Fail("tools", "must hold at least the tool owned from the start");

    const engine::Json& stations = r.RequireArray(root, "stations");
    for (std::size_t i = 0; stations.is_array() && i < stations.size(); ++i) {
        const std::string ctx = "stations[" + std::to_string(i) + "]";
        StationKind s;
        s.id = r.Require<std::string>(stations[i], "id", ctx);
        s.price = r.Require<int>(stations[i], "price", ctx);
        if (s.price < 0) r.Fail("price", "must not be negative", ctx);
        s.inputs = Counts(r, stations[i], "inputs", ctx, d);
        s.outputs = Counts(r, stations[i], "outputs", ctx, d);
        s.workers = r.Optional<int>(stations[i], "workers", 0, ctx);
        // The default of 1 lets a helper, which has no use for a duration, pass the check below.
        s.seconds = r.Optional<float>(stations[i], "seconds", 1.0f, ctx);
        if (s.seconds <= 0) r.Fail("seconds", "must be above 0", ctx);
        // The two sides must differ; equal means the entry is both kinds or neither. The built-in
        // helper has 1 worker and no inputs, so it passes, while an entry with neither is refused.
        if (s.machine() == (s.workers > 0))
            r.Fail("inputs", "a station is either a machine (inputs and outputs) or a helper (workers)", ctx);
        if (s.machine() && s.outputs.empty()) r.Fail("outputs", "a machine must make something", ctx);
        d.stations.push_back(s);
    }

    // One loop serves both seller lists through pointers to the fields. Both are required, and
    // their order is kept as written.
    for (auto [field, list] :
         {std::pair{"textSeller", &d.textSeller}, std::pair{"imageSeller", &d.imageSeller}}) {
        *list = r.Require<std::vector<std::string>>(root, field);
        for (const std::string& id : *list)
            if (!d.Item(id)) r.Fail(field, "'" + id + "' names no item");
    }
    const engine::Json& room = r.RequireObject(root, "storeroom");
    if (room.is_object()) {
        d.storeroomTiles = r.Count(room, "tiles", 3, "storeroom");
        d.storeroomBudget = r.Require<int>(room, "budget", "storeroom");
        if (d.storeroomBudget < 0) r.Fail("budget", "must not be negative", "storeroom");
    }
    // Copied last, so that it holds the problems of every check above.
    d.errors = r.errors();
    return d;
}

// Gives usable tuning even when the file is missing or wrong, at the price of ignoring the whole
// file for a single problem.
WorkshopData WorkshopData::Load(const std::string& relativePath) {
    std::string error;
    std::vector<std::string> problems;
    if (std::optional<engine::Json> root =
            engine::JsonAsset::Load(relativePath, error, engine::JsonRoot::Object)) {
        WorkshopData d = FromJson(relativePath, *root);
        // The only way out with the file's own values, and it needs an empty errors list.
        if (d.errors.empty()) return d;
        problems = d.errors;
    } else {
        problems.push_back(error);
        engine::Log::Error(error);
    }
    engine::Log::Error(relativePath + " cannot be used (" + std::to_string(problems.size()) +
                       " problem(s)); the workshop opens with its built-in tuning");
    // The built-in text must stay valid JSON and keep to the same rules as a file, since it takes
    // the same path through FromJson.
    WorkshopData d = FromJson("the built-in workshop tuning", engine::Json::parse(kBuiltIn));
    // Carries the file's problems on the built-in data: a filled list here tells the caller that
    // the file was refused, not that these values are bad.
    d.errors = problems;
    return d;
}

} // namespace content::workshop
