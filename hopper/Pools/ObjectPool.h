#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "hopper/Pools/PoolInformer.h"

#include <deque>
#include <string>

namespace Hopper::Pools {

// Recycles scene objects carrying a T. The pool is a data asset that
// outlives scenes; its idle objects wait under a root object in the scene
// they were made in (so a station that handed one back can die without
// taking it along), and when that scene goes the pool forgets them.
// At most MaxSize + 1 objects wait idle.
template <class T> class ObjectPool : public engine::Object {
public:
    int MaxSize = 10;
    // Builds an object carrying a T, for when no idle one is left.
    engine::Prefab Behaviour;

    // An idle object, active and loose in the world, or a new one.
    T* Get() {
        EnsureRoot();
        while (!_pooledObjectQueue.empty()) {
            engine::Ref<T> t = _pooledObjectQueue.front();
            _pooledObjectQueue.pop_front();
            if (!t) continue; // destroyed by someone else while idle
            t->transform()->SetParent(nullptr, true);
            t->gameObject()->SetActive(true);
            return t.get();
        }
        engine::GameObject* go = Behaviour ? Behaviour.Instantiate() : nullptr;
        return go ? go->GetComponent<T>() : nullptr;
    }

    // Takes the object back: idle under the pool's root, or destroyed when
    // more than MaxSize already wait.
    void Release(T* t) {
        if (!t) return;
        if (static_cast<int>(_pooledObjectQueue.size()) > MaxSize) {
            engine::Destroy(t->gameObject());
            return;
        }
        EnsureRoot();
        t->gameObject()->SetActive(false);
        t->transform()->SetParent(_poolInformer->transform(), false);
        _pooledObjectQueue.push_back(engine::Ref<T>(t));
    }

    std::size_t IdleCount() const { return _pooledObjectQueue.size(); }

private:
    void EnsureRoot() {
        if (_poolInformer) return;
        auto* root = engine::GameObject::Create("Pool " + name());
        _poolInformer = root->template AddComponent<PoolInformer>();
        _poolInformer->Destroyed.Add([self = engine::Ref<ObjectPool>(this)] {
            if (!self) return;
            // The scene is going: its idle objects go with it.
            self->_poolInformer.Reset();
            self->_pooledObjectQueue.clear();
        });
    }

    std::deque<engine::Ref<T>> _pooledObjectQueue;
    engine::Ref<PoolInformer> _poolInformer;
};

} // namespace Hopper::Pools
