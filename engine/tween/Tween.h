#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

enum class LoopType {
    Restart,     // each loop starts again from the start value
    Yoyo,        // every other loop plays backwards
    Incremental, // each loop continues from where the last one ended
};

namespace detail {
class TweenCore;
}

class Sequence;

// A cheap value handle to a running tween, sequence or delayed call. It goes
// stale (every call a no-op, queries false/0) once its tween is killed, so it
// is always safe to keep one around. Setters return the handle for chaining.
// Tweens nested in a sequence are driven by it: their setters still work
// before the sequence starts, but their controls (Kill, Pause, ...) do nothing.
class Tween {
public:
    Tween() = default;

    // Setup.
    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshootOrAmplitude, float period = 0);
    Tween& SetEase(const AnimationCurve& curve);
    Tween& SetDelay(float seconds);
    // loops < 0 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetId(std::string id);
    Tween& SetId(int id);
    Tween& SetUpdate(bool ignoreTimeScale);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);
    // The tween dies quietly (no further callbacks) once the target is destroyed.
    Tween& SetTarget(Object* target);
    // Killed on completion (default true); keep false to Restart/Goto after the end.
    Tween& SetAutoKill(bool autoKill);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnStepComplete(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);

    // Control.
    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void TogglePause();
    // From the beginning, delay included.
    void Restart(bool includeDelay = true);
    // Jumps to `seconds` (after the delay, loops included).
    void Goto(float seconds, bool andPlay = false);

    // Queries.
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    // co_await tween.WaitForCompletion() inside a routine: resumes once the
    // tween has completed or was killed.
    wait::Until WaitForCompletion() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween& o) const { return slot_ == o.slot_ && serial_ == o.serial_; }

protected:
    friend class TweenSystem;
    friend class Sequence;
    Tween(std::uint32_t slot, std::uint32_t serial) : slot_(slot), serial_(serial) {}
    detail::TweenCore* core() const;

    std::uint32_t slot_ = 0;
    std::uint32_t serial_ = 0; // 0: no tween
};

// A timeline of tweens, intervals and callbacks. Nested tweens leave the
// top-level update and are moved by the sequence; callbacks fire in the
// frame the sequence's time reaches theirs, with the nested tweens already
// posed at exactly that time. Build it before its first update.
class Sequence : public Tween {
public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    // Starts with the last appended, joined or inserted tween.
    Sequence& Join(Tween tween);
    Sequence& Insert(float atTime, Tween tween);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
    // Everything already there moves later by the tween's length.
    Sequence& Prepend(Tween tween);
    Sequence& PrependInterval(float seconds);
    Sequence& PrependCallback(std::function<void()> callback);

private:
    friend class TweenSystem;
    Sequence(std::uint32_t slot, std::uint32_t serial) : Tween(slot, serial) {}
};

} // namespace engine
