#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/services/RatingContent.h"
#include "services/RateDialogs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

#include <string>

namespace autoplay {

namespace {

namespace names = content::services::ratingNames;

// The active rating background of that name, if one is up.
engine::GameObject* ShownPanel(const char* bgName) {
    engine::GameObject* bg = engine::Runtime::Current().Find(bgName);
    return bg && bg->activeInHierarchy() ? bg : nullptr;
}

bool ChildShown(engine::GameObject* bg, const char* name) {
    for (engine::Transform* t : bg->transform()->children())
        if (t->gameObject()->name() == name) return t->gameObject()->activeInHierarchy();
    return false;
}

// A star already lit: the answer is given and the panel is on its way out.
bool Answered(engine::GameObject* bg) {
    for (engine::Transform* card : bg->transform()->children())
        for (engine::Transform* star : card->children())
            if (star->gameObject()->name().starts_with(names::kStarPrefix))
                for (engine::Transform* lit : star->children())
                    if (lit->gameObject()->activeSelf()) return true;
    return false;
}

// A player's answer: most give five stars, some four, a few one to three.
int StarsToGive(AutoPlayer& player) {
    const double r = player.Chance();
    if (r < 0.55) return 5;
    if (r < 0.75) return 4;
    return 1 + static_cast<int>(player.Chance() * 3);
}

// A rating panel or the rating dialog is answered as a player answers it: a star on the card,
// the OK of the thank-you. While its answer is on its way nothing under it
// is touched. (The summary's count of prompts is the game's own, so a replay
// that only watches counts the same.)
bool RatingPolicy(AutoPlayer& player) {
    // The stand-alone dialog: a star, then "Rate" for four or five, "Later" for fewer.
    if (engine::GameObject* go = ShownPanel(names::kDialog)) {
        auto* dialog = go->GetComponent<NativeAndroidRateDialogListener>();
        if (!dialog) return false;
        if (!dialog->starChosen()) {
            player.TapNamedIn(names::kDialog, std::to_string(StarsToGive(player) - 1));
            return true;
        }
        player.TapNamedIn(names::kDialog, dialog->index > 2 ? names::kDialogRate : names::kDialogLater);
        return true;
    }
    for (const char* bgName : {names::kDayPanelBg, names::kPopupBg}) {
        engine::GameObject* bg = ShownPanel(bgName);
        if (!bg) continue;
        if (ChildShown(bg, "ThankYouPanel")) {
            player.TapNamedIn(bgName, names::kThanksOk);
            return true;
        }
        if (Answered(bg)) return true;
        const std::string star = names::kStarPrefix + std::to_string(StarsToGive(player));
        player.TapNamedIn(bgName, star);
        return true;
    }
    return false;
}

} // namespace

void RegisterRatingPolicy() {
    Policies::RegisterScene("rating", RatingPolicy);
}

} // namespace autoplay
