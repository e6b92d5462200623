/*
 * Moves pupils, changes their faces and scores decisions for the door levels, keeping no state of
 * its own. A walk is a chain of tweens in which the next step starts when the last completes, and
 * the caller's callback comes at the end, so the level carries on from there. Face changes are
 * delayed calls that test their model reference before using it.
 */
#include "game/levels/checks/DoorQueue.h"

#include "engine/anim/Animator.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/level/LevelCompletePanel.h"
#include "game/levels/students/AnimParams.h"
#include "game/settings/HapticFeedbackManager.h"
#include "services/AdsManager.h"

void DoorQueue::PopVibrate() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapPopVibrate();
}

void DoorQueue::NopeVibrate() {
    if (HapticFeedbackManager::Instance) HapticFeedbackManager::Instance->TapNopeVibrate();
}

void DoorQueue::SetWalking(engine::Animator* anim, bool walking) {
    if (anim) anim->SetBool(AnimParams::Walking, walking);
}

void DoorQueue::WalkUp(engine::Transform* slot, engine::Transform* spot, engine::Animator* anim, float speed,
                       std::function<void()> arrived) {
    // Walking stays on when the slot arrives; the arrived callback has to turn it off, as
    // CheckTheUniform does after its turn.
    SetWalking(anim, true);
    const engine::Vector3 target = spot->position();
    const float distance = glm::length(target - slot->position());
    // Time follows distance to keep the pace steady: 6 units at speed 3 take 2 s. A speed of 0 or
    // less gives 0 s instead of a division by zero.
    const float seconds = speed > 0 ? distance / speed : 0.0f;
    engine::DOMove(slot, target, seconds).SetEase(engine::Ease::Linear).OnComplete(std::move(arrived));
}

void DoorQueue::WalkOut(const std::string& owner, engine::Transform* slot, engine::Transform* exit,
                        engine::Ref<StudentModel> model, engine::Ref<engine::Animator> anim,
                        float turnSeconds, float walkSeconds, std::function<void()> done) {
    if (!slot || !exit) {
        engine::Log::Error(owner + ": a pupil has no exit to walk to");
        // Still reports completion, otherwise the queue would wait for this pupil for good.
        done();
        return;
    }
    // Read before the turn, so moving the exit later does not change where this pupil goes.
    const engine::Vector3 target = exit->position();
    engine::Ref<engine::Transform> slotRef(slot);
    engine::DORotateQuaternion(slot, exit->rotation(), turnSeconds)
        .OnComplete([slotRef, target, model, anim, walkSeconds, done] {
            if (!slotRef) return;
            SetWalking(anim.get(), true);
            engine::DOMove(slotRef.get(), target, walkSeconds)
                .SetEase(engine::Ease::Linear)
                .OnComplete([model, anim, done] {
                    SetWalking(anim.get(), false);
                    if (model) model->gameObject()->SetActive(false);
                    done();
                });
        });
}

void DoorQueue::Judge(Level& level, const std::string& face, bool right) {
    if (right) {
        PopVibrate();
        ++level.correctChoices;
    } else {
        NopeVibrate();
    }
    // The face is added for wrong decisions too; only correctChoices depends on the outcome.
    if (level.levelCompletePanel) level.levelCompletePanel->AddFace(face, right);
}

void DoorQueue::ChargeFine(Level& level, int amount) {
    if (level.FineText) level.FineText->SetActive(true);
    // Adds up over the level, so two fines of 10 make 20.
    if (level.levelCompletePanel) level.levelCompletePanel->fineValue += amount;
}

void DoorQueue::Cheer(engine::Ref<StudentModel> model, engine::Object* owner) {
    if (model) model->SetExpression(Expression::HappyTeeth);
    engine::Tweens::DelayedCall(0.4f + 1.5f, [model] {
        if (model) model->SetExpression(Expression::Happy);
    }).SetTarget(owner);
}

void DoorQueue::Sulk(engine::Ref<StudentModel> model, engine::Object* owner) {
    engine::Ref<engine::Object> ownerRef(owner);
    engine::Tweens::DelayedCall(0.4f, [ownerRef, model] {
        if (!model) return;
        model->SetExpression(Expression::TeethFace);
        // Picked when the teeth show, 0.4 s after the call, and applied 1 s later, at 1.4 s.
        const Expression next = engine::Random::Range(0, 2) == 1 ? Expression::Mouth : Expression::Sad;
        engine::Tweens::DelayedCall(1.0f, [model, next] {
            if (model) model->SetExpression(next);
        }).SetTarget(ownerRef.get());
    }).SetTarget(owner);
}
