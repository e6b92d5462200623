/*
 * Drives the shop's small visual cues. The buyable mark asks its predicate again on enable and on
 * cash or skin events, whereas the outfit pop-up recomputes its bar from elapsed time on each
 * update and takes the burst object's active state as the sign that the outfit is won. Two free
 * functions attach the corner badges to buttons.
 */
#include "content/skins/ShopLook.h"

#include "content/kit/builders/Palette.h"
#include "content/kit/builders/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localize.h"
#include "engine/render/Palette.h"
#include "engine/render/SpriteIds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/progress/GameData.h"
#include "game/skins/Teacher.h"

#include <algorithm>
#include <cmath>

namespace content::skins {

void BuyableBadge::Refresh() {
    if (badge) badge->SetActive(canBuy && canBuy());
}

void BuyableBadge::OnEnable() {
    cash_ = engine::Subscription(GameData::OnCashUpdate(), [this] { Refresh(); });
    // Both events live for the whole process, so neither outlives the other.
    skins_ = engine::Subscription(Teacher::OnUpdateSkin(), [this] { Refresh(); });
    Refresh();
}

void BuyableBadge::OnDisable() {
    cash_.Reset();
    skins_.Reset();
}

void OutfitPopupLook::OnEnable() {
    elapsed_ = 0;
    // No real percentage is -1, so the ShowPercent(0) below gets past its equality check and
    // rewrites text left from an earlier opening.
    percent_ = -1;
    if (filler) filler->SetFillAmount(0);
    ShowPercent(0);
}

void OutfitPopupLook::Update() {
    // Real time: an ad that pauses the game leaves the pop-up as it was.
    elapsed_ += engine::Time::unscaledDeltaTime();
    // With fillSeconds at 1.6, 0.4 s elapsed gives 0.25 and so 25%. A zero or negative duration
    // counts as full at once, which avoids the division.
    const float t = fillSeconds > 0 ? std::clamp(elapsed_ / fillSeconds, 0.0f, 1.0f) : 1.0f;
    if (filler) filler->SetFillAmount(t);
    ShowPercent(static_cast<int>(std::floor(t * 100.0f + 0.5f)));
    const bool won = sunBurst && sunBurst->activeSelf();
    if (progress && progress->activeSelf() == won) progress->SetActive(!won);
    if (wonLine && wonLine->activeSelf() != won) wonLine->SetActive(won);
    if (won) {
        engine::Transform* burst = sunBurst->transform();
        engine::Vector3 e = burst->localEulerAngles();
        // At 0.08 turns per second this is 28.8 degrees a second; fmod keeps the angle within one
        // turn.
        e.z = std::fmod(e.z - 360.0f * burstTurnsPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
        burst->SetLocalEulerAngles(e);
    }
}

void OutfitPopupLook::ShowPercent(int percent) {
    if (percent == percent_) return;
    percent_ = percent;
    if (percentText) percentText->SetParameterValue("PERCENT", percent);
}

BuyableBadge* AddBuyableBadge(engine::Button* button, std::function<bool()> canBuy) {
    if (!button) return nullptr;
    namespace pal = engine::palette;
    engine::Transform* t = button->transform();
    // Inside the button's corner, so the badge never reaches over a neighbour.
    auto* badge = kit::Icon("BuyBadge", t, {1, 1}, {-19, -19}, {34, 34}, engine::sprites::kCircle,
                            pal::Get(pal::kCoral));
    kit::Icon("Mark", badge->transform(), kit::kCentre, {0, 0}, {22, 22}, engine::sprites::kExclaim);
    auto* b = button->gameObject()->AddComponent<BuyableBadge>();
    b->badge = badge->gameObject();
    b->canBuy = std::move(canBuy);
    // The badge and predicate are set after AddComponent, so a refresh before this point had
    // neither; this one gives the mark its first state.
    b->Refresh();
    return b;
}

void AdBadge(engine::Transform* button) {
    if (button) kit::Icon("AdBadge", button, {1, 1}, {-14, -14}, {34, 34}, engine::sprites::kAdBadge);
}

} // namespace content::skins
