/*
 * Counts seconds of play, opens a five-star panel when enough have passed, and turns a tapped star
 * into either the store's review flow or a thank-you panel. Update runs the clock and calls Show,
 * which resets the clock and the one-answer flag; StarClick then accepts one tap for that showing.
 * The stored rated mark stops the clock and makes the next Awake remove the object.
 */
#include "services/RateUsPopup.h"

#include "services/ZPAnalysisManager.h"
#include "services/ZPRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cmath>

using engine::PlayerPrefs;

using rating::ActiveInHierarchy;
using rating::After;
using rating::SetActive;

namespace {
void SendEvent(const std::string& name) {
    // Without a manager the event is dropped and the rating goes on as usual.
    if (ZPAnalysisManager* manager = ZPAnalysisManager::Instance.get()) manager->CustomEvent(name);
}
} // namespace

int RateUsPopup::IsRated() {
    return PlayerPrefs::GetInt(kIsRatedKey, 0);
}
int RateUsPopup::IsFirstTimeRateUsDisplayed() {
    return PlayerPrefs::GetInt(kFirstShownKey, 0);
}

float RateUsPopup::Interval() {
    // Zero or less would open the pop-up on every frame.
    const int remote = ZPRemoteConfig::Rate_us_popup;
    return remote > 0 ? static_cast<float>(remote) : kDefaultInterval;
}

void RateUsPopup::Awake() {
    if (IsRated() != 0) engine::Destroy(gameObject());
}

void RateUsPopup::Update() {
    if (IsRated() != 0 || ActiveInHierarchy(rateUsBG) || ActiveInHierarchy(thankYouPanel)) return;
    timerCount += engine::Time::deltaTime();
    // With an interval of 300, a new player sees the pop-up at 60 s and then after 300 s more.
    // With an interval of 30 the second branch fires first, and the first-time mark stays unset.
    if (IsFirstTimeRateUsDisplayed() == 0 && timerCount >= kFirstTimeSeconds) {
        PlayerPrefs::SetInt(kFirstShownKey, 1);
        Show();
    } else if (timerCount >= Interval()) {
        Show();
    }
}

void RateUsPopup::Show() {
    timerCount = 0;
    ++rating::promptsShown;
    answered_ = false;
    rating::LightStars(stars, -1);
    SetActive(thankYouPanel, false);
    SetActive(rateUsBG, true);
    SetActive(rateUsPanel, true);
}

void RateUsPopup::StarClick(int index) {
    if (index < 0 || index >= rating::kStarCount) {
        engine::Log::Warning("RateUsPopup: star " + std::to_string(index) +
                             " does not exist; the tap is ignored.");
        return;
    }
    // The panel stays active during the delays below, so the flag is what stops a second tap from
    // sending another event or starting a second review.
    if (answered_ || !ActiveInHierarchy(rateUsPanel)) return;
    answered_ = true;
    rating::LightStars(stars, index);
    if (index >= rating::kFirstGoodIndex) {
        // The index counts from 0, so index 3 is sent as "Rate_US_4_Star".
        SendEvent("Rate_US_" + std::to_string(index + 1) + "_Star");
        PlayerPrefs::SetInt(kIsRatedKey, 1);
        rating::StartReviewFlow();
        StartCoroutine(After(kCloseDelay, [this] { engine::Destroy(gameObject()); }));
        return;
    }
    StartCoroutine(After(kThankYouDelay, [this] {
        SetActive(rateUsPanel, false);
        SetActive(thankYouPanel, true);
        timerCount = 0;
        SendEvent("Rate_US_Less_Then_4");
    }));
}

void RateUsPopup::Close() {
    // Both off: a thank-you panel left on under a hidden background would stop the clock for good.
    SetActive(thankYouPanel, false);
    SetActive(rateUsBG, false);
}

bool RateUsPopup::showing() const {
    return ActiveInHierarchy(rateUsBG);
}
