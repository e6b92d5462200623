/*
 * Holds process-wide application state behind static accessors: data folder, pause and focus, quit
 * requests, URLs and frame pacing settings. Pause and focus changes are stored first, then
 * broadcast to the current runtime's components, then raised as events. Quitting has two halves: a
 * request only sets a flag that quitRequested() reports, and NotifyQuitting() separately tells
 * components and listeners. Signal handlers use a flag of their own.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
std::atomic<bool> g_signalQuit{false};
// A signal handler may only touch lock-free atomics; a build where this one needed a lock would
// fail here.
static_assert(std::atomic<bool>::is_always_lock_free);
struct AppState {
    std::string dataPath;
    bool paused = false;
    bool focused = true;
    bool quit = false;
    int targetFrameRate = -1;
    int vSyncCount = 1;
    double refreshRate = 0;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::function<void(const std::string&)> urlHandler;
    std::string lastUrl;
    Event<bool> pauseChanged;
    Event<bool> focusChanged;
    Event<> quitting;
};
// Created on first use, so it is ready even for calls made during static initialization. Its
// fields have no lock of their own.
AppState& S() {
    static AppState s;
    return s;
}
} // namespace

const std::string& Application::persistentDataPath() {
    return S().dataPath;
}

void Application::SetPersistentDataPath(std::string path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // A failure is only logged, and the path is stored all the same, so later writes there can
    // still fail.
    if (ec) Log::Error("Cannot create the data folder " + path + ": " + ec.message());
    S().dataPath = std::move(path);
}

// The first non-empty source wins; a variable set to an empty string counts as unset. The last
// resort is relative to the working directory.
std::string Application::ResolveDataDir(const std::string& commandLineValue) {
    if (!commandLineValue.empty()) return commandLineValue;
    if (const char* v = std::getenv("SCHOOLDAY_DATA_DIR"); v && *v) return v;
    if (const char* v = std::getenv("XDG_DATA_HOME"); v && *v) return std::string(v) + "/schoolday";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/schoolday";
    return "./schoolday-data";
}

void Application::SetPaused(bool paused) {
    // Repeating the current value notifies nobody, so listeners hear only real changes.
    if (S().paused == paused) return;
    // Stored before the broadcast, so a component that asks isPaused() from its hook sees the new
    // value.
    S().paused = paused;
    if (Runtime::HasCurrent()) Runtime::Current().BroadcastPause(paused);
    S().pauseChanged.Invoke(paused);
}
bool Application::isPaused() {
    return S().paused;
}

void Application::SetFocused(bool focused) {
    if (S().focused == focused) return;
    S().focused = focused;
    if (Runtime::HasCurrent()) Runtime::Current().BroadcastFocus(focused);
    S().focusChanged.Invoke(focused);
}
bool Application::isFocused() {
    return S().focused;
}

void Application::NotifyQuitting() {
    if (Runtime::HasCurrent()) Runtime::Current().BroadcastQuit();
    S().quitting.Invoke();
}

void Application::Quit() {
    S().quit = true;
}
// Stays away from S(), whose first call would construct strings and events inside the handler.
void Application::QuitFromSignal() {
    g_signalQuit.store(true);
}
void Application::HandleTerminationSignals() {
    std::signal(SIGTERM, [](int) { QuitFromSignal(); });
    std::signal(SIGINT, [](int) { QuitFromSignal(); });
}
bool Application::quitRequested() {
    return S().quit || g_signalQuit.load();
}
// Both flags must be cleared, since either one alone keeps quitRequested() true.
void Application::ResetQuitRequest() {
    S().quit = false;
    g_signalQuit.store(false);
}

bool Application::OpenURL(const std::string& url) {
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // test. It is case-sensitive, so an upper-case scheme is refused.
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    const bool clean = url.find_first_of(" \t\r\n\"'`\\") == std::string::npos;
    if (!web || !clean) {
        Log::Warning("OpenURL refused a non-web address: " + url);
        return false;
    }
    // Remembered even when no handler is set; the call returns true in that case too.
    S().lastUrl = url;
    if (S().urlHandler) S().urlHandler(url);
    return true;
}

void Application::SetUrlHandler(std::function<void(const std::string&)> handler) {
    S().urlHandler = std::move(handler);
}
const std::string& Application::lastOpenedUrl() {
    return S().lastUrl;
}

int Application::targetFrameRate() {
    return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
int Application::vSyncCount() {
    return S().vSyncCount;
}
void Application::SetVSyncCount(int count) {
    S().vSyncCount = count;
}
double Application::displayRefreshRate() {
    return S().refreshRate;
}
void Application::SetDisplayRefreshRate(double hz) {
    S().refreshRate = hz;
}

NetworkReachability Application::internetReachability() {
    return S().reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    S().reachability = r;
}

std::string Application::version() {
    return "0.1.0";
}
std::string Application::platformName() {
    return "LinuxDesktop";
}

Event<bool>& Application::pauseChanged() {
    return S().pauseChanged;
}
Event<bool>& Application::focusChanged() {
    return S().focusChanged;
}
Event<>& Application::quitting() {
    return S().quitting;
}

} // namespace engine
