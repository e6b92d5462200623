/*
 * Shows the rating panel on chosen days and handles the star tap. The day-start event triggers a
 * check, which uses saved values to skip a day already asked about or a player who has already
 * rated. A low rating swaps in the thank-you panel after a delay; a good one is saved, starts the
 * review flow and hides the background after a delay. The answered_ flag lets one tap through per
 * showing.
 */
#include "services/RateUs.h"

#include "services/InappReviewManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace rating {

// Lights stars 0 to index and puts out the rest, so -1 puts out all of them.
void LightStars(const Stars& stars, int index) {
    for (int i = 0; i < kStarCount; ++i)
        if (engine::GameObject* star = stars[i].get()) star->SetActive(i <= index);
}

void StartReviewFlow() {
    if (InappReviewManager* review = InappReviewManager::OfController())
        review->showRateMenu();
    else
        engine::Log::Info("No review component: the rating is kept, no review flow starts.");
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

bool ActiveInHierarchy(const engine::Ref<engine::GameObject>& go) {
    const engine::GameObject* g = go.get();
    return g && g->activeInHierarchy();
}

// The callback is taken by value so that the coroutine frame owns it across the wait; a reference
// could dangle once the caller's expression has ended.
engine::Routine After(double gameSeconds, std::function<void()> then) {
    co_await engine::wait::Seconds(gameSeconds);
    then();
}

} // namespace rating

using rating::ActiveInHierarchy;
using rating::After;
using rating::SetActive;

int RateUs::IsRated() {
    return PlayerPrefs::GetInt(kIsRatedKey, 0);
}
void RateUs::SetIsRated(int value) {
    PlayerPrefs::SetInt(kIsRatedKey, value);
}
int RateUs::IsFirstTimeShowed() {
    return PlayerPrefs::GetInt(kIsFirstTimeShowedKey, 0);
}
void RateUs::SetIsFirstTimeShowed(int value) {
    PlayerPrefs::SetInt(kIsFirstTimeShowedKey, value);
}
int RateUs::LastShownRateUsLevel() {
    return PlayerPrefs::GetInt(kLastShownKey, 0);
}
void RateUs::SetLastShownRateUsLevel(int value) {
    PlayerPrefs::SetInt(kLastShownKey, value);
}

bool RateUs::IsRatingDay(int previewDay) {
    // Days count from 0 here: 2, 6, 10 and 14 pass, while 3 to 5 do not.
    return previewDay == 2 || (previewDay >= 6 && previewDay % 4 == 2);
}

void RateUs::Awake() {
    SetActive(thankYouPanel, false);
    rating::LightStars(stars, -1);
    // Scoped: the panel dies with its scene, and the notification outlives it.
    if (dayStart) dayStart_ = engine::Subscription(*dayStart, [this] { CheckIfCanShowRateUs(); });
}

void RateUs::OnDestroy() {
    dayStart_.Reset();
}

void RateUs::CheckIfCanShowRateUs() {
    const std::optional<int> day = previewDay ? previewDay() : std::nullopt;
    if (!day || !IsRatingDay(*day)) return;
    // The saved day counts from 1, so day 6 is stored as 7, and the default 0 cannot match a
    // rating day.
    if (LastShownRateUsLevel() == *day + 1 || IsRated() != 0) return;
    // Saved before the player answers, so closing the panel without rating still uses up this day.
    SetLastShownRateUsLevel(*day + 1);
    ++rating::promptsShown;
    answered_ = false;
    SetActive(thankYouPanel, false);
    SetActive(rateUsPanel, true);
    SetActive(rateUsBG, true);
    rating::LightStars(stars, -1);
}

void RateUs::StarClick(int index) {
    if (index < 0 || index >= rating::kStarCount) {
        engine::Log::Warning("RateUs: star " + std::to_string(index) +
                             " does not exist; the tap is ignored.");
        return;
    }
    // The panel stays up during the delays below, so a second tap has to be stopped here.
    if (answered_ || !ActiveInHierarchy(rateUsPanel)) return;
    answered_ = true;
    rating::LightStars(stars, index);
    // A low rating leaves IsRated unchanged, so a later rating day can ask again.
    if (index < rating::kFirstGoodIndex) {
        StartCoroutine(After(kThankYouDelay, [this] {
            SetActive(rateUsPanel, false);
            SetActive(thankYouPanel, true);
        }));
        return;
    }
    SetIsRated(1);
    rating::StartReviewFlow();
    StartCoroutine(After(waitForOneSecond, [this] { SetActive(rateUsBG, false); }));
}

void RateUs::NoThanks() {
    // Hiding the background is what turns showing() false; no rating is saved.
    SetActive(rateUsBG, false);
}

bool RateUs::showing() const {
    return ActiveInHierarchy(rateUsBG);
}
