#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

// The player's cash as the classroom HUD and the shop show it: "$" and the
// amount, counting to each new value, with coins flying in from `burstFrom`
// when the cash grows (a claim that pays).
class CashCounter : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // Coin pictures, children of the counter, hidden until a gain flies them in.
    std::vector<engine::Ref<engine::RectTransform>> coins;
    engine::Vector2 burstFrom{0, -400}; // where the coins start, from the counter
    float countSeconds = 0.8f;
    float coinSeconds = 0.5f;

    // The amount on display (it lags the cash while it counts).
    int shown() const { return shown_; }

    void OnEnable() override;
    void OnDisable() override;
    bool wantsUpdate() const override { return false; }

private:
    void CashChanged();
    void Show(int amount);
    void Burst();

    int shown_ = 0;
    engine::Subscription cash_;
    engine::Tween count_;
};
