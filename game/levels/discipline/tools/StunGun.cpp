/*
 * Aims by dragging and fires on release. Update tracks the drag and calls Shoot, which casts along
 * the reticle, plays the hit effects on a hall pupil and sends the orb to the hit point. The first
 * such hit also starts the Stun coroutine, which runs across frames beside Update: it sets stunned
 * to bar a second run and holds vibrate on so that Update keeps pulsing until the flicker ends.
 */
#include "game/levels/discipline/tools/StunGun.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/discipline/tools/ToolTargets.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"
#include "services/AdsManager.h"

namespace {

// The pupil's own body: the figure's visible part under its model.
engine::GameObject* BodyOf(StudentModel* model) {
    // Without a child called "Model" the model's whole object stands in, so the flicker still has
    // something to switch.
    if (!model) return nullptr;
    if (engine::Transform* t = model->transform()->Find("Model")) return t->gameObject();
    return model->gameObject();
}

} // namespace

void StunGun::OnEnable() {
    BeginAim();
    if (gun) gun->gameObject()->SetActive(true);
    if (reticle) reticle->gameObject()->SetActive(true);
}

void StunGun::OnDisable() {
    if (gun) gun->gameObject()->SetActive(false);
    if (reticle) reticle->gameObject()->SetActive(false);
    if (lightning) lightning->Stop();
}

void StunGun::Update() {
    if (!AdsManager::interactable) return;
    if (vibrate) Vibrate();
    TrackDrag();
    if (engine::Input::GetMouseButtonUp(0)) {
        isDragging = false;
        Shoot();
    }
}

void StunGun::Shoot() {
    ++shots_;
    if (gun) gun->DORestartById("Shoot");
    if (shootAudioClip) SoundManager::PlaySfx(shootAudioClip);

    engine::RaycastHit hit;
    const bool hitSomething = CastAim(AimCamera(), hit);
    engine::Vector3 target(0);
    if (hitSomething) {
        target = hit.point;
        if (auto* student = hit.collider->gameObject()->GetComponentInParent<HallTarget>()) {
            if (student->model && student->model->animator)
                student->model->animator->SetTrigger(AnimParams::Stun);
            if (student->skeletonAnim) {
                student->skeletonAnim->gameObject()->SetActive(true);
                student->skeletonAnim->SetTrigger(AnimParams::Stun);
            }
            // Hidden before Stun starts, because its flips invert the current states: with the
            // body showing and the skeleton hidden, the two alternate instead of appearing
            // together.
            if (student->skeletonRenderer) student->skeletonRenderer->SetActive(false);
            if (!stunned) StartCoroutine(Stun(engine::Ref<HallTarget>(student)));
            if (lightning) {
                lightning->transform()->SetPosition(student->transform()->position() +
                                                    student->transform()->up() * kLightningLift);
                lightning->gameObject()->SetActive(true);
                lightning->Play();
            }
        }
    }
    if (shootOrb) {
        if (shootPoint) shootOrb->SetPosition(shootPoint->position());
        shootOrb->gameObject()->SetActive(true);
        // The completion callback runs 0.2 s later, so it keeps its own reference and checks that
        // the orb still exists.
        engine::Ref<engine::Transform> orb = shootOrb;
        engine::DOMove(shootOrb.get(), target, kBoltSeconds).SetTarget(shootOrb.get()).OnComplete([orb] {
            if (orb) orb->gameObject()->SetActive(false);
        });
    }
}

engine::Routine StunGun::Stun(engine::Ref<HallTarget> student) {
    // Set before the first wait, so that another hit during the flicker finds it true and starts
    // no second coroutine.
    stunned = true;
    vibrate = true;
    // The pupil may be destroyed during a wait, so body and skeleton are held as Refs and tested
    // again after each one.
    engine::Ref<engine::GameObject> body(BodyOf(student ? student->model.get() : nullptr));
    engine::Ref<engine::GameObject> skeleton = student ? student->skeletonRenderer : nullptr;
    // Sound effects off means no loop either.
    if (zapLoopAudioSource && !zapLoopAudioSource->isPlaying() && Settings::isSfx())
        zapLoopAudioSource->Play();

    for (int i = 0; i < kFlips; ++i) {
        if (body) body->SetActive(!body->activeSelf());
        if (skeleton) skeleton->SetActive(!skeleton->activeSelf());
        co_await engine::wait::Seconds(kFlipSeconds);
    }

    // Fourteen flips, an even number, bring both objects back to their starting states; setting
    // them outright makes the end certain even if something else switched them meanwhile.
    if (body) body->SetActive(true);
    if (skeleton) skeleton->SetActive(false);
    if (student && student->model && student->model->animator)
        student->model->animator->SetBool(AnimParams::Fall, true);
    if (zapLoopAudioSource) zapLoopAudioSource->Stop();
    if (lightning) lightning->Stop();
    vibrate = false;

    // One more flip's length after the fall begins, so the event comes 14 x 0.25 + 0.25 = 3.75 s
    // into the stun.
    co_await engine::wait::Seconds(kFlipSeconds);
    onStunComplete.Invoke();
}
