/*
 * Files live components by exact type and builds the sorted answer lists for typed queries from
 * those files. Attaching or removing bumps an epoch shared by all registries, which makes the kept
 * lists stale until the next query rebuilds them. Each component stores its own bucket and slot,
 * so removal needs no search.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>
#include <tuple>
#include <typeinfo>

namespace engine {

std::size_t detail::NextComponentQueryId() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void ComponentRegistry::Add(Component* c) {
    if (c->registry_) return;
    // Dereferencing gives the dynamic type, so the component must be fully constructed by now.
    const std::type_index type(typeid(*c));
    auto [it, added] = bucketOf_.try_emplace(type, static_cast<std::int32_t>(buckets_.size()));
    if (added) buckets_.emplace_back();
    Bucket& bucket = buckets_[static_cast<std::size_t>(it->second)];
    c->registry_ = this;
    c->registryBucket_ = it->second;
    c->registrySlot_ = static_cast<std::uint32_t>(bucket.items.size());
    c->registrySerial_ = ++nextSerial_;
    bucket.items.push_back(c);
    ++live_;
    ++epoch_;
}

void ComponentRegistry::Remove(Component* c) {
    if (c->registry_ != this) return;
    // The stored bucket is used rather than typeid, because in ~Component the dynamic type is
    // already just Component.
    auto& items = buckets_[static_cast<std::size_t>(c->registryBucket_)].items;
    const std::uint32_t slot = c->registrySlot_;
    if (slot + 1 != items.size()) {
        // The last item fills the gap: removing B from [A, B, C] leaves [A, C], and C's slot goes
        // from 2 to 1. Slots therefore lose attach order, which only the serial keeps.
        items[slot] = items.back();
        items[slot]->registrySlot_ = slot;
    }
    items.pop_back();
    c->registry_ = nullptr;
    c->registryBucket_ = -1;
    --live_;
    ++epoch_;
}

ComponentRegistry::Query& ComponentRegistry::QueryFor(std::size_t id) {
    if (id >= queries_.size()) queries_.resize(id + 1);
    return queries_[id];
}

void ComponentRegistry::Rebuild(Query& q, const Scene* active) {
    q.sorted.clear();
    for (std::size_t i = 0; i < buckets_.size(); ++i)
        if (q.matches[i] > 0)
            q.sorted.insert(q.sorted.end(), buckets_[i].items.begin(), buckets_[i].items.end());
    // The order of a walk: scene, the object's place in it, then the order of
    // attachment (an object's list only appends and removes in place).
    const auto key = [active](const Component* c) {
        const GameObject* go = c->gameObject_;
        // False sorts before true, so objects of the active scene come first.
        return std::make_tuple(go->scene_ != active, go->sceneIndex_, c->registrySerial_);
    };
    std::sort(q.sorted.begin(), q.sorted.end(),
              [&key](const Component* a, const Component* b) { return key(a) < key(b); });
    q.epoch = epoch_;
    q.active = active;
}

} // namespace engine
