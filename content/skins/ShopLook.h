#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Button;
class GameObject;
class Transform;
class Image;
class Localize;
} // namespace engine

namespace content::skins {

// The "!" on a menu button while something behind it can be bought with the
// cash in hand (an outfit, the next mini-game). It sits on the button, which
// stays up while the mark comes and goes, and looks again whenever the cash
// changes or an outfit is worn.
class BuyableBadge : public engine::Component {
public:
    engine::Ref<engine::GameObject> badge;
    std::function<bool()> canBuy;

    // Shows or hides the mark for the cash now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    engine::Subscription cash_, skins_;
};

// The outfit pop-up's progress as the player reads it: the bar fills to the
// full outfit while the pop-up opens, with "N% of the next outfit" counting
// under it; once the outfit is won (the gold burst is up) the bar gives way
// to a plain "Outfit won!" line.
class OutfitPopupLook : public engine::Component {
public:
    engine::Ref<engine::Image> filler;
    engine::Ref<engine::Localize> percentText;
    engine::Ref<engine::GameObject> progress; // bar and percent line
    engine::Ref<engine::GameObject> wonLine;
    engine::Ref<engine::GameObject> sunBurst;
    float fillSeconds = 1.6f; // the pop-up's growth and its pause before the buttons
    float burstTurnsPerSecond = 0.08f;

    int percentShown() const { return percent_; }

    void OnEnable() override;
    void Update() override;

private:
    void ShowPercent(int percent);

    float elapsed_ = 0;
    int percent_ = -1;
};

// Puts a "!" badge in the button's top-right corner, shown while `canBuy`.
BuyableBadge* AddBuyableBadge(engine::Button* button, std::function<bool()> canBuy);
// The purple "AD" badge in a rewarded button's top-right corner.
void AdBadge(engine::Transform* button);

} // namespace content::skins
