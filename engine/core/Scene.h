#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Owns its GameObjects. The runtime holds the active scene and a second,
// never-unloaded scene for objects marked to survive scene changes.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Root object by name, or a '/' path from a root.
    GameObject* Find(std::string_view path) const;

private:
    friend class Runtime;
    friend class Transform;
    friend class GameObject;
    void AddRoot(Transform* t);
    void RemoveRoot(Transform* t);
    std::unique_ptr<GameObject> Take(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
};

} // namespace engine
