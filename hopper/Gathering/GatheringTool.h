#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "hopper/Data/IndexLookup.h"
#include "hopper/Data/ObjectDatabase.h"
#include "hopper/Gathering/GatherableDefinition.h"

#include <memory>
#include <string>
#include <vector>

namespace Hopper::Gathering {

class GatherableSource;

// A kind of tool (scissors, a hammer): the avatar's interaction animation for it.
class GatheringToolType : public engine::Object {
public:
    std::string TypeName;
    int _interactionAnimationId = 0;
    int InteractionAnimationId() const { return _interactionAnimationId; }
};

// One tool the player can own: its rank, damage and pace, the sources it
// works, and the object shown in the hand.
class GatheringToolDefinition : public engine::Object, public Data::IDatabaseEntry {
public:
    std::shared_ptr<GatheringToolType> gatheringToolType;
    std::string _toolSprite;
    engine::Prefab _gatheringToolTemplate;
    int _tier = 0;
    int _baseDamage = 1;
    float _useInterval = 1;
    std::vector<GatherableDefinitionPtr> _gatherables;

    int DatabaseIndex() const override { return _databaseIndex; }
    void SetDatabaseIndex(int index) override { _databaseIndex = index; }
    int InteractionAnimationId() const {
        return gatheringToolType ? gatheringToolType->InteractionAnimationId() : 0;
    }
    bool CanGather(const GatherableDefinition* definition) const;

private:
    int _databaseIndex = -1;
};

using GatheringToolDefinitionDatabase = Data::ObjectDatabase<GatheringToolDefinition>;
// The owned tools: the definitions whose indices are in the saved tool list.
using GatheringToolDefinitionLookup = Data::IndexLookup<GatheringToolDefinition>;

// The tool in the actor's hand: every use interval it hits each source in reach.
class GatheringTool : public engine::Component {
public:
    const GatheringToolDefinition* _gatheringToolDefinition = nullptr;
    float _timer = 0;

    bool HasInteractableGatherable() const { return !GatherableSources().empty(); }
    // The live sources in reach, in the order they were handed over.
    const std::vector<engine::Ref<GatherableSource>>& GatherableSources() const;
    void AddSource(GatherableSource* source);
    void RemoveSource(GatherableSource* source);
    bool AllDepleted() const;

    void Update() override;

private:
    mutable std::vector<engine::Ref<GatherableSource>> _gatherableSources;
};

} // namespace Hopper::Gathering
