#pragma once

#include "platform/desktop/DesktopPlatform.h"

#include <cstdint>

namespace engine {
class Runtime;
}

namespace autoplay {

// The automatic player in the game window, as the program runs it. With
// `days` > 0 the window closes once that many days are played (and the
// summary is printed, as headless); with 0 it plays on until the window is
// closed.
platform::DesktopResult PlayInWindow(engine::Runtime& runtime, std::uint64_t seed, int days,
                                     platform::DesktopOptions options);

} // namespace autoplay
