#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/levels/chores/DeskChore.h"

#include <vector>

namespace engine {
class ParticleSystem;
class Transform;
} // namespace engine

enum class RefillInkLevelState {
    Idle = 0,
    PenPicking = 1,
    PenPicked = 2,
    PenGoingToFill = 3,
    PenFilling = 4,
    PenRemoving = 5,
    PenRemoved = 6,
    PenPlacingDown = 7,
    PenPlaced = 8,
    Complete = 9,
};

// One fountain pen: the ink refill inside (moved up as it fills), its cap,
// and how full it is (0 empty, 1 full), kept between visits to the bottle.
struct Pen {
    engine::Ref<engine::Transform> t;
    engine::Ref<engine::Transform> refill;
    engine::Ref<engine::Transform> cover;
    float fillAmount = 0;
    engine::Vector3 startPos{0};
    engine::Vector3 startRot{0};
};

// Fountain pens lie by an ink bottle; each is lifted and uncapped, and while
// the finger is held it goes to the bottle and fills. Lifting the finger, or
// a full pen, brings it back: a full pen is capped and put back and the next
// is lifted; any other goes back to the bottle on the next touch.
class RefillInk : public DeskChore {
public:
    RefillInk();

    engine::Ref<engine::ParticleSystem> inkParticles;
    engine::Ref<engine::Transform> pickedPenPos;
    engine::Ref<engine::Transform> sharpeningPenPos;
    std::vector<Pen> pens;
    float fillSpeed = 1;
    int currentPenIndex = 0;
    float lerpVal = 0;
    RefillInkLevelState levelState = RefillInkLevelState::Idle;
    engine::Vector3 coverClosePos{0};
    engine::Vector3 coverOpenPos{0};
    engine::Vector3 unfillPos{0};
    engine::Vector3 fillPos{0};
    float coverAnimDur = 0.3f;
    engine::Ease coverEase = engine::Ease::OutQuad;

    Pen& CurrentPen() { return pens[currentPenIndex]; }

    void StartLevel() override;
    void Update() override;

    void StartPenPicking();
    void MovePenToFillingPosition();
    void FillPen();
    void StartPenRemoving();
    void RemovePenToPickedPosition();
    void HandlePenRemovedState();
    void PlacePenDown();

    void StartPenGoingToFill();
    void SelectNextPen();

    // The badge shown at the last withdrawal: true for perfect (full).
    bool lastFull() const { return lastFull_; }
    int judgements() const { return judgements_; }

private:
    bool HasPen() const;
    bool Full() { return CurrentPen().fillAmount >= 1; }
    bool CapOff() { return !CurrentPen().cover || !CurrentPen().cover->gameObject()->activeSelf(); }

    bool lastFull_ = false;
    int judgements_ = 0;
};
