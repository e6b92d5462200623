#include "engine/core/GameObject.h"

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Runtime::Current().activeScene().CreateGameObject(std::move(name), parent);
}

GameObject::~GameObject() {
    // Newest first, the transform last, so a component's destructor may still read its transform.
    // Each leaves the type registry before its destructors run, as it leaves the list.
    while (!components_.empty()) {
        std::unique_ptr<Component> owned = std::move(components_.back());
        components_.pop_back();
        if (owned->registry_) owned->registry_->Remove(owned.get());
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->name_ = name_;
    components_.push_back(std::move(component));
    Runtime& rt = Runtime::Current();
    rt.registry_.Add(raw);
    rt.ComponentAttached(raw);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    const Transform* parent = transform_->parent();
    UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Runtime& rt = Runtime::Current();
    if (now)
        rt.ObjectActivated(this);
    else
        rt.ObjectDeactivated(this);
    // Copy: a hook may reparent children while we walk them.
    const std::vector<Transform*> kids = transform_->children();
    for (Transform* kid : kids)
        if (kid->parent() == transform_) kid->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

} // namespace engine
