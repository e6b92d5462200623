/*
 * Runs the blackboard level from choosing the writing to moving on to the next level. StartLevel
 * paints the board, CleanTheBoardButton unlocks wiping after a delay, and Update then drags the
 * duster along the pointer's ray until coverage falls below the limit and Clean closes the level.
 * The flags canClean, isDragging, erasingDone and cleaned_ carry this progress between frames and
 * delayed calls. The level moves the duster and reads the coverage value, but removes no chalk
 * itself.
 */
#include "game/levels/chores/EraseTheBlackboardLevel.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PaintableMesh.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/levels/chores/DeskChore.h"
#include "game/levels/chores/EraseTheBoardLevelValues.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

#include <algorithm>

EraseTheBlackboardLevel::EraseTheBlackboardLevel() {
    type = LevelType::CleanTheBoard;
    RewardCash = 10;
    instant = true;
}

void EraseTheBlackboardLevel::StartLevel() {
    Level::StartLevel();
    // Values of another type are logged and then treated like none, so the level falls back to its
    // own list.
    auto values = std::dynamic_pointer_cast<const EraseTheBoardLevelValues>(LevelValues);
    if (LevelValues && !values)
        engine::Log::Error("EraseTheBlackboard: the slot's tuning is not an EraseTheBoardLevelValues", this);
    writing_ = values ? values->boardMaterial : nullptr;
    if (!writing_ && !writings.empty()) {
        // Days cycle through the list: with three writings, day 7 picks index 1. Negative days are
        // raised to 0 first, because the cast to size_t would turn them into huge numbers.
        const int day = std::max(0, GameManager::PreviewDayNum());
        writing_ = writings[static_cast<std::size_t>(day) % writings.size()];
    }
    if (boardMeshRenderer && writing_) {
        // A new material is made for this board, so its colour doesn't alter one that other
        // objects may share.
        auto material = engine::Material::Create(writing_->board, "Board_" + writing_->id);
        material->SetShaded(false);
        boardMeshRenderer->SetSharedMaterial(material);
    }
    if (paintableMesh && writing_) writing_->PaintOnto(*paintableMesh);
    if (!writing_) engine::Log::Error("EraseTheBlackboard: no writing for the board", this);
    // Refreshed after painting, so that the counter's first value reflects the chalk just put on.
    if (coverage) coverage->Refresh();
    ShowCounter();
    if (GameManager::Instance && GameManager::Instance->mainCam)
        cam = GameManager::Instance->mainCam->GetComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
}

void EraseTheBlackboardLevel::CleanTheBoardButton() {
    if (buttonPressed_) return; // one start per level
    buttonPressed_ = true;
    if (cleanButton) cleanButton->SetActive(false);
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
    if (paintableMesh) paintableMesh->SetEnabled(true);
    engine::Tweens::DelayedCall(kCleanDelay, [self = engine::Ref<EraseTheBlackboardLevel>(this)] {
        // Without the cleaned_ test, a late call could unlock a finished board and show the tag
        // again.
        if (!self || self->cleaned_) return;
        self->canClean = true;
        if (self->cleanItTag) self->cleanItTag->SetActive(true);
    }).SetTarget(this);
}

void EraseTheBlackboardLevel::Update() {
    // A release always ends the stroke, even while an ad blocks input or after
    // the board is clean, so the wiping sound never runs on by itself.
    if (isDragging && !engine::Input::GetMouseButton(0)) EndStroke();
    ShowCounter();
    if (!canClean || !AdsManager::interactable) return;

    if (engine::Input::GetMouseButtonDown(0) && cam) {
        engine::RaycastHit hit;
        const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
        // A stroke begins only when the press itself hits a target layer; sliding onto the board
        // with the button already down doesn't start one.
        if (engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, targetLayerMask))
            isDragging = true;
    }
    // The stroke goes on while the pointer is off the board: Follow then leaves the duster where
    // it is, and the sound keeps playing.
    if (isDragging && duster) {
        Follow(engine::Time::deltaTime());
        erasingDone = true;
        PlayChoreLoop(dusterLoopAudioSource.get());
    }
    // The kit's number, not its text: nothing to misread, whatever the text says.
    if (erasingDone && coverage && coverage->value() >= 0 && coverage->value() < kCleanBelow) Clean();
}

void EraseTheBlackboardLevel::Follow(float dt) {
    if (!cam) return;
    engine::RaycastHit hit;
    const engine::Ray ray = cam->ScreenPointToRay(engine::Input::mousePosition());
    if (!engine::Physics::Raycast(ray, hit, engine::Physics::kInfinity, targetLayerMask)) return;
    engine::Transform* d = duster.get();
    const engine::Vector3 from = d->position();
    // The clamp keeps a long frame from overshooting the hit point. A factor of 0.25 closes a
    // quarter of the gap, so the duster trails the pointer smoothly.
    d->SetPosition(glm::mix(from, hit.point, std::clamp(dt * kFollowRate, 0.0f, 1.0f)));
    const engine::Vector3 towards = hit.point - from;
    // The direction is measured from the position before the move. When the duster is practically
    // at the hit point there is no direction to look in, so the rotation is left alone.
    if (glm::length(towards) > 0.00001f) {
        const engine::Quaternion look = engine::math::LookRotation(towards, hit.normal);
        d->SetRotation(glm::slerp(d->rotation(), look, std::clamp(dt * kTurnRate, 0.0f, 1.0f)));
    }
}

void EraseTheBlackboardLevel::ShowCounter() {
    // Called every frame, so the text is set only when the value has changed.
    if (!counter || !coverage || coverage->value() == shownValue_) return;
    shownValue_ = coverage->value();
    counter->SetText(coverage->text());
}

void EraseTheBlackboardLevel::EndStroke() {
    isDragging = false;
    // Paused and not stopped, so PlayChoreLoop picks the sound up from the same place on the next
    // stroke.
    if (dusterLoopAudioSource) dusterLoopAudioSource->Pause();
}

void EraseTheBlackboardLevel::Clean() {
    // Clearing canClean makes Update return early from the next frame on, so this sequence isn't
    // started again.
    canClean = false;
    cleaned_ = true;
    EndStroke();
    if (cleanItTag) cleanItTag->SetActive(false);
    // Set ahead of ClassEndEvent, so the delay is in place when the event goes out.
    GameManager::EventDelay = 3;
    GameManager::ClassEndEvent();
    if (readyForClass) {
        readyForClass->gameObject()->SetActive(true);
        readyForClass->DORestartById("Open");
    }
    RingChoreBell();
    if (readyAudioClip) SoundManager::PlaySfx(readyAudioClip);
    // The pause leaves time for the banner and the bell; the reference is tested because the level
    // may be gone when it ends.
    engine::Tweens::DelayedCall(kFinishDelay, [self = engine::Ref<EraseTheBlackboardLevel>(this)] {
        if (self) self->LevelFinish();
    }).SetTarget(this);
}

void EraseTheBlackboardLevel::LevelFinish() {
    if (GameManager::Instance) GameManager::Instance->StartNextLevel(true);
}
