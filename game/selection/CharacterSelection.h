#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/flow/FlowHooks.h"
#include "game/settings/SoundManager.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

struct Skin;
class Teacher;

// The first-run teacher choice: two 2D buttons, or tapping one of the two 3D
// figures (it steps forward, the other steps back) and confirming.
class CharacterSelection : public CharacterSelectionBase {
public:
    bool UiMode = true;
    engine::Ref<engine::GameObject> characterSelectionPanel;
    engine::Ref<engine::Transform> cam;
    engine::Ref<Teacher> maleTeach, femaleTeach;
    float moveDuration = 0.5f;
    engine::Ref<engine::GameObject> confirmButton;
    engine::Vector3 maleBackPos, femaleBackPos, maleFrontPos, femaleFrontPos;
    engine::Ref<engine::GameObject> touchedCharacter;
    SoundClip confirmAudioClip, maleHurrayAudioClip, femaleHurrayAudioClip;

    // Seconds after Confirm: hurray clip, happy face, the first level.
    static constexpr float kHurrayDelay = 0.9f;
    static constexpr float kHappyDelay = 1.0f;
    static constexpr float kOpenLevelDelay = 1.5f;
    static constexpr float kStepDuration = 0.5f;

    Teacher* CurrentTeacher() const;
    const Skin* CurrentSkin() const;
    const Skin* CurrentUnlockingSkin() const;

    void MaleButton();
    void FemaleButton();
    void Confirm();
    // A tap on a figure (what the per-frame ray test calls on a hit).
    void SelectFigure(engine::GameObject* figure);

    // True from the first Confirm on: later confirms are ignored.
    bool confirmed() const { return confirmed_; }

    void Reveal() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void Step(engine::GameObject* figure, const engine::Vector3& to, const char* boolName);
    engine::GameObject* FigureUnder(engine::Vector2 screenPoint) const;
    bool LanguagePanelShown() const;
    bool confirmed_ = false;
};
