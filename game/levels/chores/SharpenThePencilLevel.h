#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/levels/chores/DeskChore.h"

#include <vector>

namespace engine {
class ParticleSystem;
class SkinnedMeshRenderer;
class Transform;
class TweenAnimation;
} // namespace engine

enum class SharpenPencilLevelState {
    Idle = 0,
    PencilPicking = 1,
    PencilPicked = 2,
    PencilGoingToSharpen = 3,
    PencilSharpening = 4,
    PencilRemoving = 5,
    PencilRemoved = 6,
    PencilPlacingDown = 7,
    PencilPlaced = 8,
    Complete = 9,
};

// One pencil on the table: its length blend shape (0 long, 100 worn down)
// and its tip's bluntness blend shape (0 sharp, 50 nearly, 100 blunt).
struct Pencil {
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::SkinnedMeshRenderer> lengthRenderer;
    engine::Ref<engine::SkinnedMeshRenderer> nibRenderer;
    float length = 0;
    float nib = 0;
    engine::Vector3 startPos{0};
    engine::Vector3 startRot{0};
    engine::Ref<engine::ParticleSystem> particle;
};

// Pencils lie by a sharpener; each is lifted in turn and, while the finger
// is held, goes into the sharpener and is worn shorter as it turns. Lifting
// the finger brings it out and judges the tip, which changes at random every
// frame of sharpening: a sharp pencil is put back and the next is lifted, any
// other goes back in on the next touch.
class SharpenThePencilLevel : public DeskChore {
public:
    SharpenThePencilLevel();

    // Tip weights and what a tip of that weight is judged.
    static constexpr float kSharpTip = 0;
    static constexpr float kNearlyTip = 50;
    static constexpr float kBluntTip = 100;
    enum class Verdict { Perfect, NearlyThere, NotSharp };
    static Verdict Judge(float tipWeight);

    engine::Ref<engine::TweenAnimation> sharpner; // tween "Sharp": the turning
    engine::Ref<engine::ParticleSystem> sharpnerParticles;
    engine::Ref<engine::Transform> pickedPencilPos;
    engine::Ref<engine::Transform> sharpeningPencilPos;
    std::vector<Pencil> pencils;
    float lengthSpeed = 1;
    int currentPencilIndex = 0;
    float lerpVal = 0;
    SharpenPencilLevelState levelState = SharpenPencilLevelState::Idle;
    bool ColoredPencils = false;

    Pencil& CurrentPencil() { return pencils[currentPencilIndex]; }

    void StartLevel() override;
    void Update() override;

    void StartPencilPicking();
    void MovePencilToSharpenPosition();
    void SharpenPencil();
    void StartPencilRemoving();
    void RemovePencilToPickedPosition();
    void HandlePencilRemovedState();
    void PlacePencilDown();

    void StartPencilGoingToSharpen();
    void SelectNextPencil();
    // Draws a tip: sharp when a whole number from 0 to 9 divides by 3,
    // otherwise nearly sharp or blunt with equal chance.
    void Nib();

    // The current pencil's tip as it looks now (0 sharp, 50 nearly, 100 blunt).
    float currentTip() const { return HasPencil() ? TipWeight() : kBluntTip; }
    // The verdict shown at the last withdrawal.
    Verdict lastVerdict() const { return lastVerdict_; }
    int judgements() const { return judgements_; }

private:
    bool HasPencil() const;
    float TipWeight() const;
    void SetTipWeight(float w);

    Verdict lastVerdict_ = Verdict::NotSharp;
    int judgements_ = 0;
};
