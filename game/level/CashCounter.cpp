/*
 * Keeps the cash label in step with the stored cash while the counter is enabled. Enabling shows
 * the current amount at once and subscribes to cash updates; each update then starts a count from
 * the amount on display to the new one, with coins if it grew. Disabling drops the subscription
 * and the running count, so shown_ can be stale until the next enable reads the cash again.
 */
#include "game/level/CashCounter.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/progress/CashLabel.h"
#include "game/progress/GameData.h"

#include <cmath>

void CashCounter::OnEnable() {
    // No count-up for what happened while it was away.
    count_.Kill();
    Show(GameData::Cash());
    cash_ = engine::Subscription(GameData::OnCashUpdate(), [this] { CashChanged(); });
}

void CashCounter::OnDisable() {
    cash_.Reset();
    count_.Kill();
}

void CashCounter::Show(int amount) {
    shown_ = amount;
    if (text) text->SetText(CashLabel(amount));
}

void CashCounter::CashChanged() {
    const int target = GameData::Cash();
    // An update that leaves the displayed amount correct needs no count and no coins.
    if (target == shown_) return;
    if (target > shown_) Burst();
    count_.Kill();
    // The start value is copied because Show overwrites shown_ on every step. A change in
    // mid-count continues from the number on screen: stopped at 130 on the way to 150, a new total
    // of 180 counts from 130.
    const float from = static_cast<float>(shown_);
    // Real time: the count runs on while the claim's fade or an ad holds the game.
    count_ = engine::Tweens::To<float>([from] { return from; },
                                       [this](float v) { Show(static_cast<int>(std::lround(v))); },
                                       static_cast<float>(target), countSeconds)
                 .SetUpdate(true)
                 .SetTarget(this)
                 .OnComplete([this, target] { Show(target); });
}

void CashCounter::Burst() {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        engine::RectTransform* coin = coins[i].get();
        if (!coin) continue;
        // Spread the start a little so the coins do not fly as one.
        const float spread = (static_cast<float>(i) - coins.size() / 2.0f) * 22.0f;
        // With 4 coins the offsets are -44, -22, 0 and 22 across, raised by 22, 11, 0 and 11,
        // which makes a shallow V.
        coin->SetAnchoredPosition(burstFrom + engine::Vector2(spread, std::fabs(spread) * 0.5f));
        coin->gameObject()->SetActive(true);
        engine::Ref<engine::RectTransform> ref(coin);
        engine::DOAnchorPos(coin, {0, 0}, coinSeconds)
            .SetEase(engine::Ease::InQuad)
            .SetDelay(0.04f * static_cast<float>(i))
            .SetUpdate(true)
            .SetTarget(this)
            .OnComplete([ref] {
                if (ref) ref->gameObject()->SetActive(false);
            });
    }
}
