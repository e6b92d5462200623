#pragma once

#include "services/PermissionPlatform.h"

#include "engine/core/Component.h"

#include <memory>

// Asks for the notification permission on OS versions that have it (API
// level 33 and up): on the first counted start and then every fifth one
// (starts 1, 6, 11, ...), and only while it is not granted. The count of
// starts is kept in the preferences. A failing platform call is logged and
// the game goes on.
class ZP_NotificationPermission : public engine::Component {
public:
    // The platform's calls (the desktop stand-in, a test double); none: the OS has no such permission.
    std::shared_ptr<IPermissionPlatform> platform;

    static constexpr const char* kCountKey = "PremissionCount";
    static constexpr int kFirstLevelWithPermission = 33;
    static constexpr int kEvery = 5;
    static int PremissionCount();
    static void SetPremissionCount(int value);
    // Whether the counted start with this count before it (0, 1, 2, ...) asks.
    static bool AsksOnCount(int countBefore);

    // The OS API level (0 when there is no platform or it cannot tell).
    int AndroidVersion();
    void RequestNotificationPermission();

    // Requests made this run.
    int requestsMade() const { return requests_; }

    bool wantsUpdate() const override { return false; }
    void Start() override;

private:
    int requests_ = 0;
};

// The same request under its second name; both count starts in the same key.
class NotificationPermission : public ZP_NotificationPermission {};
