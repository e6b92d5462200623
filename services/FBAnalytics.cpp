/*
 * Hands a named event to the analytics backend and turns a missing backend or a thrown exception
 * into a log line.
 */
#include "services/FBAnalytics.h"

#include "services/ServiceBackends.h"

#include "engine/core/Log.h"

#include <exception>

void FBAnalytics::CustomEvent(const std::string& s) {
    IAnalyticsSink* sink = ServiceBackends::Analytics().get();
    if (!sink) {
        engine::Log::Info(kNoManagerMessage);
        return;
    }
    // Logged before the send, so it appears even if the sink throws.
    engine::Log::Info("ZP_" + s);
    try {
        sink->CustomEvent(s);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Analytics event '") + s + "' failed: " + e.what());
    } catch (...) {
        engine::Log::Error("Analytics event '" + s + "' failed.");
    }
}
