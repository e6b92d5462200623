/*
 * Runs the engine in an SDL window with an OpenGL 3.3 core context. Open builds the window,
 * context, renderer and optional audio in that order, and Close takes them down with audio first
 * and the window last. Run owns the loop: each pass pumps events into the engine's input feed,
 * steps the runtime by a fixed or measured time, renders, and then presents and paces the frame. A
 * screenshot run uses the same loop with a hidden window and ends by writing a PNG.
 */
#include "platform/desktop/DesktopPlatform.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Palette.h"
#include "platform/desktop/ProceduralTextures.h"

#include <SDL.h>
#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

using engine::KeyCode;

// Set only at the end of a successful Open and cleared by Close; the static audio setters go
// through it and do nothing while it is null.
DesktopPlatform* DesktopPlatform::current_ = nullptr;

namespace {

KeyCode MapKey(SDL_Keycode k) {
    // The range mappings need KeyCode's letters, digits and function keys to be consecutive, as
    // SDL's are: SDLK_c is two past SDLK_a and becomes A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// The window icon: a yellow star on a blue rounded tile, drawn like the sprites.
SDL_Surface* MakeIcon() {
    constexpr int n = 64;
    Picture tile, star;
    DrawProceduralPicture("rounded", tile, n);
    DrawProceduralPicture("star", star, n);
    // On little-endian machines this format stores bytes as R, G, B, A, the order in which the
    // loop writes them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return nullptr;
    const engine::Color blue = engine::palette::Get(engine::palette::kBlue);
    const engine::Color gold = engine::palette::Get(engine::palette::kYellow);
    for (int y = 0; y < n; ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
        for (int x = 0; x < n; ++x) {
            // Pictures are bottom-up; surfaces top-down. The star is drawn at 70 %.
            const std::size_t ti = (static_cast<std::size_t>(n - 1 - y) * n + x) * 4;
            // Turns a tile pixel back into a star pixel. The star starts at 64 * 0.15 = 9.6, so x
            // = 32 gives (32 - 9.6) / 0.7 = 32, the centre, and x = 54 gives 63, the last column.
            // The clamp keeps the index valid for pixels outside the star, whose weight is then
            // set to 0.
            const int sx = std::clamp(static_cast<int>((x - n * 0.15f) / 0.7f), 0, n - 1);
            const int sy = std::clamp(static_cast<int>(((n - 1 - y) - n * 0.15f) / 0.7f), 0, n - 1);
            const std::size_t si = (static_cast<std::size_t>(sy) * n + sx) * 4;
            const float inStar =
                (x >= n * 0.15f && x < n * 0.85f && (n - 1 - y) >= n * 0.15f && (n - 1 - y) < n * 0.85f)
                    ? star.rgba[si + 3] / 255.0f
                    : 0.0f;
            // The star's alpha is the blend weight, so its soft edges fade into the blue.
            const engine::Color c = engine::Color::Lerp(blue, gold, inStar);
            row[x * 4 + 0] = static_cast<std::uint8_t>(c.r * 255);
            row[x * 4 + 1] = static_cast<std::uint8_t>(c.g * 255);
            row[x * 4 + 2] = static_cast<std::uint8_t>(c.b * 255);
            // Alpha comes from the tile alone, which keeps the corners outside the rounding
            // transparent.
            row[x * 4 + 3] = tile.rgba[ti + 3];
        }
    }
    return s;
}

} // namespace

DesktopPlatform::DesktopPlatform() = default;

DesktopPlatform::~DesktopPlatform() {
    Close();
}

bool DesktopPlatform::Open(const DesktopOptions& options) {
    // A second Open keeps the existing window and ignores the new options.
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine::Log::Error(std::string("Desktop: cannot start video: ") + SDL_GetError());
        return false;
    }
    // SDL reads these attributes when the window and context are created, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const bool screenshot = !options.screenshotPath.empty();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (screenshot) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, options.width), std::max(1, options.height), flags);
    if (!window_) {
        engine::Log::Error(std::string("Desktop: cannot open a window: ") + SDL_GetError());
        // Close undoes the subsystem start only when there is a window, so this path has to do it
        // itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (SDL_Surface* icon = MakeIcon()) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        engine::Log::Error(std::string("Desktop: no OpenGL 3.3 core context: ") + SDL_GetError());
        Close();
        return false;
    }
    // The swap interval, the glGetString calls and the renderer's Init all need a current context,
    // so this comes before them.
    SDL_GL_MakeCurrent(window_, gl_);
    // Vsync paces the loop at the display rate; screenshot runs go as fast as they can.
    if (!screenshot && options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        engine::Log::Info("Desktop: no vsync; frames are paced by the loop");
    if (screenshot || !options.vsync) SDL_GL_SetSwapInterval(0);
    if (SDL_DisplayMode mode; SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
        engine::Application::SetDisplayRefreshRate(mode.refresh_rate);
    engine::Log::Info(std::string("Desktop: OpenGL ") +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    if (!renderer_.Init()) {
        Close();
        return false;
    }
    UpdateDrawableSize();
    // Missing audio does not fail Open; the mixer is dropped and never becomes the engine's audio
    // backend.
    if (options.audio) {
        mixer_ = std::make_shared<engine::AudioMixer>();
        if (audio_.Open(mixer_))
            engine::AudioBackend::SetCurrent(mixer_);
        else
            mixer_.reset();
    }
    current_ = this;
    return true;
}

// Also cleans up after an Open that failed halfway, and may be called twice, since the handles are
// checked and then cleared.
void DesktopPlatform::Close() {
    if (current_ == this) current_ = nullptr;
    // Stops the audio callback before the mixer is withdrawn and released.
    audio_.Close();
    // Withdraws the backend only if it is still this mixer, so one installed by someone else
    // stays.
    if (mixer_ && engine::AudioBackend::current() == mixer_.get()) engine::AudioBackend::SetCurrent(nullptr);
    mixer_.reset();
    if (gl_) {
        // The renderer shuts down while the context its GL objects belong to still exists.
        renderer_.Shutdown();
        SDL_GL_DeleteContext(gl_);
        gl_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

// Window size is in points and drawable size in pixels; on a high-density display an 800 x 600
// window may have a 1600 x 1200 drawable. The engine is given pixels. For a zero size the engine
// keeps its last resolution, while the stored zeros make Render skip.
void DesktopPlatform::UpdateDrawableSize() {
    SDL_GetWindowSize(window_, &winW_, &winH_);
    SDL_GL_GetDrawableSize(window_, &drawW_, &drawH_);
    if (drawW_ <= 0 || drawH_ <= 0) return; // minimised
    engine::Screen::SetResolution(drawW_, drawH_);
    engine::Camera::SetScreenSize(drawW_, drawH_);
}

void DesktopPlatform::SetApplicationActive(bool active) {
    // Minimising can send both a focus-lost and a minimised event, so a repeat of the current
    // state must not release input or notify the engine again.
    if (active == active_) return;
    active_ = active;
    if (!active) {
        // Nothing stays held while the window is away.
        engine::InputFeed::ReleaseAll();
        mouseDown_ = false;
    }
    engine::Application::SetFocused(active);
    engine::Application::SetPaused(!active);
}

bool DesktopPlatform::PumpEvents() {
    if (!window_) return false;
    // Window points (top-left origin) to engine screen pixels (bottom-left).
    auto toScreen = [this](int x, int y) {
        const float sx = winW_ > 0 ? static_cast<float>(drawW_) / winW_ : 1.0f;
        const float sy = winH_ > 0 ? static_cast<float>(drawH_) / winH_ : 1.0f;
        // With an 800 x 600 window and a 1600 x 1200 drawable, point (100, 50) becomes (200, (600
        // - 50) * 2) = (200, 1100).
        return engine::Vector2(x * sx, (winH_ - y) * sy);
    };
    SDL_Event e;
    bool running = true;
    // A quit event does not break out: the queue is drained first, so input that came with it
    // still reaches the feed.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                running = false;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                UpdateDrawableSize();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
            case SDL_WINDOWEVENT_MINIMIZED:
                SetApplicationActive(false);
                audio_.SetPaused(e.window.event == SDL_WINDOWEVENT_MINIMIZED);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
            case SDL_WINDOWEVENT_RESTORED:
                SetApplicationActive(true);
                audio_.SetPaused(false);
                UpdateDrawableSize();
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break; // real touches come as finger events too
            // The feed's numbers are 0 left, 1 right, 2 middle, unlike SDL's order of left,
            // middle, right; other buttons become -1 and are dropped.
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            const auto p = toScreen(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                engine::InputFeed::PointerDown(p, button);
                if (button == 0) mouseDown_ = true;
            } else {
                engine::InputFeed::PointerUp(p, button);
                if (button == 0) mouseDown_ = false;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            engine::InputFeed::PointerMove(toScreen(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEWHEEL:
            engine::InputFeed::Scroll({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // SDL repeats key-down while a key is held; dropping repeats gives the feed one
            // KeyDown per press.
            if (e.key.repeat) break;
            const KeyCode k = MapKey(e.key.keysym.sym);
            if (k == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN)
                engine::InputFeed::KeyDown(k);
            else
                engine::InputFeed::KeyUp(k);
            break;
        }
        default:
            break;
        }
    }
    // Lets the game itself end the loop, in the same way as closing the window.
    if (engine::Application::quitRequested()) running = false;
    return running;
}

void DesktopPlatform::Render(engine::Runtime& runtime) {
    if (!window_ || drawW_ <= 0 || drawH_ <= 0) return;
    renderer_.Render(runtime, drawW_, drawH_);
}

void DesktopPlatform::Present() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool DesktopPlatform::SaveScreenshot(const std::string& path) {
    std::vector<std::uint8_t> pixels;
    if (!renderer_.ReadPixels(drawW_, drawH_, pixels)) {
        engine::Log::Error("Screenshot: cannot read the window's pixels");
        return false;
    }
    // Encoded in memory, then written with every step checked: the encoder's
    // own file writer ignores a full disk and a failing close.
    std::vector<std::uint8_t> png;
    // The encoder may deliver the PNG in several pieces, so each one is appended to the vector
    // passed as context.
    const auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // Four bytes per pixel with no row padding, so a row is drawW_ * 4 bytes long.
    if (!stbi_write_png_to_func(append, &png, drawW_, drawH_, 4, pixels.data(), drawW_ * 4)) {
        engine::Log::Error("Screenshot: cannot encode the PNG for " + path);
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        engine::Log::Error("Screenshot: cannot write " + path + " (" + std::strerror(errno) + ")");
        return false;
    }
    // The flush pushes out buffered bytes, so a full disk can show up here rather than go
    // unnoticed after fwrite.
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size() && std::fflush(file) == 0;
    // Saved now because fclose may overwrite errno.
    const int writeErrno = errno;
    // fclose stands first in the condition so that the file is closed even when the write failed.
    // The message uses the saved errno for a failed write and the current one for a failed close.
    if (std::fclose(file) != 0 || !written) {
        engine::Log::Error("Screenshot: cannot write " + path + " (" +
                           std::strerror(written ? errno : writeErrno) + ")");
        return false;
    }
    engine::Log::Info("Screenshot: wrote " + path);
    return true;
}

void DesktopPlatform::SetAudioVolume(float volume) {
    if (current_) current_->audio_.SetVolume(volume);
}

void DesktopPlatform::SetAudioMuted(bool muted) {
    if (current_) current_->audio_.SetMuted(muted);
}

// Exit code 2 means the platform could not open; a screenshot run that reaches its capture gives 0
// if the file was written and 1 if not.
DesktopResult DesktopPlatform::Run(engine::Runtime& runtime, const DesktopOptions& options) {
    DesktopResult result;
    DesktopPlatform desk;
    if (!desk.Open(options)) {
        result.exitCode = 2;
        return result;
    }
    runtime.ProcessPendingLoad();
    const bool screenshot = !options.screenshotPath.empty();
    // Zero means measured time. A screenshot run without a fixed step gets 1/60 s, so the game
    // time it reaches does not depend on how fast the machine renders.
    const double fixedDt = options.fixedDt > 0 ? options.fixedDt : (screenshot ? 1.0 / 60.0 : 0.0);
    // A screenshot run stops at the game time asked for; should the game stop
    // its clock (time scale 0), it still stops after that long in real time plus a margin.
    const double realLimit =
        options.screenshotAt / std::max(0.01, static_cast<double>(engine::Time::timeScale())) + 30.0;
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (desk.PumpEvents()) {
        if (options.beforeFrame) options.beforeFrame();
        double dt = fixedDt;
        if (dt <= 0) {
            // Taken once per frame at the same point, so dt spans the whole previous frame,
            // including its rendering and any delay.
            const Uint64 now = SDL_GetPerformanceCounter();
            dt = static_cast<double>(now - last) / freq;
            last = now;
        }
        // Checked before Step, so the image shows the state the last step reached. The limit uses
        // the time scale read before the loop: for a shot at 10 s, scale 0.5 gives 10 / 0.5 + 30 =
        // 50 s, and scale 0 is raised to 0.01, giving 1030 s.
        if (screenshot &&
            (engine::Time::time() >= options.screenshotAt || engine::Time::unscaledTime() >= realLimit)) {
            // Drawn again right before the pixels are read, which also covers a shot due before
            // any frame was stepped.
            desk.Render(runtime);
            result.screenshotWritten = desk.SaveScreenshot(options.screenshotPath);
            result.exitCode = result.screenshotWritten ? 0 : 1;
            break;
        }
        runtime.Step(dt);
        if (options.afterFrame) options.afterFrame(dt);
        ++result.frames;
        desk.Render(runtime);
        if (!screenshot) {
            desk.Present();
            // A frame-rate target set by the game turns vsync off and paces the
            // loop itself; without vsync the default pace is 60 frames a second.
            const int target = engine::Application::targetFrameRate();
            // The last test avoids setting the interval again on every frame once vsync is off.
            if (target > 0 && engine::Application::vSyncCount() == 0 && SDL_GL_GetSwapInterval() != 0)
                SDL_GL_SetSwapInterval(0);
            const double frame = 1.0 / (target > 0 ? target : 60);
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
            // Waits out the rest of the frame only when vsync is not doing so. At a target of 30,
            // a frame that took 20 ms has 13.3 ms left and sleeps 13, as the cast drops the
            // fraction. Fixed-step runs are not paced, because last is not updated for them.
            if (fixedDt <= 0 && SDL_GL_GetSwapInterval() == 0 && spent < frame)
                SDL_Delay(static_cast<Uint32>((frame - spent) * 1000.0));
        }
    }
    // Sent before Close, so whatever reacts to quitting still has the window, context and audio.
    engine::Application::NotifyQuitting();
    desk.Close();
    return result;
}

} // namespace platform
