#pragma once

#include "engine/core/Math.h"
#include "platform/desktop/DesktopPlatform.h"

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace sdtest {

// One pixel of a screenshot, 0 to 255 a channel.
struct Rgb {
    int r = 0, g = 0, b = 0;
};
Rgb HexRgb(unsigned hex);
bool Near(Rgb a, Rgb b, int tol = 6);

// What the screenshot tests share: a hidden window of SDL's offscreen video
// driver (no X server, no audio, no vsync) that renders a runtime, writes the
// PNG and reads its pixels back. Mixed into a test fixture.
class OffscreenShot {
public:
    // Opens the window; false when the driver gives no GL context.
    bool OpenOffscreen();
    // Renders `rt`, writes `path` (and SD_SHOT_DIR/<test name>-<n>.png, to keep the
    // picture for a look by eye) and reads it back; false if any step fails.
    bool ShootTo(engine::Runtime& rt, const std::string& path);

    // The pixel at x from the left, y from the top (clamped to the picture).
    Rgb At(int x, int y) const;
    // The pixel at a screen point (bottom-left origin, as the engine counts).
    Rgb AtScreen(engine::Vector2 p) const { return At(static_cast<int>(p.x), h - 1 - static_cast<int>(p.y)); }

    platform::DesktopPlatform desk;
    std::vector<unsigned char> pixels; // RGB rows from the top
    int w = 0, h = 0;

private:
    std::string keptTest_;
    int kept_ = 0;
};

} // namespace sdtest
