#include "tests/support/desktop/OffscreenShot.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace sdtest {

Rgb HexRgb(unsigned hex) {
    return {static_cast<int>((hex >> 16) & 255), static_cast<int>((hex >> 8) & 255),
            static_cast<int>(hex & 255)};
}

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

bool OffscreenShot::OpenOffscreen() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    platform::DesktopOptions o;
    o.audio = false;
    o.screenshotPath = "unused"; // hidden window, no vsync
    return desk.Open(o);
}

bool OffscreenShot::ShootTo(engine::Runtime& rt, const std::string& path) {
    desk.Render(rt);
    if (!desk.SaveScreenshot(path)) return false;
    if (const char* keep = std::getenv("SD_SHOT_DIR")) {
        // Every shot of a test is kept, numbered in order (a test shoots each language in turn); a
        // parameterised test's name has a slash, so it is flattened to stay in the one folder.
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');
        if (test != keptTest_) {
            keptTest_ = test;
            kept_ = 0;
        }
        desk.SaveScreenshot(std::string(keep) + "/" + test + "-" + std::to_string(++kept_) + ".png");
    }
    int n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 3);
    if (!data) return false;
    pixels.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
}

Rgb OffscreenShot::At(int x, int y) const {
    x = std::clamp(x, 0, w - 1);
    y = std::clamp(y, 0, h - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

} // namespace sdtest
