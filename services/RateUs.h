#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <array>
#include <functional>
#include <optional>

namespace engine {
class GameObject;
}

// What both rating panels share: five star objects (index 0 = one star),
// lit up to the tapped one, and the hand-over of a good rating to the
// store's review flow.
namespace rating {

using Stars = std::array<engine::Ref<engine::GameObject>, 5>;
inline constexpr int kStarCount = 5;
// Four or five stars (index 3 or 4) go to the store; fewer get a thank-you.
inline constexpr int kFirstGoodIndex = 3;

// Star i is lit when i <= index (index -1: all dark).
void LightStars(const Stars& stars, int index);
// Rating panels shown this run (the automatic player's summary reads it; main thread only).
inline int promptsShown = 0;

// Starts the review flow when the mediation controller and its review component exist.
void StartReviewFlow();
// Panel switches and tests on references that may be empty.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on);
bool ActiveInHierarchy(const engine::Ref<engine::GameObject>& go);
// Runs `then` after that many seconds of game time (started on the panel that waits).
engine::Routine After(double gameSeconds, std::function<void()> then);

} // namespace rating

// The five-star panel that opens at the start of some classroom days (3, 7,
// 11, 15, ...), until the player gives four or five stars. A good rating
// goes on to the store's review; a low one gets a thank-you panel. It
// listens to the day start for as long as it lives, and not a moment longer.
class RateUs : public engine::Component {
public:
    engine::Ref<engine::GameObject> rateUsBG;
    engine::Ref<engine::GameObject> rateUsPanel;
    engine::Ref<engine::GameObject> thankYouPanel;
    rating::Stars stars;
    // Where the classroom's day-start notification and day number come from
    // (the classroom's driver); set by the scene before the panel wakes.
    engine::Event<>* dayStart = nullptr;
    // The 0-based number of the day being shown; nothing when no classroom driver exists.
    std::function<std::optional<int>()> previewDay;
    double waitForOneSecond = 1.0;                // game seconds before a good rating closes the panel
    static constexpr double kThankYouDelay = 0.5; // game seconds before the thank-you panel

    // Preference keys.
    static constexpr const char* kIsRatedKey = "IsRated";
    static constexpr const char* kIsFirstTimeShowedKey = "IsFirstTimeShowed";
    static constexpr const char* kLastShownKey = "LastShownRateUsLevel";
    static int IsRated();
    static void SetIsRated(int value);
    static int IsFirstTimeShowed();
    static void SetIsFirstTimeShowed(int value);
    static int LastShownRateUsLevel();
    static void SetLastShownRateUsLevel(int value);

    // Whether the day with this 0-based number is a rating day: 2, 6, 10, 14, ...
    static bool IsRatingDay(int previewDay);

    // The day-start check: shows the panel on a rating day not shown yet, until rated.
    void CheckIfCanShowRateUs();
    void StarClick(int index);
    void NoThanks();
    bool showing() const;

    bool wantsUpdate() const override { return false; }
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription dayStart_;
    // One answer per showing: a second tap while the first is being handled is a stray one.
    bool answered_ = false;
};
