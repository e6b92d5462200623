/*
 * Creates scene objects at local positions: a primitive in one colour, or an empty marker with a
 * position and heading.
 */
#include "content/kit/builders/Props.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace content::kit {

engine::GameObject* Prop(const std::string& name, engine::PrimitiveType type, engine::Vector3 pos,
                         engine::Vector3 scale, engine::Color colour, engine::Transform* parent) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalScale(scale);
    // Each prop gets a new material of its own, named after it, so recolouring one leaves the rest
    // alone, unlike the material MeshProp shares.
    go->AddComponent<engine::MeshRenderer>(type)->SetMaterial(engine::Material::Create(colour, name));
    return go;
}

engine::GameObject* Point(const std::string& name, engine::Transform* parent, engine::Vector3 pos,
                          float yaw) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(pos);
    go->transform()->SetLocalEulerAngles({0, yaw, 0});
    return go;
}

} // namespace content::kit
