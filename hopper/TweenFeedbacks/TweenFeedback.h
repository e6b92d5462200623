#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace Hopper::TweenFeedbacks {

// A small data asset that plays a punch or a shake on a transform. A new
// play first snaps whatever is running on the transform to its end.
class TweenFeedback : public engine::Object {
public:
    float Duration = 0.5f;
    void Play(engine::Transform* trans);

protected:
    virtual void OnTweening(engine::Transform* trans) = 0;
};

class PunchScaleFeedback : public TweenFeedback {
public:
    engine::Vector3 _targetScale{0.2f};

protected:
    void OnTweening(engine::Transform* trans) override;
};

class ShakeScaleFeedback : public TweenFeedback {
public:
    engine::Vector3 _targetScale{0.2f};

protected:
    void OnTweening(engine::Transform* trans) override;
};

} // namespace Hopper::TweenFeedbacks
