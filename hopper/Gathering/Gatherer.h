#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "hopper/Gathering/GatheringTool.h"
#include "hopper/Items/Item.h"

#include <vector>

namespace engine {
class Transform;
}
namespace Hopper::Storage {
class Inventory;
}

namespace Hopper::Gathering {

class GatherableSource;

// The actor's side of gathering: while the actor stands still by sources,
// it holds the best owned tool for them and collects what they drop into
// its inventory a moment after it lands.
class Gatherer : public engine::Component {
public:
    static constexpr float kCollectDelay = 0.7f;

    GatheringToolDefinitionLookup* gatheringToolDefinitionLookup = nullptr;
    engine::Ref<Storage::Inventory> _inventory;
    engine::Ref<engine::Transform> _playerHand;
    engine::Event<GatheringTool*> Starting;
    engine::Event<> Stopping;

    GatheringTool* ActiveGatheringTool() const { return _activeGatheringTool.get(); }
    // Sources that came in reach and are not yet handed to a tool.
    std::size_t PendingSources() const { return _gatherableSources.size(); }

    void SourceEntered(GatherableSource* source);
    void SourceLeft(GatherableSource* source);

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnDestroy() override;

private:
    struct Watched {
        engine::Ref<GatherableSource> source;
        engine::Event<std::vector<engine::Ref<Items::Item>>&>::Token gathered{};
        engine::Event<GatherableSource*>::Token destroying{};
    };

    const GatheringToolDefinition* BestToolFor(const GatherableSource& source) const;
    void Watch(GatherableSource* source);
    void Unwatch(GatherableSource* source);
    // Moves the source's dropped items that fit into the inventory.
    void Collect(GatherableSource* source);
    void DropTool();

    std::vector<engine::Ref<GatherableSource>> _gatherableSources;
    engine::Ref<GatheringTool> _activeGatheringTool;
    std::vector<Watched> watched_;
};

} // namespace Hopper::Gathering
