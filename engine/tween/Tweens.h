#pragma once

#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The tween engine's entry points: generic tweens, sequences, delayed calls
// and control by id or target, all on the current Runtime's TweenSystem.
class Tweens {
public:
    static TweenSystem& System() { return Runtime::Current().GetSystem<TweenSystem>(); }

    // Tweens a value from what the getter returns when the tween starts
    // (after its delay) to endValue. Supported: float, int, Vector2/3/4,
    // Quaternion, Color, std::string (typing).
    template <class T>
    static Tween To(std::function<T()> getter, std::function<void(const T&)> setter, T endValue,
                    float duration) {
        auto core = std::make_unique<detail::TweenerCore<T>>(std::move(getter), std::move(setter),
                                                             std::move(endValue));
        core->duration = duration > 0 ? duration : 0;
        return System().Add(std::move(core));
    }
    // Convenience for lambdas: Tweens::To<float>([&]{ return x; }, [&](float v){ x = v; }, 1, 2).
    template <class T, class G, class S> static Tween To(G getter, S setter, T endValue, float duration) {
        return To<T>(std::function<T()>(std::move(getter)),
                     std::function<void(const T&)>([s = std::move(setter)](const T& v) mutable { s(v); }),
                     std::move(endValue), duration);
    }
    // A tween of nothing but its own pose at eased progress (for custom effects).
    static Tween Custom(float duration, std::function<void()> startup,
                        std::function<void(float eased, float linear, int loop)> apply);

    static Sequence CreateSequence() { return System().AddSequence(); }

    // Calls back after `delay` seconds, in real time unless told otherwise,
    // so it goes on while game time is paused.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

    static int KillAll(bool complete = false) { return System().KillAll(complete); }
    static int Kill(std::string_view id, bool complete = false) { return System().Kill(id, complete); }
    static int Kill(const char* id, bool complete = false) {
        return System().Kill(std::string_view(id), complete);
    }
    static int Kill(int id, bool complete = false) { return System().Kill(id, complete); }
    static int Kill(const Object* target, bool complete = false) { return System().Kill(target, complete); }
    static int Complete(std::string_view id) { return System().Complete(id); }
    static int Complete(const char* id) { return System().Complete(std::string_view(id)); }
    static int Complete(int id) { return System().Complete(id); }
    static int Complete(const Object* target) { return System().Complete(target); }
    static int Pause(std::string_view id) { return System().Pause(id); }
    static int Pause(const char* id) { return System().Pause(std::string_view(id)); }
    static int Pause(int id) { return System().Pause(id); }
    static int Pause(const Object* target) { return System().Pause(target); }
    static int Play(std::string_view id) { return System().Play(id); }
    static int Play(const char* id) { return System().Play(std::string_view(id)); }
    static int Play(int id) { return System().Play(id); }
    static int Play(const Object* target) { return System().Play(target); }
    static int Restart(std::string_view id) { return System().Restart(id); }
    static int Restart(const char* id) { return System().Restart(std::string_view(id)); }
    static int Restart(int id) { return System().Restart(id); }
    static int Restart(const Object* target) { return System().Restart(target); }
    static int PauseAll() { return System().PauseAll(); }
    static int PlayAll() { return System().PlayAll(); }
    static bool IsTweening(std::string_view id) { return System().IsTweening(id); }
    static bool IsTweening(const char* id) { return System().IsTweening(std::string_view(id)); }
    static bool IsTweening(int id) { return System().IsTweening(id); }
    static bool IsTweening(const Object* target) { return System().IsTweening(target); }
    static int TotalPlayingTweens() { return System().TotalPlayingTweens(); }
};

} // namespace engine
