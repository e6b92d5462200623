#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <memory>

namespace engine {
class Transform;
}

namespace Hopper::Economy {

class FloatingImageResourceAnimator;

// The HUD's money icon: flying income icons head for it, and it punches
// when one arrives. It is its animator's target while it is enabled.
class ResourceTargetImage : public engine::Component {
public:
    std::shared_ptr<FloatingImageResourceAnimator> floatingImageResourceAnimator;
    engine::Ref<engine::Transform> _resourceImageScalable;

    // Starts the punch again from the beginning.
    void PlayFeedback();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Tween _tween;
};

} // namespace Hopper::Economy
