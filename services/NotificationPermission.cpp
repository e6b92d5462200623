/*
 * Counts game starts in the preferences and, on selected ones, asks the platform for the
 * notification permission. Start drives the whole path: version check, count, decision, request.
 * Without a platform the version reads as 0, which ends Start before anything is counted.
 */
#include "services/NotificationPermission.h"

#include "services/AdConstants.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <exception>

int ZP_NotificationPermission::PremissionCount() {
    return engine::PlayerPrefs::GetInt(kCountKey, 0);
}

void ZP_NotificationPermission::SetPremissionCount(int value) {
    engine::PlayerPrefs::SetInt(kCountKey, value);
}

bool ZP_NotificationPermission::AsksOnCount(int countBefore) {
    // With kEvery at 5, counts 0, 5 and 10 ask, while 1 to 4 do not.
    return countBefore == 0 || countBefore % kEvery == 0;
}

int ZP_NotificationPermission::AndroidVersion() {
    if (!platform) return 0;
    try {
        return platform->ApiLevel();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Notification permission: the OS version could not be read: ") +
                             e.what());
    }
    return 0;
}

void ZP_NotificationPermission::Start() {
    if (AndroidVersion() < kFirstLevelWithPermission) return; // the permission does not exist there
    const int n = PremissionCount();
    // Saved before the decision, so starts that do not ask still advance the cycle.
    SetPremissionCount(n + 1);
    if (!AsksOnCount(n)) return;
    RequestNotificationPermission();
}

void ZP_NotificationPermission::RequestNotificationPermission() {
    if (!platform) return;
    // A failing platform call costs the request, never the start of the game.
    try {
        if (platform->CheckSelfPermission(IPermissionPlatform::kPostNotifications) ==
            IPermissionPlatform::kGranted)
            return;
        // The system dialog sends the app to the background: its return is no app-open moment.
        AdConstants::IsAdWasShowing = true;
        platform->RequestPermissions({IPermissionPlatform::kPostNotifications}, 0);
        // Reached only when the request call did not throw, so failed requests are not counted.
        ++requests_;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("Notification permission request failed: ") + e.what());
    } catch (...) {
        engine::Log::Warning("Notification permission request failed.");
    }
}
