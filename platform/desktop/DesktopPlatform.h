#pragma once

#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/GlRenderer.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {
class AudioMixer;
class Runtime;
} // namespace engine

namespace platform {

struct DesktopOptions {
    int width = 540; // window size in screen points (portrait)
    int height = 960;
    std::string title = "School Day";
    // With a path: run in fixed steps until game time reaches screenshotAt,
    // write a PNG of the window and stop.
    std::string screenshotPath;
    double screenshotAt = 0;
    // Fixed step for screenshot runs (and any run when > 0); 0 uses real frame time.
    double fixedDt = 0;
    bool audio = true;
    bool vsync = true;
    // Called before each frame.
    std::function<void()> beforeFrame;
    // Called after each frame with the time step it ran (a recorder goes here).
    std::function<void(double dt)> afterFrame;
};

struct DesktopResult {
    int exitCode = 0;
    long frames = 0;
    bool screenshotWritten = false;
};

// The game in a real window: SDL2 window and events, OpenGL 3.3 core via
// epoxy, the renderer, the audio device. Mouse = the one finger; window focus
// and minimise = the application's pause; closing the window = quit.
class DesktopPlatform {
public:
    DesktopPlatform();
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens everything, runs frames until quit (or the screenshot), closes.
    static DesktopResult Run(engine::Runtime& runtime, const DesktopOptions& options);

    // The parts, for tests and benchmarks.
    bool Open(const DesktopOptions& options);
    void Close();
    bool isOpen() const { return window_ != nullptr; }
    // Handles pending window events, feeding the runtime's input. False once
    // the window was closed or the application asked to quit.
    bool PumpEvents();
    // Draws the runtime's scenes into the back buffer (no swap).
    void Render(engine::Runtime& runtime);
    void Present();
    // Writes the back buffer as PNG; false (logged) on failure.
    bool SaveScreenshot(const std::string& path);

    int drawableWidth() const { return drawW_; }
    int drawableHeight() const { return drawH_; }
    GlRenderer& renderer() { return renderer_; }
    AudioDevice& audio() { return audio_; }

    // The hook the game's settings reach through the platform layer: the
    // device volume (0..1) and mute, whatever sources play.
    static void SetAudioVolume(float volume);
    static void SetAudioMuted(bool muted);
    static DesktopPlatform* current() { return current_; }

private:
    void UpdateDrawableSize();
    void SetApplicationActive(bool active);

    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    GlRenderer renderer_;
    AudioDevice audio_;
    std::shared_ptr<engine::AudioMixer> mixer_;
    int winW_ = 0, winH_ = 0, drawW_ = 0, drawH_ = 0;
    bool active_ = true;
    bool mouseDown_ = false;
    static DesktopPlatform* current_;
};

} // namespace platform
