#pragma once

#include <cstddef>
#include <cstdint>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Scene;

namespace detail {
std::size_t NextComponentQueryId();
template <class T> std::size_t ComponentQueryId() {
    static const std::size_t id = NextComponentQueryId();
    return id;
}
} // namespace detail

// The live components of every type, kept as components are attached and
// freed, so "every component of type T" reads a short list instead of walking
// both scenes with a cast per component (the automatic player and the systems
// ask many times a frame). Components are filed by their exact type; a query
// for T gathers the files whose type is T or derives from it, and keeps that
// answer, in scene order, until something is attached, freed or moved.
//
// Weighed and dropped: one list per queried base type kept up to date at
// attach time (a cast per component per queried type on every attach, and a
// component in many lists), and keeping the lists in scene order as they
// change (scenes remove objects by swapping with the last, so the order moves
// under any list; sorting once per change is cheaper than following it).
class ComponentRegistry {
public:
    ComponentRegistry() = default;
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    void Add(Component* c);
    void Remove(Component* c);

    // Every live component whose type is T or derives from T, in the order a
    // walk would meet them: the active scene, then the other; objects in their
    // scene's order; an object's components in the order they were added.
    // Valid until the next attach, free or scene change.
    template <class T> const std::vector<Component*>& OfType(const Scene* active) {
        Query& q = QueryFor(detail::ComponentQueryId<T>());
        if (q.epoch != epoch_ || q.active != active) {
            ExtendMatches(q, [](Component* c) { return dynamic_cast<T*>(c) != nullptr; });
            Rebuild(q, active);
        }
        return q.sorted;
    }

    // Whether a component filed here is a T: what dynamic_cast would say,
    // which depends on its exact type only, so it is worked out once per type
    // (a cast that fails walks the whole class tree, and most asked are not a T).
    template <class T, class C> bool IsA(const C* c) {
        Query& q = QueryFor(detail::ComponentQueryId<T>());
        const auto b = static_cast<std::size_t>(c->registryBucket_);
        if (b >= q.matches.size()) q.matches.resize(b + 1, -1);
        if (q.matches[b] < 0) q.matches[b] = dynamic_cast<const T*>(c) != nullptr;
        return q.matches[b] > 0;
    }

    std::size_t liveCount() const { return live_; }

    // Scenes call this when their object order changes (objects taken or adopted).
    static void OrderChanged() { ++epoch_; }

private:
    struct Bucket {
        std::vector<Component*> items;
    };
    struct Query {
        // Per bucket: 1 its type is a T, 0 it is not, -1 not known yet (empty when seen).
        std::vector<signed char> matches;
        std::vector<Component*> sorted;
        std::uint64_t epoch = ~std::uint64_t(0);
        const Scene* active = nullptr;
    };

    Query& QueryFor(std::size_t id);
    template <class IsA> void ExtendMatches(Query& q, IsA isA) {
        q.matches.resize(buckets_.size(), -1);
        for (std::size_t i = 0; i < buckets_.size(); ++i)
            if (q.matches[i] < 0 && !buckets_[i].items.empty()) q.matches[i] = isA(buckets_[i].items.front());
    }
    void Rebuild(Query& q, const Scene* active);

    std::unordered_map<std::type_index, std::int32_t> bucketOf_;
    std::vector<Bucket> buckets_;
    std::vector<Query> queries_;
    std::size_t live_ = 0;
    std::uint64_t nextSerial_ = 0;
    static inline std::uint64_t epoch_ = 0;
};

} // namespace engine
