#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/levels/students/Expression.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Material;
class MeshRenderer;
} // namespace engine

// The look of one classroom pupil: body animator, face objects, a few props.
// The level's own slot component owns the pupil's behaviour.
class StudentModel : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::GameObject> paperInHand;
    engine::Ref<engine::GameObject> pen;
    engine::Ref<engine::GameObject> bag;
    // One face object per Expression value, in enumeration order.
    std::vector<engine::Ref<engine::GameObject>> expressions;
    std::vector<engine::Ref<engine::GameObject>> stains;
    bool IsUniformDirty = false;
    std::string studentName;
    std::string faceSprite;
    engine::Ref<engine::MeshRenderer> bagRenderer;
    engine::Ref<engine::Transform> practicleContainer;
    std::vector<std::shared_ptr<engine::Material>> bagMaterials;

    ::Expression Expression() const { return expression_; }
    // Shows exactly the face of the value; a value outside the array hides all.
    void SetExpression(::Expression value);

    void RandomBagMaterial();
    // Hides every stain, shows one at random and marks the uniform dirty.
    void RandomStain();

    bool wantsUpdate() const override { return false; }

private:
    ::Expression expression_ = ::Expression::Idle;
};
