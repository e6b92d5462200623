#pragma once

#include "platform/desktop/DesktopPlatform.h"
#include "tests/support/EngineTest.h"

#include <cstdint>
#include <string>

namespace engine {
class Runtime;
}

namespace sdtest {

// What the tests that let the automatic player play through the window's own
// loop share: a fresh install (a private data folder, open preferences, no
// saved game, no services, the remote settings at their defaults) for as long
// as it lives, a runtime with the game's scenes and the player's policies, and
// a small offscreen window at a fixed step.
class WindowRun {
public:
    explicit WindowRun(std::uint64_t seed);
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Registers the game's scenes and the player's policies, and loads that scene (content/Scenes.h).
    static void Load(engine::Runtime& rt, int scene);
    // No audio, no vsync, steps a test can repeat; the loop, input and drawing
    // are the same as a player's window, the pixels fewer.
    static platform::DesktopOptions SmallWindow();

    const TempDir& dataDir() const { return dir_; }

private:
    TempDir dir_;
};

} // namespace sdtest
