/*
 * Turns the mouse button into spray. While interaction is allowed, an update takes one of four
 * paths: a press starts the shake and the loop sound, a held button shoots, a release pauses both,
 * and an idle frame drains the bar. A shot casts along the reticle and passes the hit to
 * ShootAction, which throws a foam ball and moves fill_ up for a hall pupil or down for anything
 * else. Finished balls return through pool to serve later shots.
 */
#include "game/levels/discipline/tools/FireExtinguisher.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/levels/discipline/tools/ToolTargets.h"
#include "game/levels/students/AnimParams.h"
#include "game/levels/students/StudentModel.h"
#include "game/settings/Settings.h"
#include "services/AdsManager.h"

// Callers add or subtract a frame's step without checking the ends, so the clamp keeps the range.
// From 0.99 a step of 0.02 lands on exactly 1, which ShootAction's test for a full bar relies on.
void FireExtinguisher::SetFill(float value) {
    fill_ = std::clamp(value, 0.0f, 1.0f);
    if (filler) filler->SetFillAmount(fill_);
}

void FireExtinguisher::OnEnable() {
    BeginAim();
    if (fillerBar) fillerBar->SetActive(true);
    if (fireExtinguisher) fireExtinguisher->gameObject()->SetActive(true);
    if (reticle) reticle->gameObject()->SetActive(true);
    SetFill(0);
}

void FireExtinguisher::OnDisable() {
    PauseSprayLoop();
    if (fillerBar) fillerBar->SetActive(false);
    if (fireExtinguisher) {
        fireExtinguisher->DOPauseById("Spray");
        fireExtinguisher->gameObject()->SetActive(false);
    }
    if (reticle) reticle->gameObject()->SetActive(false);
    SetFill(0);
    // Puts the rig back to its angles at enabling, so the next BeginAim bases its limits on them
    // and not on where the last drag ended.
    transform()->SetLocalEulerAngles(initialRotation);
    once = false;
    isDragging = false;
}

void FireExtinguisher::PauseSprayLoop() {
    if (sprayLoopAudioSource) sprayLoopAudioSource->Pause(); // does nothing unless it plays
}

void FireExtinguisher::Update() {
    if (!AdsManager::interactable) return;
    const engine::Vector3 p = engine::Input::mousePosition();
    const engine::Vector2 pointer(p.x, p.y);
    if (engine::Input::GetMouseButtonDown(0)) {
        isDragging = true;
        // Starting from the press point makes this frame's turn zero; an old position would make
        // the rig jump.
        lastMousePosition = pointer;
        if (fireExtinguisher) fireExtinguisher->DOPlayById("Spray");
        // The loop honours the effects switch, as every sound of the tools does.
        if (sprayLoopAudioSource && Settings::isSfx() && canPlaySpraySound) {
            // Resume a paused loop where it stopped; start a stopped one.
            if (sprayLoopAudioSource->isPaused())
                sprayLoopAudioSource->UnPause();
            else if (!sprayLoopAudioSource->isPlaying())
                sprayLoopAudioSource->Play();
        }
    } else if (engine::Input::GetMouseButton(0)) {
        Shoot();
    } else if (engine::Input::GetMouseButtonUp(0)) {
        PauseSprayLoop();
        isDragging = false;
        if (fireExtinguisher) fireExtinguisher->DOPauseById("Spray");
    } else {
        Depletion();
    }
    if (isDragging) {
        Turn(pointer - lastMousePosition);
        lastMousePosition = pointer;
    }
}

// A cast that meets nothing ends after the kick: no ball, no pulse, and the bar keeps its level.
void FireExtinguisher::Shoot() {
    if (fireExtinguisher) fireExtinguisher->DORestartById("Shoot");
    engine::RaycastHit hit;
    if (CastAim(AimCamera(), hit)) ShootAction(hit);
}

void FireExtinguisher::ShootAction(const engine::RaycastHit& hit) {
    HallTarget* student = hit.collider->gameObject()->GetComponentInParent<HallTarget>();
    if (student && !once) {
        if (student->model && student->model->animator)
            student->model->animator->SetTrigger(AnimParams::Spray);
        // Set on the first pupil hit, even without an animator, and cleared in OnDisable, so the
        // reaction is triggered once per enabling.
        once = true;
    }
    FireBall(hit, student != nullptr);
    Vibrate();
    if (!student) {
        Depletion();
        return;
    }
    if (fill_ < 1) SetFill(fill_ + engine::Time::deltaTime() * fillRate);
    if (fill_ >= 1) {
        onSprayComplete.Invoke();
        PauseSprayLoop();
    }
}

void FireExtinguisher::Depletion() {
    if (fill_ > 0) SetFill(fill_ - engine::Time::deltaTime() * emptyRate);
}

void FireExtinguisher::FireBall(const engine::RaycastHit& hit, bool onStudent) {
    engine::Transform* parent = onStudent ? hit.collider->transform() : sprayparent.get();
    engine::Transform* ball = nullptr;
    // A ball parented to a pupil can be destroyed with it, so dead references are dropped until a
    // live ball turns up or the pool is empty.
    while (!pool.empty() && !ball) {
        ball = pool.front().get();
        pool.pop_front();
    }
    if (!ball) {
        if (!ballTemplate) {
            engine::Log::WarningOnce("FireExtinguisher.ball", "FireExtinguisher: no ball template", this);
            return;
        }
        engine::GameObject* made = ballTemplate.Instantiate(parent);
        if (!made) return;
        ball = made->transform();
        ++ballsMade_;
    }
    ball->SetParent(parent, false);
    ball->SetPosition(shootPoint ? shootPoint->position() : transform()->position());
    ball->SetRotation(engine::Quaternion(1, 0, 0, 0));
    ball->SetLocalScale(engine::Vector3(initialBallSize));
    ball->gameObject()->SetActive(true);

    engine::Ref<FireExtinguisher> self(this);
    engine::Ref<engine::Transform> ref(ball);
    engine::DOMove(ball, hit.point, moveDuration).SetTarget(ball);
    // Runs alongside the flight. With the default durations the ball arrives after 0.3 s, but
    // growing and shrinking take 2 + 0 + 2 = 4 s, and it rejoins the pool only then.
    engine::Tweens::CreateSequence()
        .Append(engine::DOScale(ball, maxBallSize, durationScaleUp))
        .AppendInterval(durationWaitAtMaxScale)
        .Append(engine::DOScale(ball, 0.0f, durationScaleDown))
        .AppendCallback([self, ref] {
            if (!ref) return;
            ref->gameObject()->SetActive(false);
            if (self) self->pool.push_back(ref);
        })
        .SetTarget(ball);
}
