#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <memory>

// Watches the connection every frame while online; offline, it blocks the
// player with the "No Internet Connection" alert until a "Try Again" finds
// the connection back. The alert's answer may come from the platform's UI
// thread and is moved to the main thread before the check runs.
class InternetCheck : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }

    void CheckConnection();
    void Retry_Btn_Clicked();
    // The alert is up, waiting for its button.
    bool alertShown() const { return alertShown_; }

    // --offline: the desktop's network is down from the start, for `seconds`
    // of real time (0 or less: for the whole run).
    static void SimulateOffline(double seconds);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine Watch();
    bool alertShown_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
