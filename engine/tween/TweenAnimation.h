#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TweenAnimationType {
    Move,
    LocalMove,
    Rotate,
    LocalRotate,
    Scale,
    PunchPosition,
    PunchRotation,
    PunchScale,
    ShakePosition,
    ShakeRotation,
    ShakeScale,
    Fade,  // alpha of the colour bound through getColor/setColor
    Color, // the colour bound through getColor/setColor
};

// One authored tween, as a level designer would set it up.
struct TweenAnimationDesc {
    std::string id;
    TweenAnimationType type = TweenAnimationType::Move;
    // Move/Rotate (degrees)/Scale end value; the punch or shake strength.
    Vector3 endValue{0};
    float endFloat = 0;        // Fade: end alpha
    engine::Color endColor;    // Color
    bool uniformScale = false; // Scale: endFloat on every axis
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    std::optional<AnimationCurve> curve; // replaces the ease when set
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool isFrom = false; // from endValue to the value the target has when built
    bool ignoreTimeScale = false;
    bool autoPlay = true;
    bool autoKill = true;
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;
    float elasticity = 1;
    float randomness = 90;
    bool fadeOut = true;
    // The transform it moves; its own transform when empty.
    Ref<Transform> target;
    // Fade and Color act on whatever colour these expose (an image, a material).
    std::function<engine::Color()> getColor;
    std::function<void(const engine::Color&)> setColor;
    std::function<void()> onStart;
    std::function<void()> onComplete;
};

// Authored tweens on an object, addressed by string id. The tweens are made
// when the component wakes (paused unless autoPlay). The ids of every
// TweenAnimation on one object form one space: DORestartById on any of them
// restarts the matching tweens of all. A restart (or a play) of a tween that
// was auto-killed after finishing builds it again from the current values.
class TweenAnimation : public Component {
public:
    bool wantsUpdate() const override { return false; }

    std::vector<TweenAnimationDesc> animations;

    void Awake() override;
    void OnDestroy() override;

    void DORestartById(std::string_view id);
    void DOPlayById(std::string_view id);
    void DOPauseById(std::string_view id);
    void DOCompleteById(std::string_view id);
    void DOKillById(std::string_view id);
    void DORestart();
    void DOPlay();
    void DOPause();
    void DOKill();

    // The live tween of this component's first animation with this id.
    Tween GetTween(std::string_view id) const;
    // Builds the tweens now (Awake does it; for components made outside a scene build).
    void CreateTweens();

private:
    enum class Op { Restart, Play, Pause, Complete, Kill };
    void ApplyLocal(std::string_view id, bool any, Op op);
    void ApplyShared(std::string_view id, Op op);
    Tween Build(std::size_t index);

    std::vector<Tween> tweens_; // parallel to animations
    bool created_ = false;
};

} // namespace engine
