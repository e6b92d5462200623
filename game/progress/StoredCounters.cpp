/*
 * Bounds a counter both when it is read from the preferences and when it is summed; neither
 * function writes to the store.
 */
#include "game/progress/StoredCounters.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

#include <algorithm>
#include <string>

int StoredCounters::Read(std::string_view key, int fallback, int min, int max) {
    const int stored = engine::PlayerPrefs::GetInt(key, fallback);
    const int value = std::clamp(stored, min, max);
    if (value != stored)
        engine::Log::WarningOnce("StoredCounters." + std::string(key),
                                 "The stored " + std::string(key) + " (" + std::to_string(stored) +
                                     ") is out of range; reading it as " + std::to_string(value));
    return value;
}

// The sum is taken in long long, so 1,000,000,000 + 500 is formed in full and then held at
// 1,000,000,000.
int StoredCounters::Add(long long a, long long b) {
    return static_cast<int>(
        std::clamp(a + b, static_cast<long long>(-kLimit), static_cast<long long>(kLimit)));
}
