#pragma once

#include "services/RateUs.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace engine {
class GameObject;
}

// The five-star pop-up that opens after a stretch of play: first after 60 s
// (or the remote interval, if shorter), then every `Rate_us_popup` seconds
// of play. The clock stands still while the pop-up or its thank-you panel is
// up. A good rating sends the player to the store's review and removes the
// pop-up for good; a low one thanks the player and starts the clock again.
class RateUsPopup : public engine::Component {
public:
    engine::Ref<engine::GameObject> rateUsBG;
    engine::Ref<engine::GameObject> rateUsPanel;
    engine::Ref<engine::GameObject> thankYouPanel;
    rating::Stars stars;
    float timerCount = 0; // seconds of play counted

    static constexpr float kFirstTimeSeconds = 60;
    static constexpr float kDefaultInterval = 60;
    static constexpr double kCloseDelay = 1.0;    // game seconds before a good rating removes the pop-up
    static constexpr double kThankYouDelay = 0.5; // game seconds before the thank-you panel

    static constexpr const char* kIsRatedKey = "RateUsPopup_IsRated";
    static constexpr const char* kFirstShownKey = "IsFirstTimeRateUsDisplayed";
    static int IsRated();
    static int IsFirstTimeRateUsDisplayed();

    // The remote interval, or the default when it is not a positive number of seconds.
    static float Interval();

    void Show();
    void StarClick(int index);
    // The pop-up's and the thank-you panel's close buttons: the clock runs again.
    void Close();
    bool showing() const;

    void Awake() override;
    void Update() override;

private:
    bool answered_ = false;
};
