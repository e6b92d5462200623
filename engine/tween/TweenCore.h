#pragma once

// Internals of the tween engine, shared by the typed tween templates. Game
// code uses the handles in Tween.h and the functions in Tweens.h.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class TweenSystem;
}

namespace engine::detail {

class SequenceCore;

class TweenCore {
public:
    enum class Kind : std::uint8_t { Tweener, Sequence, Callback };

    explicit TweenCore(Kind kind) : kind(kind) {}
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Laid out by heat: the first cache line holds everything the update of a
    // running tween reads, the second its ease and per-move callbacks; ids,
    // names and the rarer callbacks come after, and a tweener's setter and
    // values right after this base (TweenSystem prefetches both ends).
    // --- line 0: state and timing
    bool playing = true;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool hasTarget = false;
    bool ignoreTimeScale = false;
    const Kind kind;
    double delayElapsed = 0;
    double elapsed = 0;  // after the delay, loops included
    double duration = 0; // one loop
    double delay = 0;
    SequenceCore* parent = nullptr;
    int loops = 1; // < 0: forever
    int completedLoops = 0;

    // --- line 1: ease and the callbacks of every move
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<void()> onUpdate, onStepComplete;

    // --- the rest
    bool relative = false;
    bool autoKill = true;
    EaseParams easeParams;
    Ref<Object> target;

    TweenSystem* system = nullptr;
    std::uint32_t slot = 0;
    std::uint32_t serial = 0;
    bool hasStringId = false;
    bool hasIntId = false;
    int intId = 0;
    std::string stringId;
    std::function<void()> onStart, onComplete, onKill;
    std::function<void()> payload; // a delayed call's own callback, before OnComplete

    bool infinite() const { return loops < 0; }
    // After the delay; +inf when looping forever.
    double TotalDuration() const {
        if (duration <= 0) return 0;
        if (infinite()) return std::numeric_limits<double>::infinity();
        return duration * loops;
    }
    double TotalWithDelay() const { return delay + TotalDuration(); }
    bool TargetDead() const { return hasTarget && !target; }
    float EasedProgress(float t) const {
        return curve ? curve->Evaluate(t) : EaseEvaluateFast(ease, t, easeParams);
    }

    // One frame: consumes the delay, then moves forward by dt.
    void Advance(double dt) {
        if (!AdvanceSteady(dt)) AdvanceAny(dt);
    }
    // Moves to `to` (after the delay). Callbacks fire unless quiet; reaching
    // the end fires OnComplete when fireComplete (and kills a top-level
    // auto-kill tween).
    void MoveTo(double to, bool quiet, bool fireComplete);
    // The state at the very beginning, start values applied when captured.
    void Rewind();
    // Position inside a parent sequence (delay included).
    void SetNestedPosition(double position, bool quiet);

    // --- what a kind does
    // Captures start values (first time the tween begins).
    virtual void Startup() {}
    // Poses the tween at loop `loop` (0-based), normalised loop time t.
    virtual void ApplyLoop(int /*loop*/, double /*t*/) {}
    // What a sequence does instead of posing itself (moves its children);
    // see SequenceCore. Tweeners and delayed calls never reach it: they are
    // posed straight from MoveTo, which works out their loop once a move.
    virtual void MoveContent(double from, double to, bool quiet);

protected:
    bool FireStart(bool quiet);
    void FinishIfDone() {
        if (!complete && elapsed >= TotalDuration()) Finish();
    }

private:
    // The move of almost every frame, worked out in line: a started tweener
    // past its delay, in the middle of its loops, with no per-move callbacks.
    // The same pose and state as MoveTo; false (nothing done) for any other case.
    bool AdvanceSteady(double dt) {
        if (killed || !started || delayElapsed < delay || duration <= 0) return false;
        if (kind == Kind::Tweener) return PoseSteady(elapsed + dt);
        return kind == Kind::Sequence && AdvanceSequenceSteady(dt);
    }
    // A started tweener posed at `to` (after its delay) inside its loops, with
    // no per-move callbacks: what MoveTo does then, without its general cases.
    bool PoseSteady(double to) {
        if (!(to >= 0 && to < TotalDuration()) || onUpdate || onStepComplete || TargetDead()) return false;
        elapsed = to;
        complete = false;
        const int loop = static_cast<int>(to / duration); // not negative: truncation is the floor
        ApplyLoop(loop, (to - loop * duration) / duration);
        if (!killed) completedLoops = loop;
        return true;
    }
    bool AdvanceSequenceSteady(double dt);
    void AdvanceAny(double dt);
    void Finish();
    // The loop that `to` falls in (0-based) and the time inside it (0..1);
    // `to` is within 0..total.
    void LoopAt(double to, double total, int& loop, double& t) const;
};

// A tween of a value through getter/setter, or of a custom pose at progress.
template <class T> struct TweenTraits;

template <> struct TweenTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
};
template <> struct TweenTraits<int> {
    static int Lerp(int a, int b, float t) { return static_cast<int>(std::lround(a + (b - a) * double(t))); }
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
};
template <class V> struct VectorTraits {
    static V Lerp(const V& a, const V& b, float t) { return a + (b - a) * t; }
    static V Add(const V& a, const V& b) { return a + b; }
    static V Sub(const V& a, const V& b) { return a - b; }
};
template <> struct TweenTraits<Vector2> : VectorTraits<Vector2> {};
template <> struct TweenTraits<Vector3> : VectorTraits<Vector3> {};
template <> struct TweenTraits<Vector4> : VectorTraits<Vector4> {};
template <> struct TweenTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
};
// Rotations take the shortest way; relative and incremental compose.
template <> struct TweenTraits<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, t); }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return glm::normalize(b * a); }
    static Quaternion Sub(const Quaternion& a, const Quaternion& b) {
        return glm::normalize(a * glm::inverse(b));
    }
};
// Typing: the end text replaces the start text character by character
// (UTF-8 code points); relative appends to the start text.
template <> struct TweenTraits<std::string> {
    static std::string Lerp(const std::string& a, const std::string& b, float t);
    static std::string Add(const std::string& a, const std::string& b) { return a + b; }
    static std::string Sub(const std::string& a, const std::string&) { return a; }
};

template <class T> class TweenerCore final : public TweenCore {
public:
    using Traits = TweenTraits<T>;
    TweenerCore(std::function<T()> g, std::function<void(const T&)> s, T e)
        : TweenCore(Kind::Tweener), setter(std::move(s)), getter(std::move(g)), endValue(std::move(e)) {}

    void Startup() override {
        start = getter();
        end = relative ? Traits::Add(start, endValue) : endValue;
        base_ = start;
        baseLoop_ = 0;
    }
    void ApplyLoop(int loop, double t) override {
        const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
        const float e = EasedProgress(static_cast<float>(backwards ? 1.0 - t : t));
        if (loopType == LoopType::Incremental && loop > 0) {
            // Each loop starts where the last ended; the loop's base is
            // cached so moving on by one loop costs one addition.
            const T change = Traits::Sub(end, start);
            if (loop < baseLoop_) {
                baseLoop_ = 0;
                base_ = start;
            }
            for (; baseLoop_ < loop; ++baseLoop_)
                base_ = Traits::Add(base_, change);
            setter(Traits::Lerp(base_, Traits::Add(base_, change), e));
        } else {
            setter(Traits::Lerp(start, end, e));
        }
    }

    // What every move touches first, next to the base.
    std::function<void(const T&)> setter;
    T start{};
    T end{};
    std::function<T()> getter;
    T endValue;

private:
    T base_{};
    int baseLoop_ = 0;
};

// A tween whose pose is computed from eased progress by `apply`, with
// `startup` capturing what it needs when the tween begins (shakes, jumps...).
class CustomCore final : public TweenCore {
public:
    CustomCore(std::function<void()> s, std::function<void(float eased, float linear, int loop)> a)
        : TweenCore(Kind::Tweener), startup(std::move(s)), apply(std::move(a)) {}
    void Startup() override {
        if (startup) startup();
    }
    void ApplyLoop(int loop, double t) override {
        const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
        const float linear = static_cast<float>(backwards ? 1.0 - t : t);
        apply(EasedProgress(linear), linear, loop);
    }
    std::function<void()> startup;
    std::function<void(float, float, int)> apply;
};

class SequenceCore final : public TweenCore {
public:
    SequenceCore() : TweenCore(Kind::Sequence) { ease = Ease::Linear; }
    ~SequenceCore() override;

    struct Child {
        TweenCore* core;
        double start;
    };
    struct Callback {
        double time;
        std::function<void()> fn;
    };
    std::vector<Child> children;
    std::vector<Callback> callbacks; // kept sorted by time (stable)
    double lastStart = 0;
    double extent = 0; // length from intervals

    void Startup() override;
    void MoveContent(double from, double to, bool quiet) override;

    void AddChild(TweenCore* child, double start);
    void AddCallback(double time, std::function<void()> fn);
    void ShiftAll(double by);
    void RecomputeDuration();

private:
    // Sequence-local time of an elapsed value (loops and yoyo applied).
    double LocalTime(double elapsed, int& loop) const;
    double SequenceTime(double local) const; // ease applied to loop-local time
    void PoseChildren(double time, bool forward, bool quiet);
    void RenderSpan(double from, double to, bool includeFrom, bool quiet);
    bool freshLoop_ = true;
    friend class TweenCore; // its steady path moves a plain sequence straight to RenderSpan
};

} // namespace engine::detail
