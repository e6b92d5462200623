/*
 * Owns a scene's objects and lists separately the transforms that have no parent. Each object
 * remembers its slot in objects_, so Take can remove it without a search, and Adopt gives it a
 * slot in the scene it joins. Both tell ComponentRegistry that the object order changed.
 */
#include "engine/core/Scene.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::~Scene() = default;

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->name_ = std::move(name);
    Adopt(std::move(owned));
    go->transform_ = go->AddComponent<Transform>();
    // Listed as a root even when a parent follows, because SetParent takes a parentless transform
    // out of roots_.
    roots_.push_back(go->transform_);
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

GameObject* Scene::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* root : roots_) {
        if (root->gameObject()->name() != head) continue;
        if (slash == std::string_view::npos) return root->gameObject();
        // Root names can repeat, so a miss here moves on to the next root of that name.
        if (Transform* t = root->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void Scene::AddRoot(Transform* t) {
    roots_.push_back(t);
}

void Scene::RemoveRoot(Transform* t) {
    // Usually the newest root (objects are created at the root, then parented).
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        if (*it == t) {
            roots_.erase(std::next(it).base());
            return;
        }
    }
}

std::unique_ptr<GameObject> Scene::Take(GameObject* go) {
    const auto index = static_cast<std::size_t>(go->sceneIndex_);
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    // The last object fills the gap: taking slot 1 of 4 moves slot 3 there and renumbers it. When
    // the taken slot is the last, it is already empty and is just popped.
    if (index + 1 != objects_.size()) {
        objects_[index] = std::move(objects_.back());
        objects_[index]->sceneIndex_ = static_cast<std::int64_t>(index);
    }
    objects_.pop_back();
    ComponentRegistry::OrderChanged();
    go->sceneIndex_ = -1;
    go->scene_ = nullptr;
    return owned;
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    go->sceneIndex_ = static_cast<std::int64_t>(objects_.size());
    objects_.push_back(std::move(go));
    ComponentRegistry::OrderChanged();
}

} // namespace engine
