#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <functional>
#include <optional>

// Asks for the rate menu (the stand-alone rating dialog) at the start of the
// classroom days the day panel leaves free, 5, 9, 13, ... counted from 1,
// once each, until the player rated the app in the store ("RATE_KEY", which
// the mediation controller checks before it raises the dialog's hook). It
// listens to the day start, and to the hook, for as long as it lives.
class RateMenuPrompt : public engine::Component {
public:
    // Where the classroom's day-start notification and day number come from; set before it wakes.
    engine::Event<>* dayStart = nullptr;
    std::function<std::optional<int>()> previewDay;
    // Opens the dialog when the controller raises its hook (the scene's builder).
    std::function<void()> openDialog;

    // The day number (1-based) on which the rate menu was last asked for.
    static constexpr const char* kLastShownKey = "LastShownRateMenuDay";
    // Whether the day with this 0-based number asks for it: 4, 8, 12, ...
    static bool IsPromptDay(int previewDay);
    // The day-start check: asks the controller on a prompt day not asked yet.
    void CheckIfCanPrompt();

    bool wantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription dayStart_;
    int hookToken_ = 0;
};
