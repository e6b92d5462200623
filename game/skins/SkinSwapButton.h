/*
 * Declares the button component that works out its count and next picture from the chosen figure's
 * list at each refresh and keeps neither in a field.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/skins/Skin.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine

class Teacher;

// Cycles the worn outfit through the current teacher's unlocked ones.
class SkinSwapButton : public engine::Component {
public:
    engine::Ref<engine::Image> skinImg;
    engine::Ref<engine::Text> skinCountText;
    engine::Ref<engine::Button> skinSwapButton;
    engine::Ref<Teacher> maleTeach, femaleTeach;

    void OnClick();
    void UpdateUi();
    void SkinChanged();
    SkinRules::UnlockedPick NextUnlockedSkin() const;
    int totalSkins() const;
    int unlockedSkins() const;

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    Teacher* Current() const;
    // Its callback captures this, so it is held only between OnEnable and OnDisable.
    engine::Subscription shopChanged_;
};
