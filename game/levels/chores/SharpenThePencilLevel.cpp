/*
 * Moves the pencils one by one through lifting, sharpening, judging and putting down, with at most
 * one state step per Update. The result of sharpening lives in the pencil's renderers: blend shape
 * 0 of lengthRenderer holds the wear and blend shape 0 of nibRenderer the tip, and both are read
 * back when needed. lerpVal is only working storage, travel progress during a trip and wear while
 * sharpening. Badge and judgement come only when a pencil has fully come back out, and a tip
 * judged Perfect is the one way on to the next pencil.
 */
#include "game/levels/chores/SharpenThePencilLevel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "services/AdsManager.h"

#include <algorithm>

using State = SharpenPencilLevelState;

SharpenThePencilLevel::SharpenThePencilLevel() {
    type = LevelType::SharpenThePencil;
}

// The limits lie midway between the three weights, and a weight on a limit falls to the worse
// side: 25 is NearlyThere and 75 is NotSharp.
SharpenThePencilLevel::Verdict SharpenThePencilLevel::Judge(float tipWeight) {
    // The machine only ever sets 0, 50 or 100; anything between is read as
    // the nearest of the three.
    if (tipWeight < 25) return Verdict::Perfect;
    if (tipWeight < 75) return Verdict::NearlyThere;
    return Verdict::NotSharp;
}

void SharpenThePencilLevel::StartLevel() {
    Level::StartLevel();
    levelState = State::Idle;
    currentPencilIndex = 0;
    lerpVal = 0;
    if (pencils.empty()) engine::Log::Error("SharpenThePencil: no pencils to sharpen", this);
}

bool SharpenThePencilLevel::HasPencil() const {
    return currentPencilIndex >= 0 && currentPencilIndex < static_cast<int>(pencils.size());
}

float SharpenThePencilLevel::TipWeight() const {
    const Pencil& p = pencils[currentPencilIndex];
    return p.nibRenderer ? p.nibRenderer->GetBlendShapeWeight(0) : kBluntTip;
}

void SharpenThePencilLevel::SetTipWeight(float w) {
    if (Pencil& p = CurrentPencil(); p.nibRenderer) p.nibRenderer->SetBlendShapeWeight(0, w);
}

void SharpenThePencilLevel::Update() {
    if (!HasPencil() || levelState == State::Complete) return;
    const bool held = Held();
    if (!AdsManager::interactable) {
        // An ad countdown blocks input: a pencil in the sharpener comes out.
        if (levelState == State::PencilSharpening)
            StartPencilRemoving();
        else if (levelState == State::PencilRemoving)
            RemovePencilToPickedPosition();
        return;
    }
    switch (levelState) {
    case State::Idle:
        // The first pencil waits for a touch; the later ones have an index above 0 and are lifted
        // by themselves.
        if (currentPencilIndex > 0 || held) StartPencilPicking();
        break;
    case State::PencilPicked:
        if (held) StartPencilGoingToSharpen();
        break;
    case State::PencilGoingToSharpen:
        if (held)
            MovePencilToSharpenPosition();
        else
            StartPencilRemoving();
        break;
    case State::PencilSharpening:
        if (held)
            SharpenPencil();
        else
            StartPencilRemoving();
        break;
    case State::PencilRemoving:
        // A touch before the pencil is fully out turns it round, so that withdrawal gives no badge
        // and is not counted.
        if (held)
            StartPencilGoingToSharpen();
        else
            RemovePencilToPickedPosition();
        break;
    case State::PencilRemoved:
        HandlePencilRemovedState();
        break;
    case State::PencilPlacingDown:
        PlacePencilDown();
        break;
    case State::PencilPlaced:
        SelectNextPencil();
        break;
    case State::PencilPicking:
    case State::Complete:
        break;
    }
}

void SharpenThePencilLevel::StartPencilPicking() {
    // Set before Lift because the callback moves on only if it finds this state; if StartLevel has
    // reset the state to Idle in the meantime, it does nothing.
    levelState = State::PencilPicking;
    engine::Ref<SharpenThePencilLevel> self(this);
    Lift(CurrentPencil().t.get(), pickedPencilPos.get(), currentPencilIndex, static_cast<int>(pencils.size()),
         [self] {
             if (self && self->levelState == State::PencilPicking) self->levelState = State::PencilPicked;
         });
}

void SharpenThePencilLevel::StartPencilGoingToSharpen() {
    lerpVal = 0;
    levelState = State::PencilGoingToSharpen;
}

void SharpenThePencilLevel::SelectNextPencil() {
    lerpVal = 0;
    levelState = State::Idle;
}

void SharpenThePencilLevel::MovePencilToSharpenPosition() {
    Pencil& p = CurrentPencil();
    if (!StepIn(p.t.get(), pickedPencilPos.get(), sharpeningPencilPos.get(), lerpVal)) return;
    // Sharpening continues where the last pass stopped.
    lerpVal = p.lengthRenderer ? p.lengthRenderer->GetBlendShapeWeight(0) : 0;
    levelState = State::PencilSharpening;
    if (sharpner) sharpner->DOPlayById("Sharp");
    if (engine::ParticleSystem* shavings = p.particle ? p.particle.get() : sharpnerParticles.get())
        shavings->Play();
    StartLoop();
}

void SharpenThePencilLevel::SharpenPencil() {
    const float dt = engine::Time::deltaTime();
    PulseHaptics(dt);
    // At lengthSpeed 20 a weight of 40 reaches 100 after 3 s. lerpVal may run past 100 while the
    // shape stays clamped, and the next pass starts again from the clamped weight.
    lerpVal += dt * lengthSpeed;
    Pencil& p = CurrentPencil();
    if (p.lengthRenderer) p.lengthRenderer->SetBlendShapeWeight(0, std::clamp(lerpVal, 0.0f, 100.0f));
    // A fresh tip every frame: sharp one time in two, nearly or blunt one in four each.
    if (engine::Random::Range(0, 2) == 0)
        SetTipWeight(kSharpTip);
    else
        SetTipWeight(engine::Random::Range(0, 2) == 0 ? kNearlyTip : kBluntTip);
}

void SharpenThePencilLevel::Nib() {
    // Of the ten numbers, 0, 3, 6 and 9 divide by 3, so the tip is sharp 4 times in 10 and nearly
    // sharp or blunt 3 times in 10 each.
    if (engine::Random::Range(0, 10) % 3 == 0)
        SetTipWeight(kSharpTip);
    else
        SetTipWeight(engine::Random::Range(0, 2) == 0 ? kNearlyTip : kBluntTip);
}

void SharpenThePencilLevel::StartPencilRemoving() {
    lerpVal = 0;
    levelState = State::PencilRemoving;
    if (sharpner) sharpner->DOPauseById("Sharp");
    // Stops both particle systems without asking which one was played. This also runs for a pencil
    // that turned back before reaching the sharpener, when neither was started on that trip.
    Pencil& p = CurrentPencil();
    if (p.particle) p.particle->Stop();
    if (sharpnerParticles) sharpnerParticles->Stop();
    PauseLoop();
}

void SharpenThePencilLevel::RemovePencilToPickedPosition() {
    if (!StepOut(CurrentPencil().t.get(), pickedPencilPos.get(), lerpVal)) return;
    lerpVal = 0;
    levelState = State::PencilRemoved;
    // Reads the tip drawn in the last frame of sharpening, so the moment of release decides the
    // verdict.
    lastVerdict_ = Judge(TipWeight());
    ++judgements_;
    switch (lastVerdict_) {
    case Verdict::NearlyThere:
        ShowBadge(nearlyThere.get(), notSharpAudioClip);
        break;
    case Verdict::Perfect:
        ShowBadge(perfect.get(), perfectAudioClip);
        break;
    case Verdict::NotSharp:
        ShowBadge(notSharp.get(), notSharpAudioClip);
        break;
    }
}

void SharpenThePencilLevel::HandlePencilRemovedState() {
    if (Judge(TipWeight()) == Verdict::Perfect)
        levelState = State::PencilPlacingDown;
    else if (Held())
        StartPencilGoingToSharpen();
}

void SharpenThePencilLevel::PlacePencilDown() {
    Pencil& p = CurrentPencil();
    const int index = currentPencilIndex;
    const bool last = PutDown(p.t.get(), p.startPos, p.startRot, index, static_cast<int>(pencils.size()));
    // Goes one past the list after the last pencil; from then on HasPencil is false and currentTip
    // reports blunt.
    ++currentPencilIndex;
    levelState = last ? State::Complete : State::PencilPlaced;
}
