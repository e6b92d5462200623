/*
 * Tracks the sources in reach, equips a tool for them and moves their drops into the inventory.
 * Trigger events fill a pending list; Update picks a tool from its first entry, hands the pending
 * sources to it and subscribes to their events through Watch. A drop schedules Collect after a
 * short delay, while a source about to be destroyed is collected from immediately. When the tool's
 * last source leaves, SourceLeft destroys the tool, and a later Update makes a new one if needed.
 */
#include "hopper/Gathering/Gatherer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "hopper/Gathering/GatherableSource.h"
#include "hopper/Storage/Inventory.h"

#include <algorithm>

namespace Hopper::Gathering {

void Gatherer::OnTriggerEnter(engine::Collider& other) {
    SourceEntered(other.gameObject()->GetComponent<GatherableSource>());
}

void Gatherer::OnTriggerExit(engine::Collider& other) {
    SourceLeft(other.gameObject()->GetComponent<GatherableSource>());
}

void Gatherer::SourceEntered(GatherableSource* source) {
    if (!source) return;
    for (const auto& r : _gatherableSources)
        if (r.get() == source) return;
    _gatherableSources.push_back(engine::Ref<GatherableSource>(source));
}

void Gatherer::SourceLeft(GatherableSource* source) {
    if (!source) return;
    // The source may still be pending or already with the tool, so both places are cleared; dead
    // references go too.
    std::erase_if(_gatherableSources, [source](const auto& r) { return !r || r.get() == source; });
    GatheringTool* tool = _activeGatheringTool.get();
    if (!tool) return;
    tool->RemoveSource(source);
    Unwatch(source);
    if (!tool->HasInteractableGatherable()) {
        DropTool();
        Stopping.Invoke();
    }
}

void Gatherer::Update() {
    std::erase_if(_gatherableSources, [](const auto& r) { return !r; });
    Storage::Inventory* inventory = _inventory.get();
    GatheringTool* tool = _activeGatheringTool.get();
    // A blocked inventory pauses the work: the tool and the pending sources are kept, and Stopping
    // is raised on every such update.
    if (inventory && !inventory->Interactable()) {
        Stopping.Invoke();
        if (tool) tool->SetEnabled(false);
        return;
    }
    if (!_gatherableSources.empty() && !tool) {
        const GatheringToolDefinition* best = BestToolFor(*_gatherableSources.front());
        // The sources stay pending, so the search repeats on the next update and finds a suitable
        // tool once one is owned.
        if (!best) return;
        engine::GameObject* go = best->_gatheringToolTemplate
                                     ? best->_gatheringToolTemplate.Instantiate(_playerHand.get())
                                     : nullptr;
        if (!go) go = engine::GameObject::Create("GatheringTool", _playerHand.get());
        tool = go->GetComponent<GatheringTool>();
        if (!tool) tool = go->AddComponent<GatheringTool>();
        // Needed before the tool can work, as its Update returns early without a definition.
        tool->_gatheringToolDefinition = best;
        _activeGatheringTool = tool;
    }
    if (!tool) return;
    tool->SetEnabled(true);
    Starting.Invoke(tool);
    // Tested before the handover below, so sources added in this update count from the next one.
    if (tool->AllDepleted()) {
        Stopping.Invoke();
        tool->SetEnabled(false);
    }
    // Goes from newest to oldest: pending A, B reach the tool as B, A. AddSource and Watch both
    // ignore a source they already have, so re-entering is harmless.
    for (auto it = _gatherableSources.rbegin(); it != _gatherableSources.rend(); ++it) {
        tool->AddSource(it->get());
        Watch(it->get());
    }
    _gatherableSources.clear();
}

const GatheringToolDefinition* Gatherer::BestToolFor(const GatherableSource& source) const {
    if (!gatheringToolDefinitionLookup) return nullptr;
    const GatheringToolDefinition* best = nullptr;
    for (const GatheringToolDefinition* tool : gatheringToolDefinitionLookup->AvailableObjects())
        if (tool && tool->CanGather(source.GatherableDefinition.get()) &&
            (!best || tool->_tier > best->_tier))
            best = tool;
    return best;
}

void Gatherer::Watch(GatherableSource* source) {
    for (const auto& w : watched_)
        if (w.source.get() == source) return;
    Watched w{engine::Ref<GatherableSource>(source)};
    engine::Ref<Gatherer> self(this);
    // The delayed call may outlive either object, so both are held as Ref and tested when it
    // fires.
    engine::Ref<GatherableSource> src(source);
    w.gathered = source->GatheredItemInstantiated.Add([self, src](std::vector<engine::Ref<Items::Item>>&) {
        if (!self) return;
        // The 0.7 s delay outlasts the 0.3 s jump of a drop. Unwatch doesn't cancel a call already
        // scheduled, so drops are still collected if the actor walks off meanwhile.
        engine::Tweens::DelayedCall(
            kCollectDelay,
            [self, src] {
                if (self && src) self->Collect(src.get());
            },
            false)
            .SetTarget(self.get());
    });
    // The last drop is usually still in the air when a source that goes for
    // good is destroyed: collect it now, and let the tool forget the source.
    w.destroying = source->Destroying.Add([self](GatherableSource* gone) {
        if (!self) return;
        // Collect first: SourceLeft removes the subscriptions and may destroy the tool.
        self->Collect(gone);
        self->SourceLeft(gone);
    });
    watched_.push_back(std::move(w));
}

void Gatherer::Unwatch(GatherableSource* source) {
    for (auto it = watched_.begin(); it != watched_.end(); ++it) {
        if (it->source.get() != source) continue;
        if (it->source) {
            it->source->GatheredItemInstantiated.Remove(it->gathered);
            it->source->Destroying.Remove(it->destroying);
        }
        // Erasing invalidates the iterator, so return at once; Watch keeps at most one entry per
        // source.
        watched_.erase(it);
        return;
    }
}

void Gatherer::Collect(GatherableSource* source) {
    Storage::Inventory* inventory = _inventory.get();
    if (!inventory || !source) return;
    // A drop the inventory has no room for stays on the ground with the
    // source (collected with the next drop, or pooled when the source goes).
    std::erase_if(source->_instantiatedItems, [inventory](const engine::Ref<Items::Item>& item) {
        // The predicate also does the moving: true takes the item off the source's list, either
        // because it is gone or because the inventory now has it. Room is tested item by item,
        // after the earlier ones were added.
        if (!item) return true;
        if (!inventory->CanAdd(item->Definition())) return false;
        inventory->Add(item.get());
        return true;
    });
}

void Gatherer::DropTool() {
    if (GatheringTool* tool = _activeGatheringTool.get())
        engine::Runtime::Current().Destroy(tool->gameObject());
    // Cleared here so that the next Update sees no tool, whenever the destruction itself takes
    // effect.
    _activeGatheringTool = nullptr;
}

void Gatherer::OnDestroy() {
    // Living sources would otherwise keep handlers for a gatherer that no longer exists.
    for (auto& w : watched_) {
        if (!w.source) continue;
        w.source->GatheredItemInstantiated.Remove(w.gathered);
        w.source->Destroying.Remove(w.destroying);
    }
    watched_.clear();
}

} // namespace Hopper::Gathering
