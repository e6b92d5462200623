#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

// Seedable process-wide random numbers. Range(int a, int b) excludes b;
// Range(float a, float b) includes both ends. The mapping from the generator
// is our own, so a seed gives the same run on every standard library.
class Random {
public:
    static void InitState(std::uint64_t seed);
    static std::uint64_t seed();
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value(); // [0, 1]
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static std::uint64_t NextBits();

    // Fisher-Yates with the shared generator.
    template <class Vec> static void Shuffle(Vec& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            const auto j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
            using std::swap;
            swap(v[i - 1], v[j]);
        }
    }
};

} // namespace engine
