/*
 * Serves the time from one pinned instant, kept under a mutex, or from the system clock when none
 * is set. The seconds and date forms both go through Now(), so they follow a pinned time as well.
 */
#include "engine/core/Clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace engine {

namespace {
std::mutex g_mutex;
std::optional<Clock::TimePoint> g_fixed;
} // namespace

Clock::TimePoint Clock::Now() {
    std::lock_guard lock(g_mutex);
    return g_fixed ? *g_fixed : std::chrono::system_clock::now();
}

std::int64_t Clock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

void Clock::Set(TimePoint t) {
    std::lock_guard lock(g_mutex);
    g_fixed = t;
}

void Clock::SetUnixSeconds(std::int64_t s) {
    // Set takes the mutex itself; locking here too would deadlock, as std::mutex is not recursive.
    Set(TimePoint(std::chrono::seconds(s)));
}

void Clock::Advance(std::chrono::milliseconds d) {
    std::lock_guard lock(g_mutex);
    // Advancing an unpinned clock pins it at the current system time plus d, so it stops running
    // until UseSystemClock.
    g_fixed = (g_fixed ? *g_fixed : std::chrono::system_clock::now()) + d;
}

void Clock::UseSystemClock() {
    std::lock_guard lock(g_mutex);
    g_fixed.reset();
}

bool Clock::isFixed() {
    std::lock_guard lock(g_mutex);
    return g_fixed.has_value();
}

std::string Clock::DateString() {
    const std::time_t t = std::chrono::system_clock::to_time_t(Now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

} // namespace engine
