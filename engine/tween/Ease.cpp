/*
 * Maps normalised time to progress with a closed-form formula for each easing kind, and converts
 * the kinds to and from their names. EaseEvaluate picks the formula by switch, leaning on small
 * helpers for the bounce and elastic families. Nothing is kept between calls, so the result
 * depends on the arguments alone. One table serves both name directions.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet. Since 2.75 squared is 7.5625, the first reaches 1 at t = 1/2.75. The last gives 0.015625 +
// 0.984375 = 1 at t = 1.
float OutBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Penner's elastic: amplitude below 1 acts as 1 (the curve must reach 1).
float ElasticShift(float& a, float p) {
    // The amplitude is changed through the reference, so callers must use it after this call. At
    // amplitude 1 the arcsine is a quarter turn, hence p / 4: a period of 0.3 gives 0.075.
    if (a < 1) {
        a = 1;
        return p / 4;
    }
    return p / (2 * kPi) * std::asin(1 / a);
}

struct NamedEase {
    const char* name;
    Ease ease;
};
// A kind without a row here could not be parsed, and EaseName would report it as Linear.
constexpr NamedEase kNames[] = {
    {"Linear", Ease::Linear},
    {"InSine", Ease::InSine},
    {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},
    {"InQuad", Ease::InQuad},
    {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},
    {"InCubic", Ease::InCubic},
    {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic},
    {"InQuart", Ease::InQuart},
    {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart},
    {"InQuint", Ease::InQuint},
    {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint},
    {"InExpo", Ease::InExpo},
    {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},
    {"InCirc", Ease::InCirc},
    {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc},
    {"InElastic", Ease::InElastic},
    {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic},
    {"InBack", Ease::InBack},
    {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},
    {"InBounce", Ease::InBounce},
    {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
};
} // namespace

float EaseEvaluate(Ease ease, float t, const EaseParams& params) {
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine:
        return std::sin(t * kHalfPi);
    case Ease::InOutSine:
        return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return detail::OutQuad(t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
        return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        const float u = t - 1;
        return u * u * u + 1;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        // Here u runs from -1 to 0, so the second half climbs into 1: t = 0.75 gives u = -0.5 and
        // 0.9375.
        const float u = 2 * t - 2;
        return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::OutQuart: {
        const float u = t - 1;
        return 1 - u * u * u * u;
    }
    case Ease::InOutQuart: {
        if (t < 0.5f) return 8 * t * t * t * t;
        const float u = t - 1;
        return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::OutQuint: {
        const float u = t - 1;
        return u * u * u * u * u + 1;
    }
    case Ease::InOutQuint: {
        if (t < 0.5f) return 16 * t * t * t * t * t;
        const float u = 2 * t - 2;
        return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::InExpo:
        // The power is still about 0.001 at t = 0, so the end is returned exactly.
        return t == 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo:
        return t == 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
        if (t == 0) return 0;
        if (t == 1) return 1;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
        return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc:
        // The max keeps the square root defined when t strays slightly outside 0..1.
        return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
    case Ease::OutCirc: {
        const float u = t - 1;
        return std::sqrt(std::max(0.0f, 1 - u * u));
    }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::max(0.0f, 1 - 4 * t * t)));
        const float u = 2 * t - 2;
        return 0.5f * (std::sqrt(std::max(0.0f, 1 - u * u)) + 1);
    }
    case Ease::InElastic: {
        if (t == 0 || t == 1) return t;
        float a = params.amplitude;
        // A period of zero or less selects the default, which also keeps the division by p valid.
        const float p = params.period > 0 ? params.period : 0.3f;
        const float s = ElasticShift(a, p);
        const float u = t - 1;
        return -(a * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
    }
    case Ease::OutElastic: {
        if (t == 0 || t == 1) return t;
        float a = params.amplitude;
        const float p = params.period > 0 ? params.period : 0.3f;
        const float s = ElasticShift(a, p);
        // The shift makes the sine term exactly -1 at t = 0, whatever the amplitude, so adding 1
        // starts the curve at 0.
        return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
    }
    case Ease::InOutElastic: {
        if (t == 0 || t == 1) return t;
        float a = params.amplitude;
        const float p = params.period > 0 ? params.period : 0.3f * 1.5f;
        const float s = ElasticShift(a, p);
        // u runs from -1 to 1; both branches give 0.5 at u = 0, where growing swings turn into
        // decaying ones.
        const float u = 2 * t - 1;
        if (u < 0) return -0.5f * (a * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / p));
        return a * std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * kPi) / p) * 0.5f + 1;
    }
    case Ease::InBack: {
        const float s = params.overshoot;
        // Negative while t is below s / (s + 1), about 0.63 with the default overshoot: this is
        // the pull back before the move.
        return t * t * ((s + 1) * t - s);
    }
    case Ease::OutBack: {
        const float s = params.overshoot;
        const float u = t - 1;
        return u * u * ((s + 1) * u + s) + 1;
    }
    case Ease::InOutBack: {
        const float s = params.overshoot * 1.525f;
        float u = 2 * t;
        if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
        u -= 2;
        return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce:
        // The bounce out played backwards and upside down; the in-out form below squeezes one of
        // each into half the time and half the height.
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) * 0.5f : OutBounce(2 * t - 1) * 0.5f + 0.5f;
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    for (const NamedEase& n : kNames)
        if (n.ease == ease) return n.name;
    return "Linear";
}

bool ParseEase(const char* name, Ease& out) {
    // Names must match in full, including case.
    if (!name) return false;
    for (const NamedEase& n : kNames) {
        if (std::strcmp(n.name, name) == 0) {
            out = n.ease;
            return true;
        }
    }
    return false;
}

} // namespace engine
