#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/level/Level.h"

#include <functional>
#include <string>

namespace engine {
class AudioSource;
class Transform;
class TweenAnimation;
} // namespace engine

// Starts a chore's looping sound, or picks it up where a pause left it,
// when it is not sounding and sound effects are on.
void PlayChoreLoop(engine::AudioSource* loop);

// What the desk chores (sharpening pencils, refilling pens) share: one object
// at a time is lifted in front of the camera, travels into the machine while
// the finger is held and back out when it is lifted, is judged with a badge,
// and is put back in its place, the bell filling one share per object. After
// the last one the ready-for-class banner plays and the day goes on. The
// chores pay nothing and show no completion panel.
class DeskChore : public Level {
public:
    static constexpr float MoveDuration = 0.4f;
    static constexpr float RotateDuration = 0.35f;
    static constexpr float kBellFillSeconds = 0.5f;
    static constexpr float kFinishDelay = 1.0f;

    float pickSpeed = 1;
    engine::Ref<engine::TweenAnimation> perfect;
    engine::Ref<engine::TweenAnimation> nearlyThere;
    engine::Ref<engine::TweenAnimation> notSharp;
    engine::Ref<engine::TweenAnimation> readyForClass;
    engine::Ref<engine::AudioSource> sharpnerLoopAudioSource;
    engine::AudioClipPtr notSharpAudioClip;
    engine::AudioClipPtr perfectAudioClip;
    // Haptic pulse while working: every timeOffset seconds, vibrationTime ms.
    float timeOffset = 10;
    float time = 0;
    int vibrationTime = 0;

    void DebugMessage() {}
    // Each only when the text parses.
    void TimeOFfset(const std::string& text);
    void VibTime(const std::string& text);
    // Bell to full, ringing bell, then the next level.
    void LevelFinish();

    // The finger is on the screen this frame.
    static bool Held();

    // How many times this level sent its class-end event (once at most).
    int classEndsSent() const { return classEndsSent_; }
    bool finishing() const { return finishing_; }

    bool wantsUpdate() const override { return true; }

protected:
    // Lifts `t` to `pose` (0.4 s move, 0.35 s turn the shortest way); when
    // the move ends, object `index` of `count` has been lifted (the class-end
    // event goes with the third, or the last when there are fewer), then
    // `onLifted`.
    void Lift(engine::Transform* t, engine::Transform* pose, int index, int count,
              std::function<void()> onLifted);
    // One frame of the move from `from` to `to`: progress += dt × pickSpeed,
    // the pose at clamp(progress). True once progress reaches 1.
    bool StepIn(engine::Transform* t, engine::Transform* from, engine::Transform* to, float& progress);
    // One frame of the way back: from where `t` is towards `to` by the
    // fraction clamp(progress). True once progress reaches 1.
    bool StepOut(engine::Transform* t, engine::Transform* to, float& progress);
    // Back to its place on the table (`onTurned` when the turn ends); the
    // bell fills to (index + 1) ÷ count. True when that was the last one, and
    // the banner and the finish are under way.
    bool PutDown(engine::Transform* t, engine::Vector3 pos, engine::Vector3 euler, int index, int count,
                 std::function<void()> onTurned = {});
    // The haptic pulse timer of one working frame.
    void PulseHaptics(float dt);
    // Restarts the badge's "Open" tween (showing it) and plays `clip`.
    static void ShowBadge(engine::TweenAnimation* badge, const engine::AudioClipPtr& clip);
    void StartLoop();
    void PauseLoop();

private:
    int classEndsSent_ = 0;
    bool finishing_ = false;
};
