/*
 * Runs the pen-filling chore as a state machine: each Update reads the finger once and takes at
 * most one step of the current state, and the step sets levelState itself when it is finished.
 * lerpVal serves as travel progress on the way to and from the bottle and as ink level while
 * filling, so starting a trip resets it and arriving at the bottle reloads it. The ink level that
 * must outlive a trip is kept in the pen's fillAmount.
 */
#include "game/levels/chores/RefillInk.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "services/AdsManager.h"

using State = RefillInkLevelState;

RefillInk::RefillInk() {
    type = LevelType::RefillInk;
}

void RefillInk::StartLevel() {
    Level::StartLevel();
    levelState = State::Idle;
    currentPenIndex = 0;
    lerpVal = 0;
    if (pens.empty()) engine::Log::Error("RefillInk: no pens to fill", this);
}

// currentPenIndex ends up one past the list after the last pen, and CurrentPen indexes without a
// check, so Update asks this first.
bool RefillInk::HasPen() const {
    return currentPenIndex >= 0 && currentPenIndex < static_cast<int>(pens.size());
}

void RefillInk::Update() {
    if (!HasPen() || levelState == State::Complete) return;
    const bool held = Held();
    // With input blocked, a filling pen is taken out and a pen on its way out finishes the trip
    // even under a held finger; Update leaves the other states as they are.
    if (!AdsManager::interactable) {
        if (levelState == State::PenFilling)
            StartPenRemoving();
        else if (levelState == State::PenRemoving)
            RemovePenToPickedPosition();
        return;
    }
    switch (levelState) {
    case State::Idle:
        if (currentPenIndex > 0 || held) StartPenPicking();
        break;
    case State::PenPicked:
        // A touch while the cap is still sliding off is ignored.
        if (held && CapOff()) StartPenGoingToFill();
        break;
    case State::PenGoingToFill:
        if (held)
            MovePenToFillingPosition();
        else
            StartPenRemoving();
        break;
    case State::PenFilling:
        // A full pen comes out by itself, even while the finger stays down.
        if (held && !Full())
            FillPen();
        else
            StartPenRemoving();
        break;
    case State::PenRemoving:
        if (held && !Full())
            StartPenGoingToFill();
        else
            RemovePenToPickedPosition();
        break;
    case State::PenRemoved:
        HandlePenRemovedState();
        break;
    case State::PenPlacingDown:
        PlacePenDown();
        break;
    case State::PenPlaced:
        SelectNextPen();
        break;
    case State::PenPicking:
    case State::Complete:
        break;
    }
}

void RefillInk::StartPenPicking() {
    levelState = State::PenPicking;
    engine::Ref<RefillInk> self(this);
    Lift(CurrentPen().t.get(), pickedPenPos.get(), currentPenIndex, static_cast<int>(pens.size()), [self] {
        // StartLevel can set the state back to Idle before the lift ends, and a late callback must
        // not push it on to PenPicked.
        if (!self || self->levelState != State::PenPicking) return;
        self->levelState = State::PenPicked;
        engine::Transform* cover = self->CurrentPen().cover.get();
        if (!cover) return;
        engine::DOLocalMove(cover, self->coverOpenPos, self->coverAnimDur)
            .SetEase(self->coverEase)
            .OnComplete([c = engine::Ref<engine::Transform>(cover)] {
                // CapOff tests this flag, so a pen with a cap cannot leave PenPicked for the
                // bottle until the slide has ended.
                if (c) c->gameObject()->SetActive(false);
            });
    });
}

void RefillInk::StartPenGoingToFill() {
    lerpVal = 0;
    levelState = State::PenGoingToFill;
}

void RefillInk::SelectNextPen() {
    lerpVal = 0;
    levelState = State::Idle;
}

void RefillInk::MovePenToFillingPosition() {
    Pen& p = CurrentPen();
    if (!StepIn(p.t.get(), pickedPenPos.get(), sharpeningPenPos.get(), lerpVal)) return;
    lerpVal = p.fillAmount; // filling goes on from what the pen already holds
    levelState = State::PenFilling;
    if (inkParticles) inkParticles->Play();
    StartLoop();
}

void RefillInk::FillPen() {
    const float dt = engine::Time::deltaTime();
    PulseHaptics(dt);
    // At fillSpeed 1 a pen holding 0.4 needs 0.6 s more. The last step may land above 1, such as
    // 1.01: Full accepts that, and only the refill's position is clamped.
    lerpVal += dt * fillSpeed;
    Pen& p = CurrentPen();
    p.fillAmount = lerpVal;
    if (p.refill) p.refill->SetLocalPosition(glm::mix(unfillPos, fillPos, engine::math::Clamp01(lerpVal)));
}

void RefillInk::StartPenRemoving() {
    lerpVal = 0;
    levelState = State::PenRemoving;
    if (inkParticles) inkParticles->Stop();
    PauseLoop();
}

void RefillInk::RemovePenToPickedPosition() {
    if (!StepOut(CurrentPen().t.get(), pickedPenPos.get(), lerpVal)) return;
    lerpVal = 0;
    levelState = State::PenRemoved;
    lastFull_ = Full();
    // Counts withdrawals, not pens: a pen taken out at 0.3 and again at 1 adds two.
    ++judgements_;
    if (lastFull_)
        ShowBadge(perfect.get(), perfectAudioClip);
    else
        ShowBadge(nearlyThere.get(), notSharpAudioClip);
}

void RefillInk::HandlePenRemovedState() {
    if (Full())
        levelState = State::PenPlacingDown;
    else if (Held())
        StartPenGoingToFill();
}

void RefillInk::PlacePenDown() {
    Pen& p = CurrentPen();
    const int index = currentPenIndex;
    engine::Ref<RefillInk> self(this);
    // The callback captures the cap itself because currentPenIndex moves on right after this call,
    // so CurrentPen would then mean the next pen or run past the list.
    const bool last = PutDown(p.t.get(), p.startPos, p.startRot, index, static_cast<int>(pens.size()),
                              [self, cover = p.cover] {
                                  if (!self || !cover) return;
                                  cover->gameObject()->SetActive(true);
                                  engine::DOLocalMove(cover.get(), self->coverClosePos, self->coverAnimDur)
                                      .SetEase(self->coverEase);
                              });
    ++currentPenIndex;
    levelState = last ? State::Complete : State::PenPlaced;
}
