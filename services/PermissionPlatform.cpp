/*
 * Plays the part of the OS permission service on the desktop. Its settings are parsed from JSON,
 * where bad input adds an error message and leaves the defaults in force. A request opens a
 * confirm dialog through NativePopups; the answer is written to the preferences by a task posted
 * to the main thread, and the permission check reads it from there.
 */
#include "services/PermissionPlatform.h"

#include "services/NativePopups.h"
#include "services/SettingsFile.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"

#include <nlohmann/json.hpp>

StandInPermissionSettings StandInPermissionSettings::Parse(std::string_view json, std::string_view source,
                                                           std::vector<std::string>& errors) {
    StandInPermissionSettings s;
    const std::string src(source);
    // The false argument turns off parse exceptions; broken text comes back as a discarded value,
    // tested next.
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(src + ": not a JSON object; the stand-in platform reports API level " +
                         std::to_string(s.apiLevel) + ".");
        return s;
    }
    const auto section = j.find("permissions");
    // A file without this section keeps the defaults, and that is not an error.
    if (section == j.end()) return s;
    if (!section->is_object()) {
        errors.push_back(src + ": permissions: must be an object; the built-in settings are used.");
        return s;
    }
    if (auto it = section->find("apiLevel"); it != section->end()) {
        // The range is checked as long long before narrowing to int, so a number too large for int
        // is refused instead of wrapping. 34 is taken; 33.5, 0 and 1001 each add an error and
        // leave the default 33.
        if (it->is_number_integer() && it->get<long long>() >= 1 && it->get<long long>() <= 1000)
            s.apiLevel = it->get<int>();
        else
            errors.push_back(src + ": permissions.apiLevel: must be a whole number from 1 to 1000; " +
                             std::to_string(s.apiLevel) + " is used.");
    }
    return s;
}

StandInPermissionSettings StandInPermissionSettings::Load() {
    return LoadSettingsFile<StandInPermissionSettings>(kPath, &StandInPermissionSettings::Parse);
}

StandInPermissionPlatform::StandInPermissionPlatform(StandInPermissionSettings settings)
    : settings_(settings) {
}

int StandInPermissionPlatform::CheckSelfPermission(const std::string& permission) {
    if (permission != kPostNotifications) return kDenied;
    // A stored 1 is allowed, -1 refused and 0 not yet answered; the last two both read as denied.
    return engine::PlayerPrefs::GetInt(kGrantKey, 0) == 1 ? kGranted : kDenied;
}

void StandInPermissionPlatform::RequestPermissions(const std::vector<std::string>& permissions,
                                                   int /*requestCode*/) {
    bool asked = false;
    for (const std::string& p : permissions)
        asked = asked || p == kPostNotifications;
    if (!asked) return;
    using engine::LocalizationManager;
    NativePopups::ShowConfirm(
        LocalizationManager::GetTranslation("NotificationPermissionTitle"),
        LocalizationManager::GetTranslation("NotificationPermissionMessage"),
        LocalizationManager::GetTranslation("NotificationPermissionAllow"),
        LocalizationManager::GetTranslation("NotificationPermissionDeny"), [](bool allowed) {
            // The answer may come on the platform's UI thread.
            engine::MainThreadDispatcher::Post([allowed] {
                // Runs when the dispatcher gets to it, so a check made right after the request may
                // still see the old state. A dialog that could not be built is answered false,
                // which stores -1 as well.
                engine::PlayerPrefs::SetInt(kGrantKey, allowed ? 1 : -1);
                engine::Log::Info(allowed ? "Notifications allowed" : "Notifications not allowed");
            });
        });
}
