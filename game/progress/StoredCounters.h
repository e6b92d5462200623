#pragma once

#include <string_view>

// The one path by which stored progress counters (cash, stars, day and level
// numbers, rank, outfit indices) are read and advanced. A store edited by
// hand or damaged can hold any int; read through here such a value becomes
// the nearest bound (reported once per key), so the game's arithmetic on it
// (cash plus a reward, the day plus one) can never overflow.
class StoredCounters {
public:
    // Far beyond any real progress, and far enough from the int limits that
    // the game's sums on a counter stay in range.
    static constexpr int kLimit = 1'000'000'000;

    // The stored int under `key` (or `fallback`), clamped to [min, max].
    static int Read(std::string_view key, int fallback, int min = -kLimit, int max = kLimit);
    // a + b, held within [-kLimit, kLimit].
    static int Add(long long a, long long b);
};
