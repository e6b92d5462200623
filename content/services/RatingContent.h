#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <optional>

namespace engine {
class GameObject;
}

// Builders of the classroom's rating panels: the day panel (RateUs) and the
// timed pop-up (RateUsPopup), both in the look of the shell's pop-ups.
namespace content::services {

// Above the classroom's panels and the ad countdown, below the settings and the system dialogs.
constexpr int kRatingSortingOrder = 850;

// Names the automatic player and the tests look for.
namespace ratingNames {
inline constexpr const char* kDayPanelBg = "RateUsBG";
inline constexpr const char* kPopupBg = "RateUsPopupBG";
inline constexpr const char* kStarPrefix = "RateStar"; // + 1..5
inline constexpr const char* kNoThanks = "RateNoThanksButton";
inline constexpr const char* kThanksOk = "RateThanksOkButton";
// The stand-alone rating dialog; its stars are named "0" to "4".
inline constexpr const char* kDialog = "RateDialog";
inline constexpr const char* kDialogRate = "RateDialogRateButton";
inline constexpr const char* kDialogLater = "RateDialogLaterButton";
} // namespace ratingNames

// The program turns the player's prompts on (the rating panels and the
// notification-permission request); scenes built elsewhere (tests) go without.
void SetPlayerPromptsEnabled(bool enabled);
bool PlayerPromptsEnabled();

// The day panel, listening to `dayStart` for as long as it lives; `previewDay`
// gives the 0-based day being shown, or nothing when no classroom driver exists.
engine::GameObject* BuildRateUs(engine::Event<>& dayStart, std::function<std::optional<int>()> previewDay);
engine::GameObject* BuildRateUsPopup();
// The stand-alone rating dialog (it pauses the game and goes when answered).
engine::GameObject* BuildRateDialog();
// What asks for the dialog on its days and opens it when the controller says so.
engine::GameObject* BuildRateMenuPrompt(engine::Event<>& dayStart,
                                        std::function<std::optional<int>()> previewDay);
// All three, when the player's prompts are on.
void BuildRatingPanels(engine::Event<>& dayStart, std::function<std::optional<int>()> previewDay);

} // namespace content::services
