#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class Component;
struct RoutineState;

namespace wait {
// Resume once this much game time has passed (frozen at time scale 0).
struct Seconds {
    double seconds;
    explicit Seconds(double s) : seconds(s) {}
};
// Resume once this much real time has passed, whatever the time scale.
struct RealSeconds {
    double seconds;
    explicit RealSeconds(double s) : seconds(s) {}
};
// Resume in the next frame's routine pass.
struct NextFrame {};
// Resume in the first routine pass where the predicate holds (checked from the next frame).
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct While {
    std::function<bool()> predicate;
    explicit While(std::function<bool()> p) : predicate(std::move(p)) {}
};
} // namespace wait

// A C++20 coroutine run by the engine: `co_await wait::Seconds(1)`.
// A Routine may also co_await another Routine, which then runs to its end
// (with its own waits) before the caller continues in the same frame.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, GameTime, RealTime, NextFrame, Until };
    struct Wait {
        WaitKind kind = WaitKind::None;
        double deadline = 0;
        std::int64_t frame = 0;
        std::function<bool()> predicate;
    };

    struct promise_type {
        RoutineState* root = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct WaitAwaiter {
            Wait wait;
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h);
            void await_resume() noexcept {}
        };
        WaitAwaiter await_transform(wait::Seconds w);
        WaitAwaiter await_transform(wait::RealSeconds w);
        WaitAwaiter await_transform(wait::NextFrame);
        WaitAwaiter await_transform(wait::Until w);
        WaitAwaiter await_transform(wait::While w);
        Routine&& await_transform(Routine&& child) { return std::move(child); }
        Routine& await_transform(Routine& child) { return child; }
    };

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool valid() const { return bool(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a child routine from inside a routine.
    bool await_ready() const noexcept { return done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// One top-level routine as the scheduler sees it.
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;
    Routine::Wait wait;
    bool stopped = false;
    bool running = false;
};

} // namespace engine
