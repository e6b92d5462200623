/*
 * Plays the part of a native ad on a board: a tagged visitor entering the trigger starts a timed
 * fetch, and a random draw decides whether it fills. The card needs both a loaded ad and a visitor
 * inside, so OnTriggerEnter and the Fetch coroutine each call ShowCard when theirs is the second
 * condition to come true. ShowCard also raises the impression and paid events.
 */
#include "services/StandInNativeAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteIds.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>
#include <string_view>

namespace {

struct StandInNativeAd {
    const char* headline;
    const char* body;
    std::string_view icon;
};

constexpr std::array<StandInNativeAd, 4> kAds = {{
    {"Sunny Crayons", "Twelve colours, one box", engine::sprites::kStar},
    {"Quiet Reader", "Stories for the bus ride", engine::sprites::kSmiley},
    {"Chalk & Co.", "Dust-free since today", engine::sprites::kBell},
    {"Lunch Box Pro", "Keeps the sandwich square", engine::sprites::kHeart},
}};

} // namespace

void StandInNativeAdHolder::Awake() {
    rng_.seed(seed);
    if (card) card->SetEnabled(false);
    if (headline) headline->SetText("Sponsored");
}

void StandInNativeAdHolder::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    inside_ = true;
    if (loaded_) ShowCard();
    if (!armed_) return;
    // Cleared before the wait, so stepping out and back in during the load starts no second fetch.
    armed_ = false;
    StartCoroutine(Fetch());
}

void StandInNativeAdHolder::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    inside_ = false;
    if (card) card->SetEnabled(false);
}

engine::Routine StandInNativeAdHolder::Fetch() {
    co_await engine::wait::RealSeconds(loadSeconds);
    std::uniform_real_distribution<double> u(0, 1);
    // The draw lies in [0, 1): a rate of 0 never fills, 1 always does, and at 0.9 a draw of 0.93
    // is a no fill, which leaves loaded_ and shown_ untouched.
    if (u(rng_) >= fillRate) {
        engine::Log::Info("Stand-in native ad: no fill");
        co_return;
    }
    const StandInNativeAd& ad = kAds[shown_++ % kAds.size()];
    if (headline) headline->SetText(std::string("Sponsored\n") + ad.headline);
    if (cardText) cardText->SetText(std::string(ad.headline) + "\n" + ad.body);
    if (engine::Image* icon = adIcon.get()) {
        // Some ads come without an icon: its place stays empty (the layout shows the large image).
        const bool withIcon = u(rng_) < iconRate;
        icon->SetSprite(withIcon ? std::string(ad.icon) : std::string());
        icon->gameObject()->SetActive(withIcon);
    }
    loaded_ = true;
    onAdLoaded.Invoke();
    if (inside_) ShowCard();
}

void StandInNativeAdHolder::ShowCard() {
    // The enabled card doubles as the guard against counting one appearance twice; leaving
    // disables it, so a return counts again.
    if (!card || card->enabled()) return;
    card->SetEnabled(true);
    onImpression.Invoke();
    // The amount is passed in millionths of the currency: 0.002 becomes 2000.
    onPaid.Invoke(static_cast<long long>(revenue * 1e6), "USD");
}
