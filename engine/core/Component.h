#pragma once

#include "engine/core/Object.h"

#include <cstdint>

namespace engine {

class GameObject;
class Transform;
class Collider;
class ComponentRegistry;
class Routine;

// Handle to a running routine, for StopCoroutine. Zero means none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Everything attached to a GameObject. The hooks are called by the engine:
// Awake once when the object is first active, OnEnable/OnDisable on every
// change of (enabled && activeInHierarchy), Start once before the first
// Update, OnDestroy after OnDisable when the object or component dies.
class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines run after Update, on the owner's object; they stop when that
    // object is deactivated or destroyed. The first segment runs at once.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Engine hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // A small dense number for the component's exact type, the same for every
    // component of that type in this runtime (-1 before it is attached): lets
    // systems keep per-type facts in a flat table instead of casting again.
    std::int32_t exactTypeId() const { return registryBucket_; }

    // Whether the engine should call Update/LateUpdate/FixedUpdate at all.
    // Pure data components (transforms, renderers) opt out to keep frames cheap.
    virtual bool wantsUpdate() const { return true; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class ComponentRegistry;
    GameObject* gameObject_ = nullptr;
    ComponentRegistry* registry_ = nullptr; // filed by type while live
    std::int32_t registryBucket_ = -1;
    std::uint32_t registrySlot_ = 0;
    std::uint64_t registrySerial_ = 0; // attach order
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable ran and OnDisable has not
    bool inStartQueue_ = false;
    std::int64_t updateIndex_ = -1;
    int routineCount_ = 0;
};

} // namespace engine
