/*
 * Logs the impressions and payments of the ad holder on the same object, and re-arms its fetch
 * condition a fixed delay after the player leaves the trigger.
 */
#include "services/NativeAdExitHandler.h"

#include "services/NativeAdHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include <cstdio>

void NativeAdExitHandler::Awake() {
    // A holder assigned beforehand is kept; the lookup on this object is only the fallback.
    if (!holder) holder = GetComponent<NativeAdHolder>();
}

void NativeAdExitHandler::Start() {
    NativeAdHolder* h = holder.get();
    if (!h) {
        engine::Log::Warning("NativeAdExitHandler: no native-ad holder on this object.", this);
        return;
    }
    impression_ =
        engine::Subscription(h->onImpression, [] { engine::Log::Info("Ad impression event received!"); });
    paid_ = engine::Subscription(h->onPaid, [](long long value, const std::string& currency) {
        char line[96];
        std::snprintf(line, sizeof line, "Immersive view paid %lld %s.", value, currency.c_str());
        engine::Log::Info(line);
    });
}

void NativeAdExitHandler::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    StartCoroutine(Rearm());
}

engine::Routine NativeAdExitHandler::Rearm() {
    co_await engine::wait::Seconds(kRearmSeconds);
    // Looked up again after the wait, since the holder may have been destroyed in the meantime.
    NativeAdHolder* h = holder.get();
    if (!h) co_return;
    engine::Log::Info("Resetting " + h->FetchConditionName());
    h->ResetFetchCondition();
}
