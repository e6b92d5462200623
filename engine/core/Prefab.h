#pragma once

#include "engine/core/GameObject.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// A template: a named builder that makes a fresh hierarchy in the active
// scene. Instantiate runs it in a build scope, so Awake and OnEnable see the
// fields the builder set, as they would for an authored object.
class Prefab {
public:
    using Builder = std::function<GameObject*()>;
    Prefab() = default;
    Prefab(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}

    const std::string& name() const { return name_; }
    explicit operator bool() const { return bool(builder_); }

    GameObject* Instantiate(Transform* parent = nullptr) const;
    GameObject* Instantiate(const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr) const;

private:
    std::string name_;
    Builder builder_;
};

// Templates by name, filled by content/ at start-up.
class PrefabLibrary {
public:
    static void Register(const Prefab& prefab);
    static const Prefab* Find(const std::string& name);
    static void Clear();
};

} // namespace engine
