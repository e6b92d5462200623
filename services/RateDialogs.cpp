/*
 * Runs two rating overlays that freeze the game by setting the time scale to 0, and that close by
 * restoring 1 and destroying their object. In the star dialog a tap picks the rating, which
 * enables the rate button and decides whether that button leads to the store review. The other
 * overlay shows a loading object until a countdown ends, then an OK object.
 */
#include "services/RateDialogs.h"

#include "services/AdConstants.h"
#include "services/InappReviewManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.get()) g->SetActive(on);
}

// The index a star object's name gives, or -1 when the name is not one.
int StarIndex(const std::string& name, std::size_t starCount) {
    // The whole name must be a number in range: with five stars "4" gives 4, while "5", "-1", "3x"
    // and an empty name give -1.
    int value = -1;
    const char* end = name.data() + name.size();
    const auto [ptr, ec] = std::from_chars(name.data(), end, value);
    if (ec != std::errc() || ptr != end || value < 0 || static_cast<std::size_t>(value) >= starCount)
        return -1;
    return value;
}
} // namespace

void NativeAndroidRateDialogListener::Start() {
    engine::Time::SetTimeScale(0);
    if (engine::Button* rate = rateButton.get()) rate->SetInteractable(false);
    if (engine::Text* t = title.get()) t->SetText("Enjoying " + productName);
    SetActive(finalPanel, false);
}

void NativeAndroidRateDialogListener::starsClicked(engine::GameObject* starIndex) {
    if (!starIndex) return;
    const int tapped = StarIndex(starIndex->name(), stars.size());
    if (tapped < 0) {
        engine::Log::Warning("Rating dialog: '" + starIndex->name() +
                             "' is not a star of this dialog; ignored.");
        return;
    }
    index = tapped;
    starChosen_ = true;
    for (std::size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].get())
            star->SetSprite(static_cast<int>(i) <= index ? activeStar : passiveStar);
    if (engine::Button* rate = rateButton.get()) rate->SetInteractable(true);
    if (index > 2) SetActive(finalPanel, true);
}

void NativeAndroidRateDialogListener::rateInStoreClicked() {
    // index starts at 1, so without a tap this only closes the dialog.
    if (index > 2) {
        AdConstants::IsAdWasShowing = true;
        if (InappReviewManager* review = InappReviewManager::OfController()) review->showRateMenu();
        AdConstants::userHasRatedApp();
    }
    laterBtnClicked();
}

void NativeAndroidRateDialogListener::laterBtnClicked() {
    engine::Time::SetTimeScale(1);
    engine::Destroy(gameObject());
}

void IOSRateMenuSupportManager::Start() {
    engine::Time::SetTimeScale(0);
    SetActive(txt_Loading, true);
    SetActive(txt_Ok, false);
}

void IOSRateMenuSupportManager::Update() {
    engine::Time::SetTimeScale(0);
    // A negative timer marks the swap as done, so it happens only once.
    if (timer < 0) return;
    // Unscaled time is needed because the scale is held at 0, where scaled time stands still. From
    // 1, at 1.2 units per second, the countdown takes about 0.83 s.
    timer -= kSpeed * engine::Time::unscaledDeltaTime();
    if (timer < 0) {
        SetActive(txt_Loading, false);
        SetActive(txt_Ok, true);
    }
}

void IOSRateMenuSupportManager::okButtonCLicked() {
    engine::Time::SetTimeScale(1);
    engine::Destroy(gameObject());
}
