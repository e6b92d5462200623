/*
 * Runs prefab builders inside a build scope and keeps the table that finds prefabs by name.
 */
#include "engine/core/Prefab.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

GameObject* Prefab::Instantiate(Transform* parent) const {
    if (!builder_) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    // Opened before the builder runs and held until return, so components wake after the parent is
    // set.
    Runtime::BuildScope scope(Runtime::Current());
    GameObject* go = builder_();
    if (go && parent) go->transform()->SetParent(parent, false);
    return go;
}

GameObject* Prefab::Instantiate(const Vector3& position, const Quaternion& rotation,
                                Transform* parent) const {
    if (!builder_) {
        Log::Error("Instantiate: empty template");
        return nullptr;
    }
    Runtime::BuildScope scope(Runtime::Current());
    GameObject* go = builder_();
    if (!go) return nullptr;
    if (parent) go->transform()->SetParent(parent, false);
    // Placed after parenting, so the position and rotation are applied under the final parent.
    go->transform()->SetPosition(position);
    go->transform()->SetRotation(rotation);
    return go;
}

namespace {
// Built on first use, so it is ready even for calls made during static initialisation.
std::map<std::string, Prefab>& Library() {
    static std::map<std::string, Prefab> lib;
    return lib;
}
} // namespace

void PrefabLibrary::Register(const Prefab& prefab) {
    // A repeated name replaces the earlier prefab in place; pointers from Find stay valid until
    // Clear.
    Library()[prefab.name()] = prefab;
}
const Prefab* PrefabLibrary::Find(const std::string& name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : &it->second;
}
void PrefabLibrary::Clear() {
    Library().clear();
}

} // namespace engine
