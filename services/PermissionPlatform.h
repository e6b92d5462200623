#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The platform calls of the notification-permission request: the OS API
// level, the permission check and the request (whose system dialog sends
// the app to the background). Any of them may throw.
class IPermissionPlatform {
public:
    static constexpr const char* kPostNotifications = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kGranted = 0;
    static constexpr int kDenied = -1;

    virtual ~IPermissionPlatform() = default;
    virtual int ApiLevel() = 0;
    // kGranted when the permission is held, kDenied otherwise.
    virtual int CheckSelfPermission(const std::string& permission) = 0;
    virtual void RequestPermissions(const std::vector<std::string>& permissions, int requestCode) = 0;
};

// How the desktop's stand-in platform behaves, from the "permissions"
// section of assets/services/stand_in_platform.json.
struct StandInPermissionSettings {
    int apiLevel = 33;

    static constexpr const char* kPath = "services/stand_in_platform.json";
    static StandInPermissionSettings Load();
    static StandInPermissionSettings Parse(std::string_view json, std::string_view source,
                                           std::vector<std::string>& errors);
};

// The desktop's permission platform: the configured API level, and the
// system's permission prompt drawn in the game's UI ("Allow" / "Don't
// allow"). The player's answer is the platform's own state, kept in the
// data folder's preferences so it holds across runs, as a device keeps it.
class StandInPermissionPlatform : public IPermissionPlatform {
public:
    static constexpr const char* kGrantKey = "StandInPlatform_PostNotifications";

    explicit StandInPermissionPlatform(StandInPermissionSettings settings = {});
    int ApiLevel() override { return settings_.apiLevel; }
    int CheckSelfPermission(const std::string& permission) override;
    void RequestPermissions(const std::vector<std::string>& permissions, int requestCode) override;

private:
    StandInPermissionSettings settings_;
};
