#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hopper/Interactables/MonitorEntrySpriteText.h"
#include "hopper/Interactables/RowColumnHeight.h"
#include "hopper/Items/ItemDefinition.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Image;
class Text;
class Transform;
} // namespace engine
namespace Hopper::Storage {
class Inventory;
}
namespace Hopper::Interactables {
class Timer;
}

namespace Hopper::Processors::Transformers {

using Interactables::MonitorEntrySpriteText;

// A recipe: these inputs make these outputs.
struct TransformerRuleset {
    std::vector<Items::ItemDefinitionCountPair> Inputs;
    std::vector<Items::ItemDefinitionCountPair> Outputs;
};

struct TransformerDefinition {
    TransformerRuleset Ruleset;
    float JumpHeight = 1;
    float JumpDuration = 0.4f;
};

// A production station: takes the recipe's inputs from its input inventory
// one per collecting tick, and once all are in runs its transformation timer
// and puts the outputs into its output inventory. Inputs fly straight into
// the machine, or wait in a visible queue until the recipe is complete.
class Transformer : public engine::Component {
public:
    std::shared_ptr<const TransformerDefinition> _definition;
    engine::Ref<Storage::Inventory> _inputInventory;
    engine::Ref<Storage::Inventory> _outputInventory;
    engine::Ref<engine::Transform> _transformationPoint;
    engine::Ref<engine::Transform> _transformationQueue;
    engine::Ref<Interactables::Timer> _transformationTimer;
    engine::Ref<Interactables::Timer> _collectingForTransformationTimer;
    bool _usePreTransformationQueue = false;
    Interactables::RowColumnHeight _transformationQueueLayout;

    // An input was taken: its definition and how many are still missing.
    engine::Event<const Items::ItemDefinition*, int> ItemAdded;
    engine::Event<> ItemProduced;

    const TransformerRuleset* Ruleset() const { return _definition ? &_definition->Ruleset : nullptr; }
    int Missing(const Items::ItemDefinition* input) const;
    bool transforming() const { return _transforming; }
    int queued() const { return static_cast<int>(_itemsOnTransformationQueue.size()); }
    // The recipe's outputs wait for room in the output inventory.
    bool waitingForRoom() const { return _waitingForRoom; }

    void Awake() override;
    void Update() override;

private:
    void AddToTransformation(Items::Item* item);
    void IntoMachine(Items::Item* item);
    bool TryProduce();
    bool AllIn() const;

    std::map<const Items::ItemDefinition*, int> _neededResources;
    std::vector<engine::Ref<Items::Item>> _itemsOnTransformationQueue;
    bool _transforming = false;
    bool _waitingForRoom = false;
};

// Shows how many of each input a transformer still misses, and its outputs.
class TransformerMonitor : public engine::Component {
public:
    engine::Ref<Transformer> _transformer;
    std::vector<engine::Ref<MonitorEntrySpriteText>> _inputs;
    std::vector<engine::Ref<MonitorEntrySpriteText>> _outputs;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    std::map<const Items::ItemDefinition*, engine::Ref<MonitorEntrySpriteText>> _itemMonitors;
    engine::Ref<Transformer> subscribed_;
    engine::Event<const Items::ItemDefinition*, int>::Token added_{};
    engine::Event<>::Token produced_{};
};

} // namespace Hopper::Processors::Transformers
