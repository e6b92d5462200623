#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace engine {

// The wall clock (ad capping, daily marks). Tests set it; it then stays put
// until advanced.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    static std::int64_t UnixSeconds();
    static void Set(TimePoint t);
    static void SetUnixSeconds(std::int64_t s);
    static void Advance(std::chrono::milliseconds d);
    static void UseSystemClock();
    static bool isFixed();
    // "yyyy-MM-dd" of Now() in UTC.
    static std::string DateString();
};

} // namespace engine
