/*
 * Holds an object's components and answers typed lookups on it, its descendants and its ancestors.
 * AddComponent builds a component and gives it to Attach, which files it in the type registry;
 * later lookups use that filing to skip casts that would fail. Lookups pass over components
 * waiting to be destroyed, and the tree searches walk the transforms. The Component lookups at the
 * end forward to the same code.
 */
#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // A new object at the root of the active scene (or under parent).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // The kept result of this object's own flag and its ancestors' state; UpdateActiveInHierarchy
    // pushes changes down the tree.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // T's constructor runs before Attach sets the owner, so gameObject() is still null inside it.
    // The object owns the component; the returned pointer does not.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    // With several matches, the one attached first wins.
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->pendingDestroy()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->pendingDestroy()) out.push_back(t);
        return out;
    }
    // Searches depth first, own components before children. Unless includeInactive is set, an
    // inactive object cuts off its whole subtree.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // Appends to out without clearing it, which lets the recursion fill one vector.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = As<T>(c.get()); t && !c->pendingDestroy()) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object, not its parent, and takes no account of active state.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    // Unlike the lookups, this list still includes components pending destruction.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    friend class ComponentRegistry;
    GameObject() = default;
    // dynamic_cast<T*>, asking the component's type file first whether it can
    // succeed: these lookups run many times a frame over objects with many parts.
    template <class T> static T* As(Component* c) {
        // The null test must come first: an unfiled component has bucket -1, which IsA would turn
        // into a huge index. Unfiled components go straight to the cast.
        if (ComponentRegistry* r = c->registry_; r && !r->IsA<T>(c)) return nullptr;
        return dynamic_cast<T*>(c);
    }
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    // Kept in attach order, which the lookups and the destructor rely on.
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // The registry sorts query results by this, so a change to it must be followed by
    // ComponentRegistry::OrderChanged, or kept lists stay in the old order.
    std::int64_t sceneIndex_ = -1;
};

// Defined here because the bodies need the complete GameObject. A component not yet attached gets
// null.
template <class T> T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

} // namespace engine
