/*
 * Turns each co_await into a Wait stored on the top-level routine's RoutineState, which Runtime
 * polls once a frame. Child routines share that state, so the innermost suspended coroutine is the
 * one resumed.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrown only to learn its type; the exception ends here.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
    // Runtime::Resume sees this flag once control returns and destroys the root.
    if (root) root->stopped = true;
    continuation = {}; // do not resume the caller of a failed child
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) {
    RoutineState* state = h.promise().root;
    if (!state) return;
    // WaitSatisfied needs a later frame than this, so even Seconds(0) waits one frame.
    wait.frame = Time::frameCount();
    state->leaf = h;
    state->wait = std::move(wait);
}

Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(wait::Seconds w) {
    // The deadline is fixed now: 1.5 seconds awaited at time 2 ends at 3.5.
    return {Wait{WaitKind::GameTime, Runtime::Current().time().time + w.seconds, 0, {}}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(wait::RealSeconds w) {
    return {Wait{WaitKind::RealTime, Runtime::Current().time().unscaledTime + w.seconds, 0, {}}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(wait::NextFrame) {
    return {Wait{WaitKind::NextFrame, 0, 0, {}}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(wait::Until w) {
    return {Wait{WaitKind::Until, 0, 0, std::move(w.predicate)}};
}
Routine::promise_type::WaitAwaiter Routine::promise_type::await_transform(wait::While w) {
    auto p = std::move(w.predicate);
    return {Wait{WaitKind::Until, 0, 0, [p] { return !p(); }}};
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    handle_.promise().root = parent.promise().root;
    handle_.promise().continuation = parent;
    // Returning the child's handle starts it at once; FinalAwaiter later resumes the parent.
    return handle_;
}

} // namespace engine
