/*
 * Builds the workshop in code: the building, supply sources, tool stands, counters, machines,
 * helpers, storeroom, teacher and screen, all tied together through one WorkshopController. The
 * definitions behind them (items with their pools, tools, recipes, sellers) are made once into
 * Assets and shared, so scene objects point at the same definitions. Goods go from a source to the
 * teacher's back, then through floor pads into a machine or a counter's stock, and the saved cash
 * variable is bound to the counters, the tool stands and the station pads alike. Build order
 * matters: the helpers read pads left by the counters and machines, and the camera follows a
 * player set by the teacher's step.
 */
#include "content/workshop/WorkshopScene.h"

#include "content/kit/AvatarKit.h"
#include "content/kit/ClassroomKit.h"
#include "content/kit/LevelKit.h"
#include "content/kit/StageKit.h"
#include "content/school/FigureWalkPoser.h"
#include "content/shell/ShellContent.h"
#include "content/skins/SkinsContent.h"
#include "content/workshop/WorkshopController.h"
#include "content/workshop/WorkshopSave.h"
#include "content/workshop/WorkshopViews.h"

#include "engine/anim/Animator.h"
#include "engine/anim/LookAtConstraint.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/CharacterBody.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Figure.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/progress/GameData.h"
#include "game/skins/Teacher.h"
#include "hopper/Actors/HopperMover.h"
#include "hopper/Actors/HumanoidAnimationManager.h"
#include "hopper/Actors/InputChannel.h"
#include "hopper/Actors/UIJoystick.h"
#include "hopper/Economy/FloatingImageResourceAnimator.h"
#include "hopper/Economy/FloatingTextResourceAnimator.h"
#include "hopper/Economy/ResourceTargetImage.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Gathering/Gatherer.h"
#include "hopper/Gathering/GatheringTool.h"
#include "hopper/Gathering/GatheringToolSeller.h"
#include "hopper/Helpers/TweenHelper.h"
#include "hopper/Interactables/InteractablePopup.h"
#include "hopper/Interactables/InteractableTweener.h"
#include "hopper/Interactables/InventoryMonitor.h"
#include "hopper/Interactables/InventoryTriggerAreas.h"
#include "hopper/Interactables/LidOpener.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Interactables/Unlocker.h"
#include "hopper/Items/Item.h"
#include "hopper/LevelGeneration/LevelGenerator.h"
#include "hopper/Processors/SellerFloatingImage.h"
#include "hopper/Processors/SellerFloatingText.h"
#include "hopper/Processors/Transformer.h"
#include "hopper/Storage/Inventory.h"
#include "hopper/TweenFeedbacks/TweenFeedback.h"
#include "hopper/Workers/WorkerMover.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace content::workshop {
namespace {

using namespace content::kit;
namespace pal = engine::palette;
namespace H = Hopper;

// The floor plan (metres): x from -12 to 12, z from -10 to 10; the camera
// looks from the south. Supplies on the west, the machines in the middle,
// the counters on the south, the helpers' door and the storeroom on the east.
constexpr float kHalfX = 12;
constexpr float kHalfZ = 10;
constexpr float kWallHeight = 2.4f;
const Vector3 kTeacherStart{-2, 0, -4};
// The ratio fixes the view: 17 up and 11.5 back gives atan(17 / 11.5), about 56 degrees, which is
// the pitch set on both cameras in BuildWorkshopScene. Change the offset and that pitch together,
// or the teacher leaves the middle of the picture.
const Vector3 kCameraOffset{0, 17, -11.5f};
const Vector3 kPaperStacks[] = {{-9, 0, -5.5f}, {-9, 0, -2}};
const Vector3 kCrates[] = {{-9, 0, 2.5f}, {-6.5f, 0, 6.5f}};
// Places for tools 1 and 2 of the data. Tool 0 is owned from the start and gets no stand, so entry
// i - 1 belongs to tool i.
const Vector3 kToolStands[] = {{-3.5f, 0, 7.6f}, {-0.8f, 0, 7.6f}};
const Vector3 kTextSeller{1.5f, 0, -8.4f};
const Vector3 kImageSeller{6.5f, 0, -8.4f};
// Handed out in data order to the stations that have a recipe; their number caps how many machines
// are built.
const Vector3 kMachines[] = {{2, 0, 1.5f}, {6.5f, 0, 5}};
// One pad per hiring station in data order; hiring stations past the end use the last pad.
const Vector3 kHelperPads[] = {{9.6f, 0, -3}, {9.6f, 0, -0.2f}};
const Vector3 kHelperDoor{11, 0, -5.5f};
const Vector3 kStoreroomDoor{10.4f, 0, 6};
// Lies on the line of the east wall (x = kHalfX), in the middle of the door gap. The storeroom's
// tiles extend towards +x, so they start where the hall's floor ends.
const Vector3 kStoreroomStart{12, 0, 6};

// There is one looping state and no clip: the movement is left to the poser components that
// BuildTeacher hands this animator to. The parameters are the part that matters, so keep their
// names and types when editing.
constexpr const char* kTeacherController = R"({
  "parameters": [ {"name": "Move", "type": "Float", "default": 0},
                  {"name": "Interaction", "type": "Int", "default": -1},
                  {"name": "InteractionSpeed", "type": "Float", "default": 1} ],
  "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1.0, "loop": true} ]
})";
// Has no Interaction parameters, unlike the teacher's: the helper's HumanoidAnimationManager is
// given no gatherer.
constexpr const char* kHelperController = R"({
  "parameters": [ {"name": "Move", "type": "Float", "default": 0} ],
  "defaultState": "Idle", "states": [ {"name": "Idle", "length": 1.0, "loop": true} ]
})";

// Maps a colour name from the data to the palette. The match is exact, and an unknown name quietly
// becomes grey instead of failing.
Color ColourOf(const std::string& name) {
    if (name == "chalk") return pal::Get(pal::kChalk);
    if (name == "wood") return pal::Get(pal::kWood);
    if (name == "blue") return pal::Get(pal::kBlue);
    if (name == "yellow") return pal::Get(pal::kYellow);
    if (name == "green") return pal::Get(pal::kGreen);
    if (name == "coral") return pal::Get(pal::kCoral);
    if (name == "purple") return pal::Get(pal::kPurple);
    return pal::Get(pal::kGrey);
}

// Not owned through the pointer: the workshop's variables live as long as the program.
template <class V> std::shared_ptr<V> Shared(V& v) {
    // The aliasing constructor with an empty owner: get() returns the variable while use_count()
    // is 0, so dropping the last copy deletes nothing. A weak_ptr taken from such a pointer counts
    // as expired at once, so holders must keep the shared_ptr itself.
    return std::shared_ptr<V>(std::shared_ptr<void>(), &v);
}

// Falls back to the term itself, so a missing translation shows up as its key and not as a blank
// sign. The result is a plain string, fixed at the moment the scene is built.
std::string Text(const std::string& term) {
    std::string out;
    return engine::LocalizationManager::TryGetTranslation(term, out) ? out : term;
}

// ---- the assets: definitions, pools, tools, recipes, made once a run -------------------------

struct Assets {
    // The vectors below that are filled from this data run parallel to it: the index of an item,
    // source, tool or station here is also its index there.
    WorkshopData data;
    std::vector<H::Items::ItemDefinitionPtr> items; // by data item
    H::Items::ItemDefinitionPtr coin;               // what stations are paid with: the cash
    std::vector<H::Gathering::GatherableDefinitionPtr> sources;
    std::vector<std::shared_ptr<H::Gathering::GatheringToolType>> toolTypes;
    // Owned here and passed on as raw pointers to the database and the tool stands. Growing the
    // vector moves the unique_ptrs but not the definitions, so those pointers stay good as long as
    // Assets does.
    std::vector<std::unique_ptr<H::Gathering::GatheringToolDefinition>> tools;
    std::unique_ptr<H::Gathering::GatheringToolDefinitionDatabase> toolDatabase;
    // Built on the raw pointer of toolDatabase, so it is declared after it: members are destroyed
    // in reverse order, and the lookup goes before the database it points at.
    std::unique_ptr<H::Gathering::GatheringToolDefinitionLookup> toolLookup;
    // Null for a station without a recipe; the gap keeps the index equal to the station's.
    std::vector<std::shared_ptr<H::Processors::Transformers::TransformerDefinition>> recipes; // by station
    std::shared_ptr<H::Economy::FloatingTextResourceAnimator> floatingText;
    std::shared_ptr<H::Economy::FloatingImageResourceAnimator> floatingImage;
    std::shared_ptr<H::Processors::Sellers::SellerFloatingTextDefinition> textSeller;
    std::shared_ptr<H::Processors::Sellers::SellerFloatingImageDefinition> imageSeller;
    std::shared_ptr<H::LevelGeneration::LevelGenerator> storeroom;
    std::shared_ptr<H::TweenFeedbacks::PunchScaleFeedback> dropPunch;
    std::shared_ptr<H::TweenFeedbacks::ShakeScaleFeedback> hitShake;
};

// Sizes are matched by item id. Any id not named here, the pencil included, gets the last size, so
// a new item in the data still has a body.
Vector3 ItemSize(const std::string& id) {
    if (id == "paper") return {0.42f, 0.05f, 0.32f};
    if (id == "wood") return {0.44f, 0.1f, 0.16f};
    if (id == "notebook") return {0.38f, 0.08f, 0.3f};
    return {0.4f, 0.08f, 0.14f};
}

// The definition owns its pool and the pool owns this prefab, so a shared_ptr in the closure would
// close a ring that never frees itself. The weak one is locked when an item is made, at which time
// Assets still holds the definition. The item kind is copied, so the prefab does not depend on the
// data vector.
engine::Prefab ItemPrefab(const ItemKind& kind, std::weak_ptr<H::Items::ItemDefinition> def) {
    return engine::Prefab(kind.id, [kind, def] {
        GameObject* go = GameObject::Create(kind.name);
        Prop("Look", engine::PrimitiveType::Box, {0, 0, 0}, ItemSize(kind.id), ColourOf(kind.colour),
             go->transform());
        // The cover is 0.08 thick, so its top is at 0.04. The label is centred at 0.041 and 0.005
        // thick, which lets it stand about 0.0035 proud instead of flickering in the same plane.
        if (kind.id == "notebook")
            Prop("Label", engine::PrimitiveType::Box, {0, 0.041f, 0}, {0.2f, 0.005f, 0.12f},
                 pal::Get(pal::kChalk), go->transform());
        if (kind.id == "pencil")
            for (int i = -1; i <= 1; ++i)
                Prop("Tip", engine::PrimitiveType::Box, {0.22f, 0, 0.04f * i}, {0.06f, 0.05f, 0.03f},
                     pal::Get(pal::kWoodDark), go->transform());
        go->AddComponent<H::Items::Item>()->_definition = def.lock();
        return go;
    });
}

// Makes a definition and a pool that refer to each other. The pool's Behaviour is still unset on
// return: the caller has to assign it, because the item prefab needs the finished definition
// first.
H::Items::ItemDefinitionPtr MakeDefinition(const std::string& name, bool visible) {
    auto def = std::make_shared<H::Items::ItemDefinition>();
    def->SetName(name);
    def->Visible = visible;
    def->Pool = std::make_shared<H::Items::ItemPool>();
    def->Pool->SetName(name);
    def->Pool->MaxSize = 40;
    def->Pool->SetItemDefinition(def);
    return def;
}

// Tools hang from the hand, so the parts lie below the origin, at negative y. An id other than
// "hammer" gets the two crossed blades, coral for "cutter" and grey for the rest. The same prefab
// serves the hand and the display stand.
engine::Prefab ToolPrefab(const ToolKind& kind) {
    return engine::Prefab(kind.id, [id = kind.id] {
        GameObject* go = GameObject::Create(id);
        Transform* t = go->transform();
        if (id == "hammer") {
            Prop("Handle", engine::PrimitiveType::Box, {0, -0.12f, 0}, {0.05f, 0.32f, 0.05f},
                 pal::Get(pal::kWood), t);
            Prop("Head", engine::PrimitiveType::Box, {0, -0.3f, 0.04f}, {0.1f, 0.08f, 0.2f},
                 pal::Get(pal::kGrey), t);
        } else {
            const Color c = pal::Get(id == "cutter" ? pal::kCoral : pal::kGrey);
            Prop("BladeA", engine::PrimitiveType::Box, {0.02f, -0.2f, 0}, {0.03f, 0.3f, 0.04f}, c, t)
                ->transform()
                ->SetLocalEulerAngles({0, 0, 8});
            Prop("BladeB", engine::PrimitiveType::Box, {-0.02f, -0.2f, 0}, {0.03f, 0.3f, 0.04f}, c, t)
                ->transform()
                ->SetLocalEulerAngles({0, 0, -8});
            Prop("Grip", engine::PrimitiveType::Box, {0, -0.03f, 0}, {0.1f, 0.08f, 0.04f},
                 pal::Get(pal::kBlue), t);
        }
        go->AddComponent<H::Gathering::GatheringTool>();
        return go;
    });
}

// The centre is local to the object. Callers give half the height as its y so the volume stands on
// the floor: a pad's box of height 1.0 centred at 0.5 reaches from 0 to 1. The object is returned
// so that calls can be chained.
GameObject* Trigger(GameObject* go, Vector3 size, Vector3 centre) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetCenter(centre);
    box->SetIsTrigger(true);
    return go;
}

// Blocks in two ways: the collider stops the teacher's body, and the obstacle source keeps the
// helpers' paths away. The centre is relative to the parent, in contrast to Pad and
// StationInventory. Use Prop for things that may be walked through.
GameObject* Solid(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Color colour) {
    GameObject* go = Prop(name, engine::PrimitiveType::Box, centre, size, colour, parent);
    go->AddComponent<engine::BoxCollider>();
    go->AddComponent<engine::NavMeshSource>()->SetKind(engine::NavMeshSourceKind::Obstacle);
    return go;
}

// Declared early because the two need each other: MakeAssets stores prefabs that call Source, and
// Source reads TheAssets. This holds only while those prefabs are stored and not instantiated
// inside MakeAssets, since entering the initialisation of a function's static a second time is
// undefined.
Assets& TheAssets();

// A source of supplies: its look, a solid core and the reach around it.
H::Gathering::GatherableSource* Source(Transform* parent, int kind, Vector3 pos, bool forGood, bool fixed);

// Lays out up to two sources: a single one at x 0, a pair at -0.9 and 0.9. A negative kind leaves
// its place empty. Sources made here are removed once gathered and are not navigation obstacles.
engine::Prefab SourceGroup(const char* name, std::vector<int> kinds) {
    return engine::Prefab(name, [name = std::string(name), kinds] {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<H::LevelGeneration::Group>();
        for (std::size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] >= 0)
                Source(go->transform(), kinds[i], {kinds.size() > 1 ? (i ? 0.9f : -0.9f) : 0.0f, 0, 0}, true,
                       false);
        return go;
    });
}

// The order follows the references: items before the sources that drop them, sources before the
// tools that work them, tools before database and lookup, and items again before recipes and
// sellers. Ids are turned into indices without a check here, so the data must already name only
// entries that exist.
std::shared_ptr<Assets> MakeAssets() {
    auto a = std::make_shared<Assets>();
    a->data = WorkshopData::Load();
    const WorkshopData& d = a->data;
    WorkshopVariables& v = WorkshopSave::Variables();
    for (const ItemKind& kind : d.items) {
        auto def = MakeDefinition(kind.name, true);
        // Being listed by either seller is enough; the count is used only as true or false, so an
        // id in both lists does no harm.
        def->Sellable = std::count(d.textSeller.begin(), d.textSeller.end(), kind.id) ||
                        std::count(d.imageSeller.begin(), d.imageSeller.end(), kind.id);
        def->SellValue = kind.sellValue;
        def->Sprite = kind.sprite;
        // A counter for this run: it is not among WorkshopVariables::All(), so the load on the
        // back is not kept with the workshop's variables.
        def->Variable = std::make_shared<H::Data::IntVariable>(kind.name + " carried", "", 0);
        def->Pool->Behaviour = ItemPrefab(kind, def);
        a->items.push_back(def);
    }
    // The cash is a counter, not carried items: paying takes from it and coins fly in for show.
    a->coin = MakeDefinition("Coin", false);
    // The very variable in the save, not a copy. It makes this definition work as a price: the
    // unlocker pads ask for the coin and so reach the cash.
    a->coin->Variable = Shared(v.cash);
    a->coin->Sprite = std::string(engine::sprites::kCoin);
    // Captures the coin weakly for the same reason as ItemPrefab: the definition owns the pool
    // that owns this closure.
    a->coin->Pool->Behaviour =
        engine::Prefab("Coin", [weak = std::weak_ptr<H::Items::ItemDefinition>(a->coin)] {
            GameObject* go = GameObject::Create("Coin");
            Prop("Face", engine::PrimitiveType::Cylinder, {0, 0, 0}, {0.3f, 0.03f, 0.3f},
                 pal::Get(pal::kYellow), go->transform())
                ->transform()
                ->SetLocalEulerAngles({90, 0, 0});
            go->AddComponent<H::Items::Item>()->_definition = weak.lock();
            return go;
        });

    a->dropPunch = std::make_shared<H::TweenFeedbacks::PunchScaleFeedback>();
    a->dropPunch->_targetScale = Vector3(0.25f);
    a->dropPunch->Duration = 0.3f;
    a->hitShake = std::make_shared<H::TweenFeedbacks::ShakeScaleFeedback>();
    a->hitShake->_targetScale = Vector3(0.12f);
    a->hitShake->Duration = 0.25f;
    for (const SourceKind& kind : d.sources) {
        auto def = std::make_shared<H::Gathering::GatherableDefinition>();
        def->SetName(kind.id);
        // The steps keep the order they have in the data, each as a pair of damage and items
        // dropped.
        for (auto [damage, drops] : kind.steps)
            def->HitPoints._value.push_back({damage, drops});
        // Called by hand because the definition is made in code. Keep it after the loop, so that
        // it finds the steps already filled in.
        def->OnEnable();
        // Drops come out of the item's own pool, so they carry the same definition object that
        // BuildTeacher compares against when it counts gathered items.
        def->GatheringOutputItemPool = a->items[static_cast<std::size_t>(d.ItemIndex(kind.drops))]->Pool;
        def->ItemSpawnRadius = 1.1f;
        def->IdleDuration = kind.regrowSeconds;
        def->UseFeedbacks = true;
        def->ItemSpawnedFeedback = a->dropPunch;
        def->TakeHitFeedback = a->hitShake;
        a->sources.push_back(def);
    }
    // Filled in the order of the data, because the saved list of owned tools holds indices in that
    // order. Reordering the tools in the data changes which ones an existing save owns.
    std::vector<H::Gathering::GatheringToolDefinition*> table;
    for (const ToolKind& kind : d.tools) {
        auto type = std::make_shared<H::Gathering::GatheringToolType>();
        type->TypeName = kind.id;
        type->_interactionAnimationId = kind.animation;
        auto tool = std::make_unique<H::Gathering::GatheringToolDefinition>();
        tool->SetName(kind.id);
        tool->gatheringToolType = type;
        tool->_toolSprite = "item/ruler";
        tool->_gatheringToolTemplate = ToolPrefab(kind);
        tool->_tier = kind.tier;
        tool->_baseDamage = kind.damage;
        tool->_useInterval = kind.interval;
        // Points at the shared definitions in a->sources. Source() gives the scene's stacks and
        // crates these same objects, so tool and source agree by identity and not by name.
        for (const std::string& w : kind.works)
            tool->_gatherables.push_back(a->sources[static_cast<std::size_t>(d.SourceIndex(w))]);
        // Taken before the unique_ptr is moved below; moving it leaves the definition at the same
        // address.
        table.push_back(tool.get());
        a->toolTypes.push_back(type);
        a->tools.push_back(std::move(tool));
    }
    a->toolDatabase = std::make_unique<H::Gathering::GatheringToolDefinitionDatabase>(table);
    a->toolDatabase->SetName("workshop tools");
    // Watches the saved list itself. The tool stands write to the same variable, so the lookup
    // needs no rebuilding after a purchase.
    a->toolLookup =
        std::make_unique<H::Gathering::GatheringToolDefinitionLookup>(a->toolDatabase.get(), &v.tools);
    for (const StationKind& s : d.stations) {
        std::shared_ptr<H::Processors::Transformers::TransformerDefinition> recipe;
        if (s.machine()) {
            recipe = std::make_shared<H::Processors::Transformers::TransformerDefinition>();
            // The inputs are a std::map, so they come out sorted by id and not in file order:
            // "paper" before "wood". The entries over the machine take their order and number from
            // this list.
            for (const auto& [id, n] : s.inputs)
                recipe->Ruleset.Inputs.push_back({a->items[static_cast<std::size_t>(d.ItemIndex(id))], n});
            for (const auto& [id, n] : s.outputs)
                recipe->Ruleset.Outputs.push_back({a->items[static_cast<std::size_t>(d.ItemIndex(id))], n});
            recipe->JumpHeight = 1.2f;
            recipe->JumpDuration = 0.35f;
        }
        // Pushed even when null, so that recipes[i] belongs to stations[i].
        a->recipes.push_back(recipe);
    }

    a->floatingText = std::make_shared<H::Economy::FloatingTextResourceAnimator>();
    a->floatingText->TextPool = std::make_shared<H::Economy::TextPool>();
    a->floatingText->TextPool->SetName("floating cash");
    a->floatingText->TextPool->Behaviour = engine::Prefab("FloatingCash", [] {
        GameObject* go = GameObject::Create("FloatingCash");
        auto* text = go->AddComponent<engine::TextMesh3D>();
        text->characterSize = 0.45f;
        text->color = pal::Get(pal::kYellow);
        return go;
    });
    a->floatingText->TextFloatingRandomRange = {0.4f, 1.4f};
    a->floatingText->FloatingDuration = 0.9f;
    a->floatingImage = std::make_shared<H::Economy::FloatingImageResourceAnimator>();
    // Ties the flying coins to the cash. BuildScreen gives this same animator to the coin in the
    // corner of the screen, which makes that coin the place they fly to.
    a->floatingImage->_resource = Shared(v.cash);
    a->floatingImage->_visualizationDuration = 0.7f;
    a->floatingImage->animatedResourceEntityPool = std::make_shared<H::Economy::AnimatedResourceEntityPool>();
    a->floatingImage->animatedResourceEntityPool->SetName("flying coins");
    a->floatingImage->animatedResourceEntityPool->Behaviour = engine::Prefab("FlyingCoin", [] {
        engine::Image* icon = Icon("FlyingCoin", nullptr, kCentre, {0, 0}, {40, 40}, engine::sprites::kCoin,
                                   pal::Get(pal::kYellow));
        icon->gameObject()->AddComponent<H::Economy::AnimatedResourceEntity>();
        return icon->gameObject();
    });
    // Keeps the order of the ids, which the sellers' lists use as priority.
    auto items = [&](const std::vector<std::string>& ids) {
        std::vector<H::Items::ItemDefinitionPtr> out;
        for (const std::string& id : ids)
            out.push_back(a->items[static_cast<std::size_t>(d.ItemIndex(id))]);
        return out;
    };
    a->textSeller = std::make_shared<H::Processors::Sellers::SellerFloatingTextDefinition>();
    a->textSeller->SellableItemDefinitions = items(d.textSeller);
    a->textSeller->IncomeResource = Shared(v.cash);
    a->textSeller->FloatingTextResourceAnimator = a->floatingText;
    a->imageSeller = std::make_shared<H::Processors::Sellers::SellerFloatingImageDefinition>();
    a->imageSeller->SellableItemDefinitions = items(d.imageSeller);
    // No IncomeResource is set here as it is for the text seller: the cash is bound to the
    // animator, as its _resource.
    a->imageSeller->FloatingImageResourceAnimator = a->floatingImage;

    auto level = std::make_shared<H::LevelGeneration::LevelGeneratorDefinition>();
    // Looked up once and captured by value in the groups. SourceGroup skips negative kinds, so a
    // group can be made even when one of them is absent.
    const int paper = d.SourceIndex("paperStack"), crate = d.SourceIndex("crate");
    level->_spawnableGroups = {{{SourceGroup("PaperPile", {paper})}},
                               {{SourceGroup("LooseCrate", {crate})}},
                               {{SourceGroup("CrateAndPaper", {crate, paper})}}};
    level->levelEndGroup = {{SourceGroup("StoreChest", {crate, crate})}};
    // A tile starts at its own origin and runs 4 metres along +x, with its centre point at 2 and
    // its end point at 4. Floor length and end point must stay equal for tiles to join without gap
    // or overlap: three laid end to end from x 12 reach x 24.
    level->_tile = engine::Prefab("StoreroomTile", [] {
        GameObject* go = GameObject::Create("StoreroomTile");
        Transform* t = go->transform();
        GameObject* floor = Prop("Floor", engine::PrimitiveType::Box, {2, -0.25f, 0}, {4, 0.5f, 4.4f},
                                 pal::Get(pal::kWoodDark), t);
        floor->AddComponent<engine::BoxCollider>();
        Prop("Planks", engine::PrimitiveType::Box, {2, 0.004f, 0}, {3.6f, 0.01f, 4.0f},
             pal::Get(pal::kWood, 0.6f), t);
        // The floor is 4.4 wide, so its edges are at 2.2 either way; a rail 0.2 thick centred at
        // 2.3 begins just there. The short ends stay open so one can walk from tile to tile.
        for (float z : {-2.3f, 2.3f}) {
            GameObject* rail = Prop("Rail", engine::PrimitiveType::Box, {2, 0.4f, z}, {4, 0.8f, 0.2f},
                                    pal::Get(pal::kCream), t);
            rail->AddComponent<engine::BoxCollider>();
        }
        auto* tile = go->AddComponent<H::LevelGeneration::Tile>();
        tile->_centerPoint = Point("Centre", t, {2, 0, 0}, 0)->transform();
        tile->_endPoint = Point("End", t, {4, 0, 0}, 0)->transform();
        tile->_spawnRange = {0.9f, 1.2f};
        tile->_heightOffsetForGroup = 0;
        return go;
    });
    a->storeroom = std::make_shared<H::LevelGeneration::LevelGenerator>();
    a->storeroom->SetName("storeroom");
    // One level definition, which is why the storeroom door asks for level 0.
    a->storeroom->_data = {level};
    a->storeroom->_townPortal = engine::Prefab("Portal", [] {
        GameObject* go = GameObject::Create("Portal");
        Prop("Ring", engine::PrimitiveType::Cylinder, {0, 0.02f, 0}, {1.4f, 0.02f, 1.4f},
             pal::Get(pal::kPurple), go->transform());
        Prop("Glow", engine::PrimitiveType::Cylinder, {0, 0.9f, 0}, {1.0f, 0.9f, 1.0f},
             pal::Get(pal::kSky, 0.35f), go->transform());
        Trigger(go, {1.2f, 1.6f, 1.2f}, {0, 0.8f, 0});
        go->AddComponent<H::LevelGeneration::Portal>();
        return go;
    });
    return a;
}

// The first call reads the data and makes the definitions; later scene builds in the same run
// reuse them, so an edited workshop.json takes effect in the next run. MakeAssets touches the
// save's state before this static is complete, so at exit the assets are destroyed first and their
// pointers to the saved variables stay good until then.
Assets& TheAssets() {
    static std::shared_ptr<Assets> assets = MakeAssets();
    return *assets;
}

// Position is local to the parent. The hall passes forGood false and fixed true: the source stays
// after gathering and helpers walk round it. The storeroom passes the reverse: the source goes
// once gathered, and no obstacle is added since the hall's floor is already baked when the
// storeroom is generated. Kinds other than "crate" take the look of a paper stack.
H::Gathering::GatherableSource* Source(Transform* parent, int kind, Vector3 pos, bool forGood, bool fixed) {
    const Assets& a = TheAssets();
    const bool crate = a.data.sources[static_cast<std::size_t>(kind)].id == "crate";
    GameObject* go = GameObject::Create(crate ? "Crate" : "PaperStack", parent);
    go->transform()->SetLocalPosition(pos);
    // The reach is 1.3 metres to each side while the solid core takes 0.4, which leaves a ring of
    // 0.9 metres in which the teacher can stand and gather.
    Trigger(go, {2.6f, 1.6f, 2.6f}, {0, 0.8f, 0});
    // The look has a node of its own, handed over below as the source's visual, so scaling it on a
    // hit leaves the trigger and the core at their size.
    GameObject* look = GameObject::Create("Look", go->transform());
    if (crate) {
        Prop("Box", engine::PrimitiveType::Box, {0, 0.4f, 0}, {0.9f, 0.8f, 0.9f}, pal::Get(pal::kWood),
             look->transform());
        for (float y : {0.15f, 0.65f})
            Prop("Band", engine::PrimitiveType::Box, {0, y, 0}, {0.94f, 0.08f, 0.94f},
                 pal::Get(pal::kWoodDark), look->transform());
    } else {
        // Sheets are 0.12 thick and 0.13 apart, so thin gaps show between them: the first is
        // centred at 0.07, the sixth at 0.72. Odd ones are shifted by 0.02 for an untidy pile.
        for (int i = 0; i < 6; ++i)
            Prop("Sheets", engine::PrimitiveType::Box, {0.02f * (i % 2), 0.07f + 0.13f * i, 0},
                 {0.8f, 0.12f, 0.6f}, pal::Get(i % 2 ? pal::kChalk : pal::kCream), look->transform());
    }
    GameObject* core = GameObject::Create("Core", go->transform());
    core->transform()->SetLocalPosition({0, 0.45f, 0});
    core->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.9f, 0.8f});
    if (fixed) {
        // The core is a bare object without a mesh, so the obstacle is given its size outright,
        // the same as the collider's.
        auto* nav = core->AddComponent<engine::NavMeshSource>();
        nav->SetKind(engine::NavMeshSourceKind::Obstacle);
        nav->SetSize({0.8f, 0.9f, 0.8f});
    }
    auto* source = go->AddComponent<H::Gathering::GatherableSource>();
    source->GatherableDefinition = a.sources[static_cast<std::size_t>(kind)];
    source->_visualTransform = look->transform();
    source->_destroyAfterGathered = forGood;
    return source;
}

// A floor pad in a colour with its trigger volume.
GameObject* Pad(const std::string& name, Transform* parent, Vector3 pos, Color colour, float size = 1.4f) {
    GameObject* go = GameObject::Create(name, parent);
    // World space, even though the pad has a parent. Callers therefore pass the full position; a
    // local offset here would put the pad near the middle of the hall.
    go->transform()->SetPosition(pos);
    Prop("Rim", engine::PrimitiveType::Box, {0, 0.006f, 0}, {size, 0.012f, size}, pal::Get(pal::kChalk),
         go->transform());
    // The rim's top is at 0.012 and the face's at 0.018, so the face is not drawn in the rim's
    // plane. It is 0.16 smaller and leaves a chalk border of 0.08 on each side.
    Prop("Face", engine::PrimitiveType::Box, {0, 0.012f, 0}, {size - 0.16f, 0.012f, size - 0.16f}, colour,
         go->transform());
    // The trigger is 0.2 narrower than the pad, 1.2 for the usual 1.4, so a toe on the border does
    // not set it off.
    return Trigger(go, {size - 0.2f, 1.0f, size - 0.2f}, {0, 0.5f, 0});
}

// A label in the world, tipped back to read from the camera's side.
engine::TextMesh3D* Sign(const std::string& name, Transform* parent, Vector3 pos, const std::string& text,
                         Color colour, float size = 0.4f) {
    GameObject* go = GameObject::Create(name, parent);
    // Local to the parent, unlike Pad: a sign moves with what it labels.
    go->transform()->SetLocalPosition(pos);
    auto* label = go->AddComponent<engine::TextMesh3D>();
    label->SetText(text);
    label->characterSize = size;
    label->color = colour;
    label->keepOnScreen = true; // a station at the side of the view keeps its sign readable
    go->transform()->SetLocalEulerAngles({50, 0, 0});
    return label;
}

// A world monitor entry: the item's picture on a small board and its number.
H::Interactables::MonitorEntrySpriteText* WorldEntry(Transform* parent, Vector3 pos) {
    GameObject* go = GameObject::Create("Entry", parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({50, 0, 0});
    GameObject* icon = Prop("Icon", engine::PrimitiveType::Quad, {-0.22f, 0, 0}, {0.36f, 0.36f, 1},
                            Color::White(), go->transform());
    // Unshaded, so the item's picture keeps its own colours and does not darken with the tilt of
    // the board.
    icon->GetComponent<engine::MeshRenderer>()->material()->SetShaded(false);
    GameObject* number = GameObject::Create("Count", go->transform());
    number->transform()->SetLocalPosition({0.2f, 0, 0});
    auto* text = number->AddComponent<engine::TextMesh3D>();
    text->characterSize = 0.34f;
    text->color = pal::Get(pal::kNavy);
    auto* entry = go->AddComponent<H::Interactables::MonitorEntrySpriteText>();
    entry->_worldImage = icon->GetComponent<engine::MeshRenderer>();
    entry->_worldText = text;
    return entry;
}

H::Storage::Inventory* StationInventory(const std::string& name, Transform* parent, Vector3 pos,
                                        H::Interactables::RowColumnHeight grid) {
    GameObject* go = GameObject::Create(name, parent);
    // World space, as in Pad. The inventory stacks at this object's own position, so moving the
    // object moves the goods.
    go->transform()->SetPosition(pos);
    auto* inv = go->AddComponent<H::Storage::Inventory>();
    inv->_inventoryVisible.StackingPoint = go->transform();
    inv->_inventoryInvisible.StackingPoint = go->transform();
    inv->SetVisibleCapacity(grid);
    // Nothing may be held out of sight, so the grid alone is the limit: {2, 1, 4, ...} holds 2 x 1
    // x 4 = 8 items.
    inv->SetInvisibleCapacity(0);
    return inv;
}

// Adds a new timer on each call, and one object may carry several, as a machine does. Pass on the
// returned pointer; looking the component up by type could give the wrong one.
H::Interactables::Timer* MakeTimer(GameObject* on, float seconds) {
    auto* timer = on->AddComponent<H::Interactables::Timer>();
    timer->_duration = seconds;
    return timer;
}

// ---- the building ------------------------------------------------------------------------------

void BuildShell(Transform* root) {
    // Half a metre thick and centred at -0.25, so the walking surface is exactly y 0, the height
    // that pads, rugs and triggers are measured from.
    GameObject* floor = Prop("Floor", engine::PrimitiveType::Box, {0, -0.25f, 0},
                             {2 * kHalfX, 0.5f, 2 * kHalfZ}, pal::Get(pal::kFloor), root);
    floor->AddComponent<engine::BoxCollider>();
    floor->AddComponent<engine::NavMeshSource>()->SetKind(engine::NavMeshSourceKind::Walkable);
    // The yard around the building (and under the storeroom), so no view ends in nothing.
    Prop("Yard", engine::PrimitiveType::Box, {10, -0.9f, 0}, {90, 0.5f, 70}, pal::Get(pal::kGreen, 0.9f),
         root);
    // Work areas drawn on the floor: supplies, machines, counters.
    Prop("SupplyRug", engine::PrimitiveType::Box, {-8.5f, 0.004f, 0.5f}, {5.5f, 0.01f, 16},
         pal::Get(pal::kWood, 0.35f), root);
    Prop("MachineRug", engine::PrimitiveType::Box, {4, 0.004f, 3.2f}, {9, 0.01f, 7.5f},
         pal::Get(pal::kSky, 0.3f), root);
    Prop("CounterRug", engine::PrimitiveType::Box, {4, 0.004f, -7.4f}, {10, 0.01f, 3},
         pal::Get(pal::kYellow, 0.3f), root);
    // Boxes are placed by their centre: half of 2.4 puts the walls from the floor up to full
    // height.
    const float h = kWallHeight / 2;
    const Color wall = pal::Get(pal::kCream);
    Solid("NorthWall", root, {0, h, kHalfZ}, {2 * kHalfX, kWallHeight, 0.3f}, wall);
    Solid("WestWall", root, {-kHalfX, h, 0}, {0.3f, kWallHeight, 2 * kHalfZ}, wall);
    // The east wall with the storeroom door (z 4.5 to 7.5) and the helpers' door.
    Solid("EastWallSouth", root, {kHalfX, h, -2.75f}, {0.3f, kWallHeight, 14.5f}, wall);
    // The southern piece runs from z -10 to 4.5 and this one from 7.5 to 10. The gap of 3 metres
    // between them is centred on z 6, where the storeroom door and its starting point are; move
    // all of these together.
    Solid("EastWallNorth", root, {kHalfX, h, 8.75f}, {0.3f, kWallHeight, 2.5f}, wall);
    // A Prop and so without a collider: it hangs from 2.0 to 2.4 over the doorway and must not
    // block it.
    Prop("StoreroomLintel", engine::PrimitiveType::Box, {kHalfX, kWallHeight - 0.2f, 6}, {0.32f, 0.4f, 3},
         pal::Get(pal::kWoodDark), root);
    // Only a picture of a door on the solid wall. Helpers do not pass through it; they appear at a
    // point just inside, set in BuildHelpers.
    Prop("HelperDoor", engine::PrimitiveType::Box, {kHalfX - 0.17f, 1, kHelperDoor.z}, {0.05f, 2, 1.2f},
         pal::Get(pal::kWoodDark), root);
    // A low south wall, so the camera sees over it.
    Solid("SouthWall", root, {0, 0.3f, -kHalfZ}, {2 * kHalfX, 0.6f, 0.3f}, wall);
    // Shelves of supplies along the north wall and a board.
    Solid("Shelf", root, {-8, 0.9f, 9.4f}, {6, 1.8f, 0.8f}, pal::Get(pal::kWoodDark));
    // Six boxes from x -10.3 to -5.8, within the shelf's -11 to -5. They are centred at 1.95 and
    // 0.3 high, so they rest on its top at 1.8.
    for (int i = 0; i < 6; ++i)
        Prop("Box", engine::PrimitiveType::Box, {-10.3f + 0.9f * i, 1.95f, 9.4f}, {0.7f, 0.3f, 0.6f},
             pal::Get(i % 2 ? pal::kBlue : pal::kCoral), root);
    Prop("Frame", engine::PrimitiveType::Box, {5, 1.5f, 9.84f}, {4.2f, 1.4f, 0.04f}, pal::Get(pal::kWoodDark),
         root);
    Prop("Board", engine::PrimitiveType::Box, {5, 1.5f, 9.8f}, {4, 1.2f, 0.05f}, pal::Get(pal::kBoard), root);
}

// Asks for its two kinds by name and passes the index straight on, so the data has to keep sources
// called "paperStack" and "crate".
void BuildSources(Transform* root, WorkshopController* c) {
    const WorkshopData& d = TheAssets().data;
    for (const Vector3& p : kPaperStacks)
        c->sources.push_back(Source(root, d.SourceIndex("paperStack"), p, false, true));
    for (const Vector3& p : kCrates)
        c->sources.push_back(Source(root, d.SourceIndex("crate"), p, false, true));
}

void BuildToolStands(Transform* root, WorkshopController* c, Transform* camera) {
    const Assets& a = TheAssets();
    // All three lists are as long as the tool list so that one index serves them all. Tool 0, and
    // tools beyond the available stands, keep empty entries, which readers must expect.
    c->toolSellers.resize(a.data.tools.size());
    c->toolStands.resize(a.data.tools.size());
    c->toolPads.resize(a.data.tools.size());
    engine::Ref<WorkshopController> ref(c);
    // Starts at 1 because the first tool is never for sale, and stops when either the tools or the
    // places run out: with two places, i is 1 and then 2.
    for (std::size_t i = 1; i < a.data.tools.size() && i - 1 < std::size(kToolStands); ++i) {
        const ToolKind& kind = a.data.tools[i];
        const Vector3 at = kToolStands[i - 1];
        Solid("ToolTable", root, at + Vector3(0, 0.4f, 1.2f), {1.6f, 0.8f, 0.8f}, pal::Get(pal::kWood));
        GameObject* stand = GameObject::Create("ToolOnShow", root);
        stand->transform()->SetPosition(at + Vector3(0, 1.1f, 1.2f));
        // The tweener works on this node between stand and tool. The tool's own scale and offset
        // are kept apart from it, and the price sign on the stand does not move along.
        GameObject* spinner = GameObject::Create("Spinner", stand->transform());
        GameObject* shown = ToolPrefab(kind).Instantiate(spinner->transform());
        shown->transform()->SetLocalScale(Vector3(2.2f));
        shown->transform()->SetLocalPosition({0, 0.5f, 0});
        // The tool on show is the same prefab as the one held in the hand, so its component is
        // switched off and only the look remains.
        if (auto* tool = shown->GetComponent<H::Gathering::GatheringTool>()) tool->SetEnabled(false);
        spinner->AddComponent<H::Interactables::InteractableTweener>();
        Sign("Price", stand->transform(), {0, 1.7f, -0.4f},
             Text("WorkshopTool_" + kind.id) + " $" + std::to_string(kind.price), pal::Get(pal::kNavy), 0.3f);
        GameObject* pad = Pad("ToolPad" + std::to_string(i), root, at, pal::Get(pal::kPurple));
        auto* seller = pad->AddComponent<H::Interactables::GatheringToolSeller>();
        // Both are the saved variables themselves, so what is paid and bought here is what the
        // save, the cash display and the tool lookup work with.
        seller->_money = Shared(WorkshopSave::Variables().cash);
        seller->_toolList = Shared(WorkshopSave::Variables().tools);
        seller->_floatingTextResourceAnimator = a.floatingText;
        seller->_gatheringToolDefinition = a.tools[i].get();
        seller->_price = kind.price;
        seller->_camera = camera;
        auto* watch = pad->AddComponent<PlayerPad>();
        // Reports the tool's index on stepping on and -1 on stepping off. The controller is held
        // through a Ref and tested first, since the callback may still fire after it is gone.
        watch->changed = [ref, i](bool on) {
            if (ref) ref->StandAtTool(on ? static_cast<int>(i) : -1);
        };
        c->toolSellers[i] = seller;
        c->toolStands[i] = stand;
        c->toolPads[i] = pad->transform();
    }
}

// A counter that buys from whoever stands at its pad: the pad collects into
// the counter's stock, and the seller sells from the stock.
template <class SellerT, class Definition>
SellerT* BuildCounter(Transform* root, const char* name, const char* title, Vector3 at, Color colour,
                      const std::shared_ptr<Definition>& definition, WorkshopController* c) {
    // Props and Solids below are placed relative to the counter, while the stock and the pad take
    // world positions and so add `at` again. The pad hangs on the root, on the hall's side of the
    // counter.
    GameObject* go = GameObject::Create(name, root);
    go->transform()->SetPosition(at);
    Transform* t = go->transform();
    Solid("Counter", t, {0, 0.5f, -0.9f}, {2.8f, 1.0f, 0.9f}, pal::Get(pal::kWood));
    Prop("Top", engine::PrimitiveType::Box, {0, 1.03f, -0.9f}, {3, 0.06f, 1.05f}, colour, t);
    Prop("Awning", engine::PrimitiveType::Box, {0, 2.3f, -1.2f}, {3.2f, 0.12f, 1.2f}, colour, t);
    for (float x : {-1.45f, 1.45f})
        Prop("Post", engine::PrimitiveType::Box, {x, 1.15f, -1.2f}, {0.1f, 2.3f, 0.1f},
             pal::Get(pal::kWoodDark), t);
    // Holds 2 x 2 x 4 = 16 items; this is the buffer between the pad, which fills it, and the
    // seller, which empties it.
    H::Storage::Inventory* stock = StationInventory(
        std::string(name) + "Stock", t, at + Vector3(-0.7f, 1.1f, -0.9f), {2, 2, 4, 0.32f, 0.46f, 0.12f});
    GameObject* bin = Point("SellingPoint", t, {0.9f, 1.1f, -0.9f}, 0);
    Prop("Till", engine::PrimitiveType::Box, {0.9f, 1.25f, -1.0f}, {0.5f, 0.35f, 0.4f}, pal::Get(pal::kNavy),
         t);

    GameObject* pad = Pad(std::string(name) + "Pad", root, at + Vector3(0, 0, 0.9f), colour);
    auto* collect = pad->AddComponent<H::Interactables::InventoryCollectorTriggerArea>();
    // Taken from the seller's own list, so the pad does not collect items that this counter cannot
    // sell, which would fill the stock for good.
    for (const auto& def : definition->SellableItemDefinitions)
        collect->_itemsToCollect.push_back({def, 0});
    collect->_collectingIntervalTimer = MakeTimer(pad, 0.12f);
    collect->_outputInventory = stock;

    auto* seller = go->AddComponent<SellerT>();
    seller->_definition = definition;
    seller->_inventory = stock;
    seller->_sellingPoint = bin->transform();
    seller->_timer = MakeTimer(go, 0.3f);
    // Adds one per event and ignores the number passed along. Both counters add to the same saved
    // total.
    seller->ItemSold.Add([](const H::Items::ItemDefinition*, int) {
        auto& sold = WorkshopSave::Variables().sold;
        sold.SetRuntimeValue(sold.RuntimeValue() + 1);
    });

    // The sign over the counter pops up, turned to the camera, while the teacher is near.
    GameObject* popup = GameObject::Create("Popup", t);
    // Turning and growing are split over two nodes: the constraint rotates the popup, while the
    // canvas under it is scaled.
    popup->transform()->SetLocalPosition({0, 2.9f, -1.2f});
    GameObject* canvas = GameObject::Create("Sign", popup->transform());
    Prop("Board", engine::PrimitiveType::Box, {0, 0, 0.03f}, {2.4f, 0.55f, 0.04f}, pal::Get(pal::kChalk),
         canvas->transform());
    auto* label = GameObject::Create("Title", canvas->transform())->AddComponent<engine::TextMesh3D>();
    label->SetText(Text(title));
    label->characterSize = 0.36f;
    label->color = pal::Get(pal::kNavy);
    // Starts tiny and inactive; the InteractablePopup on the pad is given this canvas to bring it
    // up.
    canvas->transform()->SetLocalScale(Vector3(H::Helpers::TweenHelper::Tiny()));
    canvas->SetActive(false);
    auto* look = popup->AddComponent<engine::LookAtConstraint>();
    look->rotationOffset = {0, 180, 0};
    // Off while the sign is hidden; the popup component receives the constraint along with the
    // canvas.
    look->constraintActive = false;
    auto* sign = pad->AddComponent<H::Interactables::InteractablePopup>();
    sign->_canvas = canvas;
    sign->_lookAtConstraint = look;
    // What waits in the stock, by kind.
    auto* monitor = go->AddComponent<H::Interactables::InventoryMonitor>();
    monitor->_inventory = stock;
    // Centres the row with entries 0.9 apart: one item sits at 0, two at -0.45 and 0.45, three at
    // -0.9, 0 and 0.9. The subtraction is unsigned, so the seller's list must not be empty.
    float x = -0.45f * static_cast<float>(definition->SellableItemDefinitions.size() - 1);
    for (const auto& def : definition->SellableItemDefinitions) {
        monitor->_itemDefinitions.push_back(def);
        monitor->_monitorEntry.push_back(WorldEntry(t, {x, 1.8f, -0.5f}));
        x += 0.9f;
    }
    // On the awning: seen over the counter from above (low down, the counter hides it from the pad's side
    // and the wall from the other), at its front edge so the sign that pops up over it stays clear.
    Sign("Name", t, {0, 2.42f, -1.72f}, Text(title), pal::Get(pal::kNavy), 0.3f);
    // The order of the calls is the order of this list. BuildHelpers delivers to the last entry,
    // so the counter built last is the one the helpers serve.
    c->sellerPads.push_back(pad->transform());
    return seller;
}

// An unlocker pad paid from the cash, its price and its bar over it.
H::Interactables::Unlocker* BuildUnlocker(Transform* root, const std::string& name, const std::string& title,
                                          Vector3 at, int price) {
    // Only makes the pad and returns its unlocker. What opens is decided elsewhere: the caller
    // stores it in a station, and BuildWorkshopScene attaches the listener by the station's index.
    GameObject* pad = Pad(name, root, at, pal::Get(pal::kGreen), 1.6f);
    auto* unlocker = pad->AddComponent<H::Interactables::Unlocker>();
    // The coin's Variable is the cash, so payment is taken from the counter in the save and not
    // from goods on the back.
    unlocker->_requiredResource = TheAssets().coin;
    unlocker->_requiredResourceAmount = price;
    unlocker->_spendingDuration = 1.2f;
    unlocker->_spendingSpeedCurve = engine::Ease::OutQuad;
    unlocker->_visualFeedbackSpawnRate = 32;
    unlocker->_jumpHeight = 1.2f;
    unlocker->_jumpDuration = 0.35f;
    unlocker->_jumpPoint = Point("JumpPoint", pad->transform(), {0, 0.3f, 0}, 0)->transform();
    auto* view = pad->AddComponent<UnlockerView>();
    view->unlocker = unlocker;
    // The view needs the full price beside the unlocker; the label below starts with the same
    // amount.
    view->price = price;
    view->label = Sign("Price", pad->transform(), {0, 1.05f, 0}, "$" + std::to_string(price),
                       pal::Get(pal::kNavy), 0.42f);
    // Behind the price, not only above it: the camera looks down steeply, so height alone would lay one on
    // the other.
    Sign("Title", pad->transform(), {0, 1.55f, 0.6f}, Text(title), pal::Get(pal::kGreen), 0.3f);
    GameObject* back = Prop("BarBack", engine::PrimitiveType::Box, {0, 0.7f, 0}, {1.2f, 0.12f, 0.04f},
                            pal::Get(pal::kCream), pad->transform());
    back->transform()->SetLocalEulerAngles({50, 0, 0});
    GameObject* fill = Prop("Fill", engine::PrimitiveType::Box, {0, 0, -0.6f}, {1, 1, 1},
                            pal::Get(pal::kGreen), back->transform());
    view->bar = fill->transform();
    return unlocker;
}

// Builds the whole machine at once, then leaves it inactive until it is paid for. The station must
// have a recipe with at least one output. `at` is a world position, and c->stations must already
// have its full length, as the result is stored by index.
void BuildMachine(Transform* root, WorkshopController* c, int station, Vector3 at) {
    const Assets& a = TheAssets();
    const StationKind& kind = a.data.stations[static_cast<std::size_t>(station)];
    const auto& recipe = a.recipes[static_cast<std::size_t>(station)];
    // The plinth is always there (the helpers walk round it); the machine stands on it once paid.
    Solid("Plinth", root, at + Vector3(0, 0.1f, 0.9f), {2.2f, 0.2f, 1.4f}, pal::Get(pal::kGrey));
    GameObject* go = GameObject::Create("Machine_" + kind.id, root);
    go->transform()->SetPosition(at);
    Transform* t = go->transform();
    // Just this id changes the body's colour and turns on the waiting queue; another machine is
    // orange and has none.
    const bool press = kind.id == "press";
    Prop("Body", engine::PrimitiveType::Box, {0, 0.75f, 0.9f}, {1.6f, 1.1f, 1.1f},
         pal::Get(press ? pal::kBlue : pal::kOrange), t);
    Prop("Chute", engine::PrimitiveType::Box, {0, 1.45f, 0.9f}, {0.7f, 0.3f, 0.7f}, pal::Get(pal::kNavy), t);
    // The hinge is at the back edge, with the lid's centre 0.35 in front of it, so turning the
    // hinge swings the lid open instead of spinning it about its middle.
    GameObject* hinge = GameObject::Create("LidHinge", t);
    hinge->transform()->SetLocalPosition({0, 1.62f, 1.25f});
    Prop("Lid", engine::PrimitiveType::Box, {0, 0, -0.35f}, {0.8f, 0.06f, 0.72f}, pal::Get(pal::kChalk),
         hinge->transform());
    GameObject* lidZone = GameObject::Create("LidTrigger", t);
    lidZone->transform()->SetLocalPosition({0, 0, 0});
    // Wide enough to cover both pads: they reach x -2.0 and 2.0 from the machine's centre, the
    // trigger 2.3 either way. The lid responds wherever one loads or unloads.
    auto* lid =
        Trigger(lidZone, {4.6f, 1.6f, 3.2f}, {0, 0.8f, 0})->AddComponent<H::Interactables::LidOpener>();
    lid->_lidTransform = hinge->transform();

    // Room for 2 x 1 x 4 = 8 items waiting, and 2 x 1 x 5 = 10 finished ones below.
    H::Storage::Inventory* input =
        StationInventory("Input", t, at + Vector3(-1.05f, 0.2f, 0.9f), {2, 1, 4, 0.36f, 0.46f, 0.12f});
    H::Storage::Inventory* output =
        StationInventory("Output", t, at + Vector3(1.15f, 0.2f, 0.9f), {2, 1, 5, 0.36f, 0.46f, 0.12f});
    auto* machine = go->AddComponent<H::Processors::Transformers::Transformer>();
    machine->_definition = recipe;
    machine->_inputInventory = input;
    machine->_outputInventory = output;
    machine->_transformationPoint = Point("Mouth", t, {0, 1.5f, 0.9f}, 0)->transform();
    machine->_transformationQueue = Point("Queue", t, {-0.3f, 1.65f, 0.6f}, 0)->transform();
    machine->_usePreTransformationQueue = press;
    machine->_transformationQueueLayout = {1, 3, 1, 0.3f, 0.3f, 0.1f};
    // Two separate timers on one object: the data's seconds for the work itself, and a short fixed
    // beat for taking items in.
    machine->_transformationTimer = MakeTimer(go, kind.seconds);
    machine->_collectingForTransformationTimer = MakeTimer(go, 0.2f);
    // Each event counts the recipe's whole output: with outputs of 1 and 2 the total rises by 3.
    // The recipe is captured as a shared_ptr, so the listener keeps it alive.
    machine->ItemProduced.Add([recipe] {
        int n = 0;
        for (const auto& out : recipe->Ruleset.Outputs)
            n += out.Count;
        auto& made = WorkshopSave::Variables().made;
        made.SetRuntimeValue(made.RuntimeValue() + n);
    });
    auto* monitor = go->AddComponent<H::Processors::Transformers::TransformerMonitor>();
    monitor->_transformer = machine;
    // Places the inputs so that the last is at -0.8, just left of the arrow: a single input sits
    // at -0.8, two at -1.6 and -0.8. More inputs extend the row to the left and leave the arrow
    // and the output in place.
    float x = -0.8f * static_cast<float>(recipe->Ruleset.Inputs.size());
    for (std::size_t i = 0; i < recipe->Ruleset.Inputs.size(); ++i, x += 0.8f)
        monitor->_inputs.push_back(WorldEntry(t, {x, 2.3f, 0.6f}));
    Sign("Arrow", t, {0.25f, 2.3f, 0.6f}, ">", pal::Get(pal::kNavy), 0.4f);
    for (std::size_t i = 0; i < recipe->Ruleset.Outputs.size(); ++i)
        monitor->_outputs.push_back(WorldEntry(t, {0.9f, 2.3f, 0.6f}));

    // Child of the machine, so it appears together with it and cannot be used before the station
    // is open.
    GameObject* in = Pad("InputPad", t, at + Vector3(-1.3f, 0, -0.6f), pal::Get(pal::kSky));
    auto* collect = in->AddComponent<H::Interactables::InventoryCollectorTriggerArea>();
    collect->_itemsToCollect = recipe->Ruleset.Inputs;
    collect->_collectingIntervalTimer = MakeTimer(in, 0.15f);
    collect->_outputInventory = input;
    GameObject* out = Pad("OutputPad", t, at + Vector3(1.3f, 0, -0.6f), pal::Get(pal::kYellow));
    auto* feed = out->AddComponent<H::Interactables::InventoryFeederTriggerArea>();
    feed->_inventory = output;
    feed->_timer = MakeTimer(out, 0.15f);
    // What the machine makes bobs over the pad it is taken from.
    GameObject* badge = GameObject::Create("Badge", out->transform());
    badge->transform()->SetLocalPosition({0, 0.4f, 0});
    // Instantiated straight from the template and not taken from the pool, so the badge uses up
    // none of the pool's items.
    GameObject* shown =
        recipe->Ruleset.Outputs.front().ItemDefinition->Pool->Behaviour.Instantiate(badge->transform());
    // Without the Item component the badge is only a picture, and nothing can take it for goods.
    if (auto* item = shown->GetComponent<H::Items::Item>()) engine::Destroy(item);
    badge->transform()->SetLocalScale(Vector3(0.6f));
    badge->AddComponent<H::Interactables::InteractableTweener>();

    WorkshopController::Station s;
    s.opened = go;
    // Hung on the root and not on the machine: under the inactive machine the pad could not be
    // stepped on, and the station could never be paid for.
    s.unlocker = BuildUnlocker(root, "Unlock_" + kind.id, "WorkshopStation_" + kind.id,
                               at + Vector3(0, 0, -0.6f), kind.price);
    s.inputPad = in->transform();
    s.outputPad = out->transform();
    s.machine = machine;
    // Comes last, after everything has been hung on the machine, so the parts below it are hidden
    // with it.
    go->SetActive(false);
    c->stations[static_cast<std::size_t>(station)] = s;
}

engine::Prefab HelperPrefab() {
    return engine::Prefab("Helper", [] {
        GameObject* go = GameObject::Create("Helper");
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->SetRadius(0.3f);
        agent->SetHeight(1.3f);
        agent->SetSpeed(2.8f);
        agent->SetAcceleration(12);
        agent->SetAngularSpeed(540);
        agent->SetStoppingDistance(0.05f);
        // Kinematic, so that the agent alone moves the helper and physics does not push it off its
        // path.
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* cap = go->AddComponent<engine::CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(1.4f);
        cap->SetCenter({0, 0.7f, 0});
        auto* mover = go->AddComponent<H::Workers::WorkerMover>();
        mover->_navigationAgent = agent;
        auto* animator = go->AddComponent<engine::Animator>();
        animator->SetController(Controller(kHelperController, "WorkshopHelper"));
        go->AddComponent<H::Actors::HumanoidAnimationManager>()->_animator = animator;
        engine::FigureLook look;
        look.top = pal::Get(pal::kOrange);
        look.bottom = pal::Get(pal::kNavy);
        look.hairStyle = engine::HairStyle::Bun;
        engine::Figure* fig = engine::FigureBuilder::Build(look, "HelperFigure", go->transform());
        auto* poser = fig->gameObject()->AddComponent<content::school::FigureWalkPoser>();
        poser->animator = animator;
        poser->bySpeed = true;
        GameObject* back = Point("Back", go->transform(), {0, 0.75f, -0.32f}, 0);
        auto* inv = go->AddComponent<H::Storage::Inventory>();
        // Like the teacher's, the load is stacked at a point behind the back; at 1 x 1 x 4 a
        // helper carries up to four items.
        inv->_inventoryVisible.StackingPoint = back->transform();
        inv->_inventoryInvisible.StackingPoint = back->transform();
        inv->SetVisibleCapacity({1, 1, 4, 0.3f, 0.3f, 0.12f});
        inv->SetInvisibleCapacity(0);
        return go;
    });
}

// Needs the counters and machines built before it, since it reads their pads. It covers the
// stations without a recipe: a locker, inactive until paid for, with one WorkerAssigner for each
// worker the data asks for.
void BuildHelpers(Transform* root, WorkshopController* c) {
    const WorkshopData& d = TheAssets().data;
    c->workerManager = std::make_shared<H::Workers::WorkerManager>();
    c->workerManager->workerMoverTemplate = HelperPrefab();
    GameObject* door = Point("HelperDoorway", root, kHelperDoor - Vector3(0.8f, 0, 0), 0);
    // Helpers carry what the machines make to the shop counter: the first helper the
    // first machine's, the next the next one's.
    std::vector<int> machines;
    // A machine station for which no place was left has no output pad, and is passed over so that
    // no helper is sent to it.
    for (std::size_t i = 0; i < d.stations.size(); ++i)
        if (d.stations[i].machine() && c->stations[i].outputPad) machines.push_back(static_cast<int>(i));
    std::size_t helper = 0;
    for (std::size_t i = 0; i < d.stations.size(); ++i) {
        const StationKind& kind = d.stations[i];
        if (kind.machine()) continue;
        // `helper` counts hiring stations, not all stations. With stations machine, helper,
        // machine, helper the two hiring ones get pads 0 and 1.
        const Vector3 at = kHelperPads[std::min(helper, std::size(kHelperPads) - 1)];
        GameObject* go = GameObject::Create("Helper_" + kind.id, root);
        go->transform()->SetPosition(at);
        Prop("Locker", engine::PrimitiveType::Box, {1.1f, 0.9f, 0}, {0.5f, 1.8f, 0.8f},
             pal::Get(pal::kOrange), go->transform());
        WorkshopController::Station s;
        s.opened = go;
        // With machines {0, 1}, helper 0 serves machine 0, helper 1 serves machine 1, and a third
        // would share machine 1. -1 means there is nothing to carry.
        const int from = machines.empty() ? -1 : machines[std::min(helper, machines.size() - 1)];
        // Without a machine or a counter the loop adds no assigner; the station itself is still
        // built and keeps its index.
        for (int w = 0; w < kind.workers && from >= 0 && !c->sellerPads.empty(); ++w) {
            auto* assigner = go->AddComponent<H::Workers::WorkerAssigner>();
            assigner->_workerManager = c->workerManager;
            assigner->_instantiatingPoint = door->transform();
            // Positions are copied now, which works because pads do not move after the build. The
            // machine may still be inactive: its pad has a position all the same.
            assigner->_loadPoint = c->stations[static_cast<std::size_t>(from)].outputPad->position();
            assigner->_unloadTarget = c->sellerPads.back()->position();
            assigner->_loadTime = 2;
            assigner->_unloadTime = 2;
            s.assigners.push_back(assigner);
        }
        s.unlocker = BuildUnlocker(root, "Unlock_" + kind.id, "WorkshopStation_" + kind.id, at, kind.price);
        // The assigners sit on this object, so they stay idle until the station is opened.
        go->SetActive(false);
        c->stations[i] = s;
        ++helper;
    }
}

// Only the doorway is built here. The rooms behind it come from the generator, with tile count and
// budget taken from the data.
void BuildStoreroom(Transform* root, WorkshopController* c) {
    const WorkshopData& d = TheAssets().data;
    GameObject* door = GameObject::Create("StoreroomDoor", root);
    door->transform()->SetPosition(kStoreroomDoor);
    Prop("Mat", engine::PrimitiveType::Box, {0, 0.01f, 0}, {1.3f, 0.02f, 2.4f}, pal::Get(pal::kPurple),
         door->transform());
    Sign("Title", door->transform(), {-0.4f, 1.5f, 0}, Text("WorkshopStoreroom"), pal::Get(pal::kPurple),
         0.3f);
    Trigger(door, {1.0f, 1.2f, 2.2f}, {0, 0.6f, 0});
    auto* trigger = door->AddComponent<H::LevelGeneration::LevelGenerationTrigger>();
    trigger->_levelGenerator = TheAssets().storeroom;
    trigger->_levelStartingPoint = Point("StoreroomStart", root, kStoreroomStart, 0)->transform();
    // The way back stands inside, beside the door: stepping in clears the storeroom.
    trigger->_backPortalSpawnPoint = {-3.2f, 0, -2.4f};
    // An index into the generator's _data, which holds a single level.
    trigger->_level = 0;
    trigger->_difficulty = d.storeroomBudget;
    trigger->_tileLength = d.storeroomTiles;
    c->storeroomDoor = door->transform();
    // The same shared generator that the trigger uses, so the controller sees the state of the
    // storeroom actually in play.
    c->storeroomGenerator = TheAssets().storeroom;
}

// ---- the teacher -------------------------------------------------------------------------------

void BuildTeacher(Transform* root, WorkshopController* c,
                  const std::shared_ptr<H::Actors::InputChannel>& channel) {
    const Assets& a = TheAssets();
    // Brings the moving body and its animator. The channel is the one the joystick writes to, and
    // it is the only link between the screen and the teacher.
    const kit::WalkingAvatar walker = kit::BuildWalkingAvatar(
        root, kTeacherStart, Controller(kTeacherController, "WorkshopTeacher"), channel);
    GameObject* avatar = walker.avatar;
    engine::Animator* animator = walker.animator;
    Teacher* teacher = content::skins::BuildTeacher(GameData::CharacterType(), avatar->transform());
    teacher->transform()->SetLocalPosition(Vector3(0));
    // One collider for the teacher, the capsule: the figure's box would make every pad count it twice.
    if (auto* box = teacher->GetComponent<engine::BoxCollider>()) engine::Destroy(box);
    auto* figure = teacher->GetComponent<engine::Figure>();
    // Two posers share the animator and the figure: this one for walking, the next for swinging
    // the tool.
    auto* poser = teacher->gameObject()->AddComponent<content::school::FigureWalkPoser>();
    poser->animator = animator;
    poser->bySpeed = true;
    auto* swing = teacher->gameObject()->AddComponent<ToolSwingPoser>();
    swing->animator = animator;
    swing->figure = figure;
    // The tool hangs at the end of the right arm and so follows its swing. A figure without that
    // arm falls back to the avatar itself, so the gatherer still gets a hand.
    Transform* hand = figure && figure->armR
                          ? Point("Hand", figure->armR.get(), {0, -0.5f, 0.08f}, 0)->transform()
                          : avatar->transform();

    GameObject* back = Point("Backpack", avatar->transform(), {0, 0.95f, -0.42f}, 0);
    auto* inv = avatar->AddComponent<H::Storage::Inventory>();
    inv->_inventoryVisible.StackingPoint = back->transform();
    inv->_inventoryInvisible.StackingPoint = back->transform();
    const Backpack& bp = a.data.backpack;
    // Rows times columns times layers is the most that can be carried; the defaults in Backpack
    // give 1 x 2 x 8 = 16.
    inv->SetVisibleCapacity({bp.rows, bp.columns, bp.layers, bp.rowOffset, bp.columnOffset, bp.layerOffset});
    inv->SetInvisibleCapacity(0);
    auto* registerer = avatar->AddComponent<H::Storage::InventoryRegisterer>();
    registerer->_inventory = inv;
    // Paper and wood reach the back only from the sources: each one is a gathered item.
    std::vector<const H::Items::ItemDefinition*> supplies;
    // Raw pointers are fine here, as Assets outlives the scene. Two sources that drop the same
    // item leave a duplicate, which the search below does not mind.
    for (const SourceKind& s : a.data.sources)
        supplies.push_back(a.items[static_cast<std::size_t>(a.data.ItemIndex(s.drops))].get());
    inv->ItemAdded.Add([supplies](H::Items::Item* item, int) {
        // Compares definitions by address. Made goods such as notebooks also land on the back,
        // from a machine's output pad, and are left out of the count.
        if (!item || std::find(supplies.begin(), supplies.end(), item->Definition()) == supplies.end())
            return;
        auto& gathered = WorkshopSave::Variables().gathered;
        gathered.SetRuntimeValue(gathered.RuntimeValue() + 1);
    });
    auto* gatherer = avatar->AddComponent<H::Gathering::Gatherer>();
    gatherer->gatheringToolDefinitionLookup = a.toolLookup.get();
    gatherer->_inventory = inv;
    gatherer->_playerHand = hand;
    auto* anim = avatar->AddComponent<H::Actors::HumanoidAnimationManager>();
    anim->_animator = animator;
    // Lets the animation follow the gathering; without it the Interaction parameters of the
    // teacher's controller would have no source.
    anim->_useGatherer = true;
    anim->_gatherer = gatherer;
    c->playerInventory = inv;
    // BuildWorkshopScene points the follow camera at this, so the teacher has to be built first.
    c->player = avatar->transform();
}

// ---- the screen --------------------------------------------------------------------------------

void BuildScreen(WorkshopController* c, const std::shared_ptr<H::Actors::InputChannel>& channel) {
    // Button callbacks hold this Ref and test it, so a press that arrives after the controller is
    // gone does nothing.
    engine::Ref<WorkshopController> ref(c);
    const ButtonStyle button = ClassroomButton();
    Transform* ct = MakeCanvas("WorkshopCanvas", 20)->transform();

    // The stick covers the screen without catching taps; its knob is the base's first child.
    GameObject* panel = Node("JoystickPanel", ct, kCentre, {0, 0}, kReferenceSize);
    panel->GetComponent<engine::RectTransform>()->Stretch();
    GameObject* stickGo = Node("Joystick", panel->transform(), kCentre, {0, 0}, kReferenceSize);
    stickGo->GetComponent<engine::RectTransform>()->Stretch();
    GameObject* base = Node("Base", stickGo->transform(), {0.5f, 0.22f}, {0, 0}, {120, 120});
    // Made before the ring to be the first child; its face hangs on it and so moves with the
    // finger.
    GameObject* knob = Node("Knob", base->transform(), kCentre, {0, 0}, {56, 56});
    Icon("Ring", base->transform(), kCentre, {0, 0}, {120, 120}, engine::sprites::kCircle,
         pal::Get(pal::kChalk, 0.35f));
    Icon("KnobFace", knob->transform(), kCentre, {0, 0}, {56, 56}, engine::sprites::kCircle,
         pal::Get(pal::kBlue, 0.85f));
    // One group on the base fades the ring and the knob together.
    auto* group = base->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.8f);
    auto* stick = stickGo->AddComponent<H::Actors::UIJoystick>();
    stick->_background = group;
    stick->inputChannel = channel;

    // Cash, top right: the coin is where the shop's income flies to.
    GameObject* hud = UiBox("CashHud", ct, {1, 1}, {-96, -44}, {170, 60}, pal::Get(pal::kNavy));
    engine::Image* coin = Icon("Coin", hud->transform(), {0, 0.5f}, {30, 0}, {40, 40}, engine::sprites::kCoin,
                               pal::Get(pal::kYellow));
    auto* target = coin->gameObject()->AddComponent<H::Economy::ResourceTargetImage>();
    // Shares its animator with the school shop's seller, which is how a sale at that counter finds
    // this coin.
    target->floatingImageResourceAnimator = TheAssets().floatingImage;
    target->_resourceImageScalable = coin->transform();
    // The text given here is a placeholder; the controller receives the label and has to write the
    // real amount.
    c->cashText =
        Label("Cash", hud->transform(), kCentre, {18, 0}, {110, 48}, "$0", TextStyle(30).Bold().OneLine());
    // The load on the back, under it.
    GameObject* load = UiBox("LoadHud", ct, {1, 1}, {-96, -112}, {170, 52}, pal::Get(pal::kNavy, 0.85f),
                             engine::sprites::kRounded, Taps::Ignore);
    kit::Term("Caption", load->transform(), {0, 0.5f}, {52, 0}, {90, 40}, "WorkshopLoad",
              TextStyle(20).OneLine());
    c->loadText =
        Label("Load", load->transform(), {1, 0.5f}, {-40, 0}, {70, 40}, "0", TextStyle(24).Bold().OneLine());

    MakeButton(
        "WorkshopBackButton", ct, {0, 1}, {84, -44}, {148, 64}, "ToClassroom", pal::Get(pal::kBlue),
        [ref] {
            if (ref) ref->BackToClassroom();
        },
        button);

    // The tool on the stand the teacher stands at, and its buy button.
    GameObject* offer = UiBox("ToolOffer", ct, kBottom, {0, 330}, {380, 150}, pal::Get(pal::kPurple));
    c->buyText =
        Label("Tool", offer->transform(), kTop, {0, -34}, {340, 48}, "", TextStyle(28).Bold().OneLine());
    MakeButton(
        "WorkshopBuyButton", offer->transform(), kBottom, {0, 45}, {200, 64}, "Buy", pal::Get(pal::kGreen),
        [ref] {
            if (ref) ref->BuyOfferedTool();
        },
        button);
    // Hidden from the start, since nobody stands at a tool yet; the controller gets the panel and
    // its text to show an offer.
    offer->SetActive(false);
    c->buyPanel = offer;
}

} // namespace

// Entry point for building the scene. The save is restored before anything is made, so stations
// and tools start from the saved values, and the definitions are made next, on the first build of
// the run. The builders then share the controller `c` and fill its lists one after another.
void BuildWorkshopScene(engine::Scene&) {
    shell::BuildPersistentObjects();
    WorkshopSave::EnsureRestored();
    Assets& a = TheAssets();

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    // Same place and angle as the follow camera below, so the picture does not jump when that one
    // takes over.
    camGo->transform()->SetPosition(kTeacherStart + kCameraOffset);
    camGo->transform()->SetEulerAngles({56, 0, 0});
    camGo->AddComponent<engine::Camera>()->SetFieldOfView(55);
    camGo->AddComponent<engine::CameraBrain>();

    // The navigation system bakes the floor when the scene has loaded; made now, it is
    // there to hear that before the first helper is hired.
    engine::Runtime::Current().GetSystem<engine::NavigationSystem>();
    engine::Runtime::BuildScope scope(engine::Runtime::Current());
    GameObject* world = GameObject::Create("Workshop");
    Transform* root = world->transform();
    auto* c = GameObject::Create("WorkshopController")->AddComponent<WorkshopController>();
    c->data = a.data;
    // Sized before the builders run, because they store stations by index. An entry that no
    // builder fills stays empty.
    c->stations.resize(a.data.stations.size());

    BuildShell(root);
    BuildSources(root, c);
    BuildToolStands(root, c, camGo->transform());
    BuildCounter<H::Processors::Sellers::SellerFloatingText>(
        root, "PaperBuyer", "WorkshopPaperBuyer", kTextSeller, pal::Get(pal::kCoral), a.textSeller, c);
    BuildCounter<H::Processors::Sellers::SellerFloatingImage>(
        root, "SchoolShop", "WorkshopSchoolShop", kImageSeller, pal::Get(pal::kGreen), a.imageSeller, c);
    // Counts places used, not stations: with machine, helper, machine the third station gets the
    // second place. Once the places are used up, further machine stations are not built.
    std::size_t machine = 0;
    for (std::size_t i = 0; i < a.data.stations.size(); ++i)
        if (a.data.stations[i].machine() && machine < std::size(kMachines))
            BuildMachine(root, c, static_cast<int>(i), kMachines[machine++]);
    // After the counters and machines, whose pads it reads; called earlier it would find no
    // machine and assign no workers.
    BuildHelpers(root, c);
    BuildStoreroom(root, c);
    engine::Ref<WorkshopController> ref(c);
    // Runs once the stations are complete and skips those without an unlocker. The listener keeps
    // the index and not a pointer into the vector.
    for (std::size_t i = 0; i < c->stations.size(); ++i)
        if (auto& u = c->stations[i].unlocker)
            u->_onUnlocked.Add([ref, i] {
                if (ref) ref->OpenStation(static_cast<int>(i));
            });

    // One channel for both ends: the teacher's body listens to it and the joystick writes to it.
    auto channel = std::make_shared<H::Actors::InputChannel>();
    BuildTeacher(root, c, channel);
    GameObject* follow = VirtualCam("PlayerCam", root, kTeacherStart + kCameraOffset, {56, 0, 0}, 20, 55);
    auto* followCam = follow->GetComponent<engine::VirtualCamera>();
    followCam->follow = c->player;
    followCam->followOffset = kCameraOffset;
    // Switched on only after it has its target and offset, so it does not start from an unset aim.
    follow->SetActive(true);
    BuildScreen(c, channel);
}

} // namespace content::workshop
