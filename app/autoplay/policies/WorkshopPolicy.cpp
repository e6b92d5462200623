#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "app/autoplay/policies/Walking.h"

#include "content/workshop/WorkshopController.h"
#include "content/workshop/WorkshopSave.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Gathering/GatheringTool.h"
#include "hopper/Gathering/GatheringToolSeller.h"
#include "hopper/Interactables/Unlocker.h"
#include "hopper/Items/Item.h"
#include "hopper/LevelGeneration/LevelGenerator.h"
#include "hopper/Processors/Transformer.h"
#include "hopper/Storage/Inventory.h"

#include <algorithm>
#include <optional>

// The automatic player in the workshop: it gathers what the open machines
// need (paper and wood), feeds the machines, takes what they make, sells at
// the two counters, buys the tools and pays for the stations it can afford,
// and walks the storeroom once a visit. From the classroom it visits the
// workshop now and then (from the day start menu) and comes back.
namespace autoplay {
namespace {

using content::workshop::WorkshopController;
using content::workshop::WorkshopSave;
using walking::LetGo;

// The finger walks from low on the screen, clear of the teacher it drives.
constexpr engine::Vector2 kFinger{0.5f, 0.2f};

// Game seconds a visit from the classroom lasts.
constexpr double kVisitSeconds = 45;

enum class Goal { None, Gather, Feed, Take, Sell, Shop, Pay, Tool, Storeroom };

struct Visit {
    std::uint64_t run = 0;
    engine::Ref<WorkshopController> controller;
    bool baseTaken = false;
    int gathered = 0, made = 0, sold = 0, cash = 0;
    double startedAt = 0;
    Goal goal = Goal::None;
    engine::Ref<engine::Transform> target;
    double goalSince = 0;
    bool storeroomDone = false;
    bool storeroomBuilt = false;
    engine::Vector3 lastSpot{0};
    double movedAt = 0, workUntil = 0, sidestepUntil = 0;
    float sidestep = 1.6f;
    int lastDayVisited = -1;
    bool fromClassroom = false;
};

Visit& State(const AutoPlayer& player) {
    static Visit visit;
    if (visit.run != player.run()) {
        visit = Visit{};
        visit.run = player.run();
    }
    return visit;
}

int Carried(const Hopper::Storage::Inventory& inv) {
    return static_cast<int>(inv._inventoryVisible.Items.size());
}

bool Carries(const Hopper::Storage::Inventory& inv, const Hopper::Items::ItemDefinition* def) {
    Hopper::Items::Item* item = nullptr;
    return def && inv.Contains(def, item);
}

void Report(AutoPlayer& player, Visit& v) {
    auto& vars = WorkshopSave::Variables();
    if (!v.baseTaken) {
        v.baseTaken = true;
        v.gathered = vars.gathered.RuntimeValue();
        v.made = vars.made.RuntimeValue();
        v.sold = vars.sold.RuntimeValue();
        v.cash = vars.cash.RuntimeValue();
        player.Note("workshop cash at start", v.cash);
    }
    player.Note("items gathered", vars.gathered.RuntimeValue() - v.gathered);
    player.Note("items made", vars.made.RuntimeValue() - v.made);
    player.Note("items sold", vars.sold.RuntimeValue() - v.sold);
    player.Note("stations unlocked", static_cast<int>(vars.stations.RuntimeValue()->size()));
    player.Note("workers hired", vars.workers.RuntimeValue());
    player.Note("workshop cash", vars.cash.RuntimeValue());
}

// The machine that still misses something the teacher carries.
const WorkshopController::Station* MachineToFeed(const WorkshopController& c,
                                                 const Hopper::Storage::Inventory& inv) {
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
        const auto& s = c.stations[i];
        if (!s.machine || !c.StationOpen(static_cast<int>(i)) || !s.machine->Ruleset()) continue;
        for (const auto& in : s.machine->Ruleset()->Inputs)
            if (s.machine->Missing(in.ItemDefinition.get()) > 0 && Carries(inv, in.ItemDefinition.get()))
                return &s;
    }
    return nullptr;
}

// What the open machines still need that nobody carries: the definitions to gather.
bool Needed(const WorkshopController& c, const Hopper::Items::ItemDefinition* def) {
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
        const auto& s = c.stations[i];
        if (!s.machine || !c.StationOpen(static_cast<int>(i)) || !s.machine->Ruleset()) continue;
        for (const auto& in : s.machine->Ruleset()->Inputs)
            if (in.ItemDefinition.get() == def) return true;
    }
    return false;
}

bool Owns(const WorkshopController& c, const Hopper::Gathering::GatherableSource& source) {
    for (int tool : *WorkshopSave::Variables().tools.RuntimeValue()) {
        if (tool < 0 || tool >= static_cast<int>(c.data.tools.size())) continue;
        for (const std::string& w : c.data.tools[static_cast<std::size_t>(tool)].works)
            if (source.GatherableDefinition && source.GatherableDefinition->name() == w) return true;
    }
    return false;
}

// Picks what to do next; sets v.goal and v.target.
void Choose(Visit& v, WorkshopController& c) {
    const Hopper::Storage::Inventory& inv = *c.playerInventory;
    auto& vars = WorkshopSave::Variables();
    const int cash = vars.cash.RuntimeValue();
    const double now = engine::Time::time();
    auto set = [&](Goal g, engine::Transform* t) {
        if (v.goal != g || v.target.get() != t) v.goalSince = now;
        v.goal = g;
        v.target = t;
    };
    // A station in the order they are listed, once it can be paid whole.
    for (std::size_t i = 0; i < c.stations.size(); ++i) {
        const auto& s = c.stations[i];
        if (c.StationOpen(static_cast<int>(i)) || !s.unlocker ||
            !s.unlocker->gameObject()->activeInHierarchy())
            continue;
        if (cash >= c.data.stations[i].price - s.unlocker->collected())
            return set(Goal::Pay, s.unlocker->transform());
        break; // saving up for this one first
    }
    for (std::size_t i = 1; i < c.toolSellers.size(); ++i)
        if (c.toolSellers[i] && !c.toolSellers[i]->Owned() && cash >= c.data.tools[i].price && c.toolPads[i])
            return set(Goal::Tool, c.toolPads[i].get());
    const int carried = Carried(inv);
    if (const auto* s = MachineToFeed(c, inv)) return set(Goal::Feed, s->inputPad.get());
    // What the machines made: the shop takes it.
    const auto sellsAtShop = [&](const Hopper::Items::ItemDefinition* def) {
        return def && (def->name() == "Notebook" || def->name() == "Pencils");
    };
    for (const auto& item : inv._inventoryVisible.Items)
        if (item && sellsAtShop(item->Definition()) && c.sellerPads.size() > 1)
            return set(Goal::Shop, c.sellerPads[1].get());
    if (!inv.IsVisibleFull())
        for (std::size_t i = 0; i < c.stations.size(); ++i) {
            const auto& s = c.stations[i];
            if (s.machine && c.StationOpen(static_cast<int>(i)) && s.machine->_outputInventory &&
                !s.machine->_outputInventory->IsVisibleEmpty())
                return set(Goal::Take, s.outputPad.get());
        }
    // Full, or carrying what no machine needs: sell it at the paper buyer.
    bool useless = false;
    for (const auto& item : inv._inventoryVisible.Items)
        useless |= item && !Needed(c, item->Definition());
    if (carried > 0 && (inv.IsVisibleFull() || (useless && v.goal != Goal::Gather)) && !c.sellerPads.empty())
        return set(Goal::Sell, c.sellerPads[0].get());
    // The storeroom once a visit, after the first station.
    if (!v.storeroomDone && !vars.stations.RuntimeValue()->empty() && c.storeroomDoor && carried == 0 &&
        now - v.startedAt > 20)
        return set(Goal::Storeroom, c.storeroomDoor.get());
    // Gather: first what an open machine needs, else anything a tool works.
    engine::Transform* best = nullptr;
    float bestScore = 1e9f;
    const engine::Vector3 at = c.player->position();
    for (const auto& src : c.sources) {
        if (!src || src->Depleted || !Owns(c, *src)) continue;
        const auto* pool =
            src->GatherableDefinition ? src->GatherableDefinition->GatheringOutputItemPool.get() : nullptr;
        const auto def = pool ? pool->ItemDefinitionOf() : nullptr;
        float score = glm::length(src->transform()->position() - at);
        if (def && Needed(c, def.get())) score -= 30;
        if (score < bestScore) bestScore = score, best = src->transform();
    }
    if (best && !inv.IsVisibleFull()) return set(Goal::Gather, best);
    if (carried > 0 && !c.sellerPads.empty()) return set(Goal::Sell, c.sellerPads[0].get());
    set(Goal::None, nullptr);
}

// Where to stand for a goal: on the pad, or beside a source.
engine::Vector3 Spot(const Visit& v, const WorkshopController& c) {
    engine::Vector3 p = v.target->position();
    if (v.goal == Goal::Gather) {
        engine::Vector3 d = c.player->position() - p;
        d.y = 0;
        const float len = glm::length(d);
        p += len > 1e-3f ? d / len * 0.95f : engine::Vector3(0.95f, 0, 0);
    }
    return p;
}

bool InStoreroom(AutoPlayer& player, Visit& v, WorkshopController& c) {
    const auto& built = c.storeroomGenerator ? c.storeroomGenerator->instantiated()
                                             : std::vector<engine::Ref<engine::GameObject>>{};
    // The far portal is the last thing built; the teacher walks to it through the tiles.
    engine::Transform* far = nullptr;
    for (const auto& go : built)
        if (go)
            if (auto* portal = go->GetComponentInChildren<Hopper::LevelGeneration::Portal>();
                portal && portal->_shouldTeleport)
                far = portal->transform();
    if (!far) {
        if (v.storeroomBuilt) { // walked through: back in the workshop
            v.storeroomDone = true;
            player.Tally("storeroom runs");
            v.goal = Goal::None;
            return false;
        }
        walking::WalkTo(player, c.player->position(), v.target->position() + engine::Vector3(0.6f, 0, 0),
                        0.25f, kFinger);
        return true;
    }
    v.storeroomBuilt = true;
    // A crate or a stack in the way: stand and work it (it goes for good), then step round it.
    const double now = engine::Time::time();
    const engine::Vector3 at = c.player->position();
    if (glm::length(at - v.lastSpot) > 0.05f) {
        v.lastSpot = at;
        v.movedAt = now;
    }
    if (now < v.workUntil) {
        LetGo(player);
        return true;
    }
    if (now - v.movedAt > 0.8) {
        v.workUntil = now + 2.5;
        v.sidestep = v.sidestep > 0 ? -1.6f : 1.6f;
        v.sidestepUntil = v.workUntil + 1.2;
        v.movedAt = v.sidestepUntil;
        LetGo(player);
        return true;
    }
    engine::Vector3 goal = far->position();
    if (now < v.sidestepUntil) goal = engine::Vector3(at.x + 1.5f, 0, far->position().z + v.sidestep);
    walking::WalkTo(player, at, goal, 0.2f, kFinger);
    return true;
}

bool InWorkshop(AutoPlayer& player) {
    WorkshopController* c = WorkshopController::Instance.get();
    Visit& v = State(player);
    if (!(v.controller == c)) {
        const bool from = v.fromClassroom;
        const int day = v.lastDayVisited;
        const bool taken = v.baseTaken;
        Visit fresh = v;
        fresh.controller = c;
        fresh.startedAt = engine::Time::time();
        fresh.goal = Goal::None;
        fresh.storeroomDone = fresh.storeroomBuilt = false;
        fresh.fromClassroom = from;
        fresh.lastDayVisited = day;
        fresh.baseTaken = taken;
        v = fresh;
        player.Tally("workshop visits");
    }
    if (!c->playerInventory || !c->player) return false;
    if (v.fromClassroom && engine::Time::time() - v.startedAt > kVisitSeconds) {
        if (LetGo(player)) return true;
        if (player.TapNamed("WorkshopBackButton")) v.fromClassroom = false;
        return true;
    }
    // A tool on offer that the cash covers: buy it.
    if (c->toolOffered() > 0) {
        const int price = c->data.tools[static_cast<std::size_t>(c->toolOffered())].price;
        if (WorkshopSave::Variables().cash.RuntimeValue() >= price) {
            if (LetGo(player)) return true;
            if (player.TapNamed("WorkshopBuyButton")) return true;
        }
    }
    if (v.goal == Goal::Storeroom && !v.storeroomDone) {
        if (InStoreroom(player, v, *c)) return true;
    }
    const double now = engine::Time::time();
    // Standing at a pad or a source: stay while it still trades, then choose again.
    const Goal before = v.goal;
    Choose(v, *c);
    if (!v.target) {
        LetGo(player);
        return true;
    }
    if (v.goal != before) v.goalSince = now;
    walking::WalkTo(player, c->player->position(), Spot(v, *c), v.goal == Goal::Gather ? 0.5f : 0.25f,
                    kFinger);
    return true;
}

bool WorkshopPolicy(AutoPlayer& player) {
    if (WorkshopController::Instance) return InWorkshop(player);
    // From the classroom's day start menu, every fourth evening (the school has the odd ones).
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return false;
    const bool dayMenu = (gm->ShopMenuPanel && gm->ShopMenuPanel->activeInHierarchy()) ||
                         (gm->startMenu && gm->startMenu->activeInHierarchy());
    Visit& v = State(player);
    const int day = GameManager::PreviewDayNum();
    if (!dayMenu || day % 4 != 2 || v.lastDayVisited == day) return false;
    if (!player.TapNamed("WorkshopButton")) return false;
    v.lastDayVisited = day;
    v.fromClassroom = true;
    return true;
}

} // namespace

void RegisterWorkshopPolicy() {
    Policies::RegisterScene("workshop", WorkshopPolicy);
    // The figures are read every frame, so the summary has the last sale in it.
    Policies::RegisterWatch("workshop", [](AutoPlayer& player) {
        if (WorkshopController::Instance) Report(player, State(player));
    });
}

} // namespace autoplay
