#include "services/RateMenuPrompt.h"

#include "services/AdController.h"

#include "engine/prefs/PlayerPrefs.h"

bool RateMenuPrompt::IsPromptDay(int previewDay) {
    return previewDay >= 4 && previewDay % 4 == 0;
}

void RateMenuPrompt::Awake() {
    if (dayStart) dayStart_ = engine::Subscription(*dayStart, [this] { CheckIfCanPrompt(); });
    // The hook is process-wide: the dialog opens in the scene that asked, never in a later one.
    hookToken_ = AdController::reviewDialogMethod().Add([this] {
        if (openDialog) openDialog();
    });
}

void RateMenuPrompt::OnDestroy() {
    dayStart_.Reset();
    if (hookToken_) AdController::reviewDialogMethod().Remove(hookToken_);
    hookToken_ = 0;
}

void RateMenuPrompt::CheckIfCanPrompt() {
    const std::optional<int> day = previewDay ? previewDay() : std::nullopt;
    if (!day || !IsPromptDay(*day)) return;
    if (engine::PlayerPrefs::GetInt(kLastShownKey, 0) == *day + 1) return;
    AdController* controller = AdController::instance.get();
    if (!controller) return; // no mediation controller: nothing asks
    engine::PlayerPrefs::SetInt(kLastShownKey, *day + 1);
    controller->PromptRateMenu(false);
}
