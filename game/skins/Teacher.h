#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/levels/students/Expression.h"
#include "game/skins/Skin.h"

#include <vector>

namespace engine {
class Animator;
class GameObject;
} // namespace engine

// A teacher figure: its outfits, worn as the store says, and its faces.
// Every level has a male and a female one, and so has the character selection.
class Teacher : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::GameObject>> expressions; // indexed by Expression
    engine::Ref<engine::GameObject> scale;                    // prop shown by Monitor the hall
    std::vector<Skin> skins;

    // Raised when CurrentSkinIndex is written.
    static engine::Event<>& OnUpdateSkin();

    ::Expression Expression() const { return expression_; }
    // Shows exactly the face object of the value.
    void SetExpression(::Expression value);

    // One index serves both teachers: it indexes the chosen teacher's list.
    static int CurrentSkinIndex();
    static void SetCurrentSkinIndex(int value);
    static int SkinIndexBeingUnlocked();
    static void SetSkinIndexBeingUnlocked(int value);
    static float SkinUnlockProgress();
    static void SetSkinUnlockProgress(float value);

    // Null when the stored index is outside this teacher's list.
    const Skin* CurrentSkin() const;
    const Skin* CurrentUnlockingSkin() const;
    bool AllSkinsUnlocked() const { return SkinRules::AllUnlocked(skins); }

    // Shows the worn outfit's mesh when it is unlocked; a locked or
    // out-of-range index shows none.
    void UpdateSkin();

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    ::Expression expression_ = ::Expression::Idle;
    engine::Subscription skinChanged_;
};

// The chosen teacher of a pair: the female one unless Male (0) was chosen.
Teacher* CurrentTeacherOf(Teacher* male, Teacher* female);
