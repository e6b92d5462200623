#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class CanvasGroup;
}
class NativeAdHolder;

// Sits inside a native ad's layout: an ad that comes without an icon shows
// its large image instead, half a second after it loaded.
class CheckLogo : public engine::Component {
public:
    static constexpr double kCheckDelay = 0.5;
    engine::Ref<NativeAdHolder> holder; // set, else found in the parents
    engine::Ref<engine::CanvasGroup> bigImgCanvasGrp;

    bool wantsUpdate() const override { return false; }
    void Awake() override;

private:
    void OnAdLoaded();
    engine::Routine Check();
    engine::Subscription loaded_;
};
