#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Application-level hooks: the data folder, pause/focus/quit, URLs.
class Application {
public:
    // The one folder every run writes to (preferences, gamedata.json, service logs).
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path); // creates it if missing
    // --data-dir, else $SCHOOLDAY_DATA_DIR, else $XDG_DATA_HOME/schoolday, else ~/.local/share/schoolday.
    static std::string ResolveDataDir(const std::string& commandLineValue);

    // Called by the platform; broadcast to every live component and the events below.
    static void SetPaused(bool paused);
    static bool isPaused();
    static void SetFocused(bool focused);
    static bool isFocused();
    // Tells components and listeners that the program is about to end.
    static void NotifyQuitting();

    static void Quit();
    // Async-signal-safe: a SIGTERM/SIGINT handler may call it; the main loop
    // then ends normally, so the quit hooks (saving) run outside the handler.
    static void QuitFromSignal();
    // Installs QuitFromSignal for SIGTERM and SIGINT.
    static void HandleTerminationSignals();
    static bool quitRequested();
    static void ResetQuitRequest();

    // Only http and https addresses are opened; anything else is refused and logged.
    static bool OpenURL(const std::string& url);
    static void SetUrlHandler(std::function<void(const std::string&)> handler);
    static const std::string& lastOpenedUrl();

    // Frames a second the loop aims for (-1: the platform's own pace, vsync).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // 0: no vertical sync (the target frame rate paces the loop); 1: every refresh.
    static int vSyncCount();
    static void SetVSyncCount(int count);
    // The display's refresh rate in Hz as the platform reports it (0: unknown).
    static double displayRefreshRate();
    static void SetDisplayRefreshRate(double hz);

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability r);

    static std::string version();
    static std::string platformName();

    static Event<bool>& pauseChanged();
    static Event<bool>& focusChanged();
    static Event<>& quitting();
};

} // namespace engine
