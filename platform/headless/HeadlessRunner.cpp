/*
 * Steps a Runtime until its step source, a time limit, a predicate or a quit request ends the
 * loop, then announces the quit.
 */
#include "platform/headless/HeadlessRunner.h"

#include "engine/core/Application.h"

namespace platform {

HeadlessResult RunHeadless(engine::Runtime& runtime, const HeadlessOptions& options) {
    HeadlessResult result;
    runtime.ProcessPendingLoad();
    while (true) {
        const double dt = options.nextStep ? options.nextStep() : options.dt;
        // Written as a negation so that NaN stops the run too.
        if (!(dt > 0)) {
            result.finished = true;
            break;
        }
        // Tested before the step, with 1e-9 to absorb rounding: at 1/60 s and a limit of 1, the
        // sixtieth frame still runs.
        if (options.maxSeconds > 0 && result.seconds + dt > options.maxSeconds + 1e-9) break;
        if (options.beforeFrame) options.beforeFrame();
        runtime.Step(dt);
        if (options.afterFrame) options.afterFrame(dt);
        ++result.frames;
        result.seconds += dt;
        if (engine::Application::quitRequested() || (options.done && options.done())) {
            result.finished = true;
            break;
        }
    }
    engine::Application::NotifyQuitting();
    return result;
}

} // namespace platform
