#pragma once

#include "engine/core/Component.h"

#include <string>

// The analytics facade: one named event without parameters. Never fails
// towards the caller; with no analysis manager the event is dropped.
class FBAnalytics : public engine::Component {
public:
    bool wantsUpdate() const override { return false; }
    static void CustomEvent(const std::string& s);
    // Logged when an event finds no analysis manager.
    static constexpr const char* kNoManagerMessage =
        "ZPAnalysisManager instance is null. Make sure the instance is initialized before accessing it.";
};
