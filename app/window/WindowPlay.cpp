/*
 * Sets up the runtime's automatic player, then runs the desktop platform with a per-frame hook
 * that asks the application to quit once the player is done.
 */
#include "app/window/WindowPlay.h"

#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"

#include <cstdio>
#include <utility>

namespace autoplay {

platform::DesktopResult PlayInWindow(engine::Runtime& runtime, std::uint64_t seed, int days,
                                     platform::DesktopOptions options) {
    auto& player = runtime.GetSystem<AutoPlayer>();
    player.Configure(seed, days);
    // Moved out first, because the assignment below replaces the caller's hook.
    auto before = std::move(options.beforeFrame);
    options.beforeFrame = [&player, before = std::move(before)] {
        if (before) before();
        if (player.Done()) engine::Application::Quit();
    };
    const platform::DesktopResult result = platform::DesktopPlatform::Run(runtime, options);
    if (days > 0) std::fputs(player.summary().Text().c_str(), stdout);
    return result;
}

} // namespace autoplay
