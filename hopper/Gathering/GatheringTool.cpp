/*
 * Keeps the list of sources a tool is working and hits them at a fixed interval. Gatherer adds and
 * removes sources and switches the tool on and off; Update passes the definition's damage to
 * TakeHit.
 */
#include "hopper/Gathering/GatheringTool.h"

#include "engine/core/Time.h"
#include "hopper/Gathering/GatherableSource.h"

#include <algorithm>

namespace Hopper::Gathering {

bool GatheringToolDefinition::CanGather(const GatherableDefinition* definition) const {
    // Matches by identity, not by content; a null definition matches nothing.
    return std::any_of(_gatherables.begin(), _gatherables.end(),
                       [definition](const auto& d) { return d && d.get() == definition; });
}

const std::vector<engine::Ref<GatherableSource>>& GatheringTool::GatherableSources() const {
    // Reading the list also prunes dead references, so don't call this while iterating over the
    // result.
    std::erase_if(_gatherableSources, [](const auto& r) { return !r; });
    return _gatherableSources;
}

void GatheringTool::AddSource(GatherableSource* source) {
    if (!source) return;
    for (const auto& r : _gatherableSources)
        if (r.get() == source) return;
    _gatherableSources.push_back(engine::Ref<GatherableSource>(source));
}

void GatheringTool::RemoveSource(GatherableSource* source) {
    std::erase_if(_gatherableSources, [source](const auto& r) { return !r || r.get() == source; });
}

bool GatheringTool::AllDepleted() const {
    const auto& sources = GatherableSources();
    // True for an empty list. The pruning above makes it fine to dereference without a test.
    return std::all_of(sources.begin(), sources.end(), [](const auto& s) { return s->Depleted; });
}

void GatheringTool::Update() {
    if (!_gatheringToolDefinition) return;
    _timer += engine::Time::deltaTime();
    if (_timer < _gatheringToolDefinition->_useInterval) return;
    // Keeps the remainder so the pace doesn't drift: with an interval of 1, a timer at 1.25 hits
    // and restarts from 0.25.
    _timer -= _gatheringToolDefinition->_useInterval;
    // A hit may destroy a source and change the list: hit a copy.
    const std::vector<engine::Ref<GatherableSource>> sources = GatherableSources();
    for (const auto& source : sources)
        if (source) source->TakeHit(_gatheringToolDefinition->_baseDamage);
}

} // namespace Hopper::Gathering
