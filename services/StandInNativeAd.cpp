#include "services/StandInNativeAd.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteIds.h"
#include "engine/render/TextMesh3D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <array>

namespace {

struct StandInNativeAd {
    const char* headline;
    const char* body;
};

constexpr std::array<StandInNativeAd, 4> kAds = {{
    {"Sunny Crayons", "Twelve colours, one box"},
    {"Quiet Reader", "Stories for the bus ride"},
    {"Chalk & Co.", "Dust-free since today"},
    {"Lunch Box Pro", "Keeps the sandwich square"},
}};

} // namespace

void StandInNativeAdHolder::Awake() {
    rng_.seed(seed);
    if (card) card->SetActive(false);
    if (headline) headline->SetText("Sponsored");
}

void StandInNativeAdHolder::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    inside_ = true;
    if (loaded_) ShowCard();
    if (!armed_) return;
    armed_ = false;
    StartCoroutine(Fetch());
}

void StandInNativeAdHolder::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    inside_ = false;
    if (card) card->SetActive(false);
}

engine::Routine StandInNativeAdHolder::Fetch() {
    co_await engine::wait::RealSeconds(loadSeconds);
    std::uniform_real_distribution<double> u(0, 1);
    if (u(rng_) >= fillRate) {
        engine::Log::Info("Stand-in native ad: no fill");
        co_return;
    }
    const StandInNativeAd& ad = kAds[shown_++ % kAds.size()];
    if (headline) headline->SetText(std::string("Sponsored: ") + ad.headline);
    if (cardText) cardText->SetText(std::string(ad.headline) + "\n" + ad.body);
    if (engine::Image* icon = adIcon.get())
        icon->SetSprite(u(rng_) < iconRate ? std::string(engine::sprites::kAdBadge) : std::string());
    loaded_ = true;
    onAdLoaded.Invoke();
    if (inside_) ShowCard();
}

void StandInNativeAdHolder::ShowCard() {
    if (!card || card->activeSelf()) return;
    card->SetActive(true);
    onImpression.Invoke();
    onPaid.Invoke(static_cast<long long>(revenue * 1e6), "USD");
}
