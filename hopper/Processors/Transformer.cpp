/*
 * Turns input items into output items by a recipe. Update collects wanted inputs and
 * AddToTransformation lowers the count still missing for each; when all reach zero the
 * transformation begins. TryProduce then waits for room, makes the outputs and refills the counts
 * for the next batch. That map of missing counts is the state everything turns on.
 * TransformerMonitor listens to ItemAdded and ItemProduced and shows the counts as text.
 */
#include "hopper/Processors/Transformer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hopper/Helpers/HopperHelper.h"
#include "hopper/Helpers/ItemUtil.h"
#include "hopper/Interactables/Timer.h"
#include "hopper/Items/Item.h"
#include "hopper/Storage/Inventory.h"

#include <algorithm>

namespace Hopper::Processors::Transformers {

void Transformer::Awake() {
    _neededResources.clear();
    if (const TransformerRuleset* r = Ruleset())
        for (const auto& input : r->Inputs) {
            if (!input.ItemDefinition) continue;
            if (_neededResources.count(input.ItemDefinition.get()))
                engine::Log::Error("Transformer: the recipe lists " + input.ItemDefinition->name() + " twice",
                                   this);
            // For an input listed twice the later count replaces the earlier one; they are not
            // added up.
            _neededResources[input.ItemDefinition.get()] = input.Count;
        }
    if (_usePreTransformationQueue) _itemsOnTransformationQueue.reserve(6);
}

int Transformer::Missing(const Items::ItemDefinition* input) const {
    auto it = _neededResources.find(input);
    // An item outside the recipe counts as not missing, so Update does not collect it.
    return it == _neededResources.end() ? 0 : it->second;
}

bool Transformer::AllIn() const {
    return std::all_of(_neededResources.begin(), _neededResources.end(),
                       [](const auto& kv) { return kv.second <= 0; });
}

void Transformer::Update() {
    const TransformerRuleset* r = Ruleset();
    // An empty map would make AllIn true, so a recipe without inputs is stopped here.
    if (!r || _neededResources.empty()) return;
    // Production comes before collecting: a successful TryProduce refills the counts, so the next
    // batch can start collecting in the same Update. Until then every count is zero and the loop
    // below takes nothing.
    if (_transforming) {
        Interactables::Timer* timer = _transformationTimer.get();
        if (timer && !timer->IsCompleted()) timer->Tick();
        // Checked again after the tick, so production can follow in the frame that completes the
        // timer. When TryProduce fails, the timer stays completed and the attempt is repeated on
        // the next Update.
        if ((!timer || timer->IsCompleted()) && TryProduce()) {
            if (timer) timer->SetZero();
            _transforming = false;
        }
    }
    Storage::Inventory* input = _inputInventory.get();
    if (!input || input->IsEmpty()) return;
    for (const auto& wanted : r->Inputs) {
        const Items::ItemDefinition* def = wanted.ItemDefinition.get();
        Items::Item* item = nullptr;
        // Inputs already satisfied are passed over, which keeps surplus items in the inventory.
        // With no collecting timer, one pass takes up to one item of each input still missing.
        if (!def || Missing(def) <= 0 || !input->Contains(def, item)) continue;
        Interactables::Timer* timer = _collectingForTransformationTimer.get();
        if (timer && !timer->IsCompleted()) {
            timer->Tick();
            continue;
        }
        input->Remove(item);
        AddToTransformation(item);
        if (timer) timer->SetZero();
    }
}

void Transformer::IntoMachine(Items::Item* item) {
    const engine::Vector3 to =
        _transformationPoint ? _transformationPoint->position() : transform()->position();
    Helpers::ItemUtil::JumpToDisappearIntoPool(item, to, _definition->JumpHeight, 1,
                                               _definition->JumpDuration);
}

void Transformer::AddToTransformation(Items::Item* item) {
    engine::Tweens::Kill(item->transform());
    const Items::ItemDefinition* def = item->Definition();
    // Update calls this only while the count is above zero, so it does not drop below it. An input
    // of 2 goes to 1, then 0. A definition outside the recipe would be inserted here and become
    // -1.
    const int missing = --_neededResources[def];
    if (_usePreTransformationQueue && _transformationQueue) {
        const engine::Vector3 slot = Helpers::HopperHelper::GetPoint(queued(), _transformationQueueLayout);
        _itemsOnTransformationQueue.push_back(engine::Ref<Items::Item>(item));
        // Parented before the tweens start, because the slot is a position local to the queue.
        item->transform()->SetParent(_transformationQueue.get(), true);
        engine::DOLocalJump(item->transform(), slot, _definition->JumpHeight, 1, _definition->JumpDuration);
        engine::DOLocalRotate(item->transform(), {0, 0, 0}, _definition->JumpDuration);
    } else {
        IntoMachine(item);
    }
    ItemAdded.Invoke(def, missing);
    // Until the last input arrives, queued items stay in their slots. Then all of them are sent
    // into the machine together.
    if (!AllIn()) return;
    _transforming = true;
    for (auto& queuedItem : _itemsOnTransformationQueue)
        if (queuedItem) {
            // Detached from the queue first, since IntoMachine aims at a world position.
            queuedItem->transform()->SetParent(nullptr, true);
            IntoMachine(queuedItem.get());
        }
    // Emptied so that the next batch does not send these items again.
    _itemsOnTransformationQueue.clear();
}

bool Transformer::TryProduce() {
    if (!AllIn()) return false;
    const TransformerRuleset* r = Ruleset();
    Storage::Inventory* output = _outputInventory.get();
    if (!output) return false;
    // All the outputs or none: a full output waits for room instead of overflowing.
    int visible = 0, hidden = 0;
    // Totals are kept apart because visible and hidden items go to separate stores, each with its
    // own capacity.
    for (const auto& out : r->Outputs)
        if (out.ItemDefinition && out.Count > 0)
            (out.ItemDefinition->Visible ? visible : hidden) += out.Count;
    // Filling a store exactly is allowed: 8 items plus 2 in a capacity of 10 passes, while 9 plus
    // 2 waits. One full store holds back the outputs meant for the other as well.
    if (output->_inventoryVisible.Count() + visible >
            output->_inventoryVisible._rowColumnHeight.GetCapacity() ||
        output->_inventoryInvisible.Count() + hidden > output->_inventoryInvisible._capacity) {
        _waitingForRoom = true;
        return false;
    }
    _waitingForRoom = false;
    for (const auto& out : r->Outputs) {
        if (!out.ItemDefinition || out.Count <= 0 || !out.ItemDefinition->Pool) continue;
        for (int k = 0; k < out.Count; ++k)
            if (Items::Item* made = out.ItemDefinition->Pool->Get()) {
                made->transform()->SetPosition(transform()->position());
                output->Add(made); // to the store its definition names
            }
    }
    // Refilled after the outputs are made and before the event, so listeners already find the new
    // batch's counts. From here Missing is positive again and collecting resumes.
    for (const auto& input : r->Inputs)
        if (input.ItemDefinition) _neededResources[input.ItemDefinition.get()] = input.Count;
    ItemProduced.Invoke();
    return true;
}

// ---- monitor ------------------------------------------------------------------

void TransformerMonitor::Awake() {
    // Resolved here because OnEnable subscribes through this reference.
    if (!_transformer) _transformer = GetComponentInParent<Transformer>();
    const TransformerRuleset* r = _transformer ? _transformer->Ruleset() : nullptr;
    if (!r) return;
    if (_inputs.size() < r->Inputs.size())
        engine::Log::Error("Not enough text fields to monitor! Add new text fields so monitor can show them",
                           this);
    else if (_inputs.size() > r->Inputs.size())
        engine::Log::Error("Too much text fields to monitor! Remove the excessive text fields", this);
    // Only as far as both lists go.
    for (std::size_t i = 0; i < r->Inputs.size() && i < _inputs.size(); ++i) {
        const auto& in = r->Inputs[i];
        if (!in.ItemDefinition || !_inputs[i]) continue;
        // Keyed by definition, so ItemAdded can find the right field without knowing its place in
        // the recipe.
        _itemMonitors[in.ItemDefinition.get()] = _inputs[i];
        _inputs[i]->Initialize(in.ItemDefinition->Sprite, std::to_string(in.Count));
    }
    // Output fields are filled once, as the handlers below update input fields only.
    for (std::size_t i = 0; i < r->Outputs.size() && i < _outputs.size(); ++i)
        if (r->Outputs[i].ItemDefinition && _outputs[i])
            _outputs[i]->Initialize(r->Outputs[i].ItemDefinition->Sprite,
                                    std::to_string(r->Outputs[i].Count));
}

void TransformerMonitor::OnEnable() {
    Transformer* t = _transformer.get();
    if (!t) return;
    // Kept separately so OnDisable unsubscribes from this same transformer even if _transformer
    // has been reassigned since.
    subscribed_ = t;
    // The handlers hold a reference that can be tested, so a call after the monitor is gone
    // returns early.
    engine::Ref<TransformerMonitor> self(this);
    added_ = t->ItemAdded.Add([self](const Items::ItemDefinition* def, int missing) {
        if (!self) return;
        if (auto it = self->_itemMonitors.find(def); it != self->_itemMonitors.end() && it->second)
            it->second->SetText(std::to_string(missing));
    });
    // Puts the full recipe counts back: an input of 3 reads 3, 2, 1, 0 while collecting, then 3
    // again after production.
    produced_ = t->ItemProduced.Add([self] {
        if (!self || !self->_transformer || !self->_transformer->Ruleset()) return;
        for (const auto& in : self->_transformer->Ruleset()->Inputs)
            if (auto it = self->_itemMonitors.find(in.ItemDefinition.get());
                it != self->_itemMonitors.end() && it->second)
                it->second->SetText(std::to_string(in.Count));
    });
}

void TransformerMonitor::OnDisable() {
    if (Transformer* t = subscribed_.get()) {
        t->ItemAdded.Remove(added_);
        t->ItemProduced.Remove(produced_);
    }
    // Cleared so that a repeated OnDisable does not remove the handlers twice.
    subscribed_.Reset();
}

} // namespace Hopper::Processors::Transformers
