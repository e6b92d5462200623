#pragma once

namespace engine {

// The standard easing set (Penner's equations), mapping normalised time
// 0..1 to progress. Back overshoots; Elastic takes an amplitude and a period.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

struct EaseParams {
    static constexpr float kDefaultOvershoot = 1.70158f;
    float overshoot = kDefaultOvershoot; // Back
    float amplitude = 1.0f;              // Elastic (values below 1 act as 1)
    float period = 0.0f;                 // Elastic; 0 = 0.3 (0.45 for InOutElastic)
};

// Progress at normalised time t (not clamped: Back and Elastic leave 0..1 in between).
float EaseEvaluate(Ease ease, float t, const EaseParams& params = {});

namespace detail {
inline float OutQuad(float t) {
    return -t * (t - 2);
}
} // namespace detail

// The same as EaseEvaluate, with the default ease and Linear worked out in
// line: most tweens use them, and the tween update runs once per tween per frame.
inline float EaseEvaluateFast(Ease ease, float t, const EaseParams& params = {}) {
    if (ease == Ease::OutQuad) return detail::OutQuad(t);
    if (ease == Ease::Linear) return t;
    return EaseEvaluate(ease, t, params);
}

const char* EaseName(Ease ease);
// Parses a name such as "OutBack"; false (and `out` untouched) when unknown.
bool ParseEase(const char* name, Ease& out);

} // namespace engine
