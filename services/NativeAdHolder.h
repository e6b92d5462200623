#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
}

// The native-ad SDK's holder of one in-scene ad: it fetches an ad when the
// player comes into its trigger (once, until re-armed), shows it, and tells
// who listens. The desktop's stand-in holder (content/services) draws it.
class NativeAdHolder : public engine::Component {
public:
    engine::Event<> onAdLoaded;
    engine::Event<> onImpression;
    engine::Event<long long, const std::string&> onPaid; // value in micros, currency
    // The ad's icon image in its layout (may be none).
    engine::Ref<engine::Image> adIcon;

    // Arms again the condition that fetches a new ad when a collider enters the trigger.
    virtual void ResetFetchCondition() = 0;
    // The condition's name, for the log.
    virtual std::string FetchConditionName() const { return "fetch on trigger enter"; }
};
