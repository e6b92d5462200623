/*
 * Polls reachability once per frame in a coroutine and, on failure, raises an alert whose button
 * leads to Retry_Btn_Clicked. alertShown_ links the two: setting it ends Watch, and a successful
 * retry starts Watch again. A simulated outage, kept in file-wide state, ends during these same
 * checks.
 */
#include "services/InternetCheck.h"

#include "services/AdConstants.h"
#include "services/NativePopups.h"

#include "engine/core/Application.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace {
double g_offlineUntil = -1; // real time; infinite when offline for the whole run
bool g_offline = false;

// The desktop's simulated outage ends on its own.
void UpdateSimulatedNetwork() {
    if (g_offline && g_offlineUntil >= 0 && engine::Time::unscaledTime() >= g_offlineUntil) {
        g_offline = false;
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
}
} // namespace

void InternetCheck::SimulateOffline(double seconds) {
    g_offline = true;
    // An absolute reading of the unscaled clock, not a span from this call: 30 ends the outage
    // when the clock reaches 30. -1 fails the >= 0 test, so that outage has no end of its own.
    g_offlineUntil = seconds > 0 ? seconds : -1;
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
}

void InternetCheck::Start() {
    StartCoroutine(Watch());
}

void InternetCheck::OnDestroy() {
    alive_.reset();
}

engine::Routine InternetCheck::Watch() {
    co_await engine::wait::NextFrame();
    while (!alertShown_) {
        UpdateSimulatedNetwork();
        CheckConnection();
        if (alertShown_) co_return;
        co_await engine::wait::NextFrame();
    }
}

void InternetCheck::CheckConnection() {
    UpdateSimulatedNetwork();
    if (AdConstants::isInternetReachable()) return;
    engine::Log::Info("No internet connection");
    alertShown_ = true;
    // The answer may come after this component is gone; OnDestroy resets alive_, and the posted
    // call then does nothing.
    std::weak_ptr<int> alive = alive_;
    engine::Ref<InternetCheck> self(this);
    NativePopups::ShowAlert("No Internet Connection", "Check Your Internet Connection And Try Again.",
                            "Try Again", [alive, self] {
                                engine::MainThreadDispatcher::Post([alive, self] {
                                    if (!alive.expired() && self) self->Retry_Btn_Clicked();
                                });
                            });
}

void InternetCheck::Retry_Btn_Clicked() {
    // Cleared first, so that afterwards it tells whether the check raised a new alert.
    alertShown_ = false;
    CheckConnection();
    if (!alertShown_) StartCoroutine(Watch());
}
