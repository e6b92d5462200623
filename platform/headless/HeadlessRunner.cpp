#include "platform/headless/HeadlessRunner.h"

#include "engine/core/Application.h"

namespace platform {

HeadlessResult RunHeadless(engine::Runtime& runtime, const HeadlessOptions& options) {
    HeadlessResult result;
    runtime.ProcessPendingLoad();
    while (true) {
        if (options.maxSeconds > 0 && result.seconds + options.dt > options.maxSeconds + 1e-9) break;
        if (options.beforeFrame) options.beforeFrame();
        runtime.Step(options.dt);
        ++result.frames;
        result.seconds += options.dt;
        if (engine::Application::quitRequested() || (options.done && options.done())) {
            result.finished = true;
            break;
        }
    }
    engine::Application::NotifyQuitting();
    return result;
}

} // namespace platform
