/*
 * Draws all its numbers from one shared generator, so a repeatable run needs the same seed and the
 * same sequence of calls.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

namespace {
std::uint64_t g_seed = 0x5eed5c0013a7ULL;
// Must stay below g_seed, which it reads when it is constructed.
std::mt19937_64 g_gen(g_seed);
} // namespace

void Random::InitState(std::uint64_t seed) {
    g_seed = seed;
    g_gen.seed(seed);
}
std::uint64_t Random::seed() {
    return g_seed;
}
std::uint64_t Random::NextBits() {
    return g_gen();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty or reversed range returns the minimum without using up a draw.
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    // For a span of 10, UINT64_MAX ends in 5, so the top six values, which would favour 0 to 5,
    // are drawn again.
    do
        r = g_gen();
    while (r >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive.
    const std::uint64_t r = g_gen() % ((1ULL << 24) + 1);
    // Integers up to 2^24 are exact in a float.
    return static_cast<float>(static_cast<double>(r) / double(1ULL << 24));
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Vector2 Random::insideUnitCircle() {
    const float angle = value() * 6.2831853f;
    // Area grows with the radius squared; without the root, points would crowd the centre.
    const float r = std::sqrt(value());
    return {std::cos(angle) * r, std::sin(angle) * r};
}

Vector3 Random::onUnitSphere() {
    // Equal slices of z cover equal areas of the sphere.
    const float z = Range(-1.0f, 1.0f);
    const float angle = value() * 6.2831853f;
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vector3 Random::insideUnitSphere() {
    // The cube root does the same for volume.
    return onUnitSphere() * std::cbrt(value());
}

} // namespace engine
