/*
 * Supplies the steps from which a level that handles objects one at a time builds its round. Lift
 * and PutDown start timed tweens and report back through callbacks, while StepIn and StepOut
 * advance by one frame per call and keep their progress in a variable the caller owns. PutDown for
 * the last object schedules LevelFinish, which moves the game on. The counters classEndsSent_ and
 * finishing_ keep the class-end event and the level change from happening twice.
 */
#include "game/levels/chores/DeskChore.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/flow/GameManager.h"
#include "game/settings/HapticFeedbackManager.h"
#include "game/settings/Settings.h"
#include "game/settings/SoundManager.h"

#include <charconv>

void PlayChoreLoop(engine::AudioSource* loop) {
    if (!loop || !Settings::isSfx()) return;
    // Paused is tested first so the loop resumes where it stopped. A loop already playing is left
    // alone, which lets callers ask on every frame.
    if (loop->isPaused())
        loop->UnPause();
    else if (!loop->isPlaying())
        loop->Play();
}

void DeskChore::TimeOFfset(const std::string& text) {
    float v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Requiring p to reach the end refuses trailing text: "0.5s" parses as 0.5 but stops at the s,
    // so timeOffset keeps its old value.
    if (ec == std::errc() && p == text.data() + text.size()) timeOffset = v;
}

void DeskChore::VibTime(const std::string& text) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc() && p == text.data() + text.size()) vibrationTime = v;
}

bool DeskChore::Held() {
    return engine::Input::GetMouseButton(0);
}

void DeskChore::Lift(engine::Transform* t, engine::Transform* pose, int index, int count,
                     std::function<void()> onLifted) {
    // With either transform missing nothing starts, so neither the class-end event nor onLifted
    // follows.
    if (!t || !pose) return;
    engine::Ref<DeskChore> self(this);
    engine::DORotate(t, pose->eulerAngles(), RotateDuration, engine::RotateMode::Fast);
    // The callback hangs on the move, which at 0.4 s outlasts the 0.35 s turn, so the object is
    // already facing the right way. The reference is tested there because the level may be gone by
    // then.
    engine::DOMove(t, pose->position(), MoveDuration).OnComplete([self, index, count, onLifted] {
        if (!self) return;
        // The class ends with the third object; with fewer than three, with
        // the last, so the end event is never missing.
        const bool endsClass = index == 2 || (count < 3 && index == count - 1);
        if (endsClass && self->classEndsSent_ == 0) {
            ++self->classEndsSent_;
            GameManager::ClassEndEvent();
        }
        if (onLifted) onLifted();
    });
}

// The caller must reset progress to 0 before each trip. Only k is clamped: a step from 0.98 to
// 1.02 gives k = 1 and lands exactly on `to`. Progress also runs when a transform is missing, so
// the chore can't stall.
bool DeskChore::StepIn(engine::Transform* t, engine::Transform* from, engine::Transform* to,
                       float& progress) {
    progress += engine::Time::deltaTime() * pickSpeed;
    const float k = engine::math::Clamp01(progress);
    if (t && from && to) {
        t->SetPosition(glm::mix(from->position(), to->position(), k));
        t->SetRotation(glm::slerp(from->rotation(), to->rotation(), k));
    }
    return progress >= 1;
}

bool DeskChore::StepOut(engine::Transform* t, engine::Transform* to, float& progress) {
    progress += engine::Time::deltaTime() * pickSpeed;
    const float k = engine::math::Clamp01(progress);
    if (t && to) {
        // Blending starts from the current pose, so the steps compound: with progress 0.1 and then
        // 0.2, 0.9 and then 0.72 of the distance is left. At k = 1 it lands on `to`.
        t->SetPosition(glm::mix(t->position(), to->position(), k));
        t->SetRotation(glm::slerp(t->rotation(), to->rotation(), k));
    }
    return progress >= 1;
}

bool DeskChore::PutDown(engine::Transform* t, engine::Vector3 pos, engine::Vector3 euler, int index,
                        int count, std::function<void()> onTurned) {
    if (t) {
        engine::DOMove(t, pos, MoveDuration);
        auto turn = engine::DORotate(t, euler, RotateDuration, engine::RotateMode::Fast);
        if (onTurned) turn.OnComplete(std::move(onTurned));
    }
    // The index counts from 0, so putting down object 1 of 4 fills the bell to 0.5. The count test
    // prevents a division by zero.
    if (schoolBellFiller && count > 0)
        engine::DOFillAmount(schoolBellFiller.get(),
                             static_cast<float>(index + 1) / static_cast<float>(count), kBellFillSeconds);
    if (index + 1 < count) return false;
    if (readyForClass) {
        readyForClass->gameObject()->SetActive(true);
        readyForClass->DORestartById("Open");
    }
    engine::Tweens::DelayedCall(kFinishDelay, [self = engine::Ref<DeskChore>(this)] {
        if (self) self->LevelFinish();
    }).SetTarget(this);
    return true;
}

void DeskChore::LevelFinish() {
    // One way out: a second call (a control bound to it) must not skip a level.
    if (finishing_) return;
    // Set before the calls below, so a call that comes back here during them returns at once.
    finishing_ = true;
    RingChoreBell();
    if (GameManager::Instance) GameManager::Instance->StartNextLevel(true);
}

void DeskChore::PulseHaptics(float dt) {
    time += dt;
    if (time < timeOffset) return;
    if (Settings::isVibration() && HapticFeedbackManager::Instance)
        HapticFeedbackManager::Instance->VibrateForTime(vibrationTime);
    // The timer restarts from 0 and drops any overshoot: at 0.016 s a frame and an offset of 0.3,
    // it fires on the 19th frame. It restarts with vibration off too.
    time = 0;
}

void DeskChore::ShowBadge(engine::TweenAnimation* badge, const engine::AudioClipPtr& clip) {
    if (badge) {
        badge->gameObject()->SetActive(true);
        badge->DORestartById("Open");
    }
    if (clip) SoundManager::PlaySfx(clip);
}

void DeskChore::StartLoop() {
    PlayChoreLoop(sharpnerLoopAudioSource.get());
}

void DeskChore::PauseLoop() {
    if (sharpnerLoopAudioSource) sharpnerLoopAudioSource->Pause();
}
