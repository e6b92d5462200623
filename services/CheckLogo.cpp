/*
 * Decides, after each native ad load, whether the layout shows its large image. Awake finds the
 * holder and subscribes to its load event; each load hides the image and starts a delayed check of
 * the icon.
 */
#include "services/CheckLogo.h"

#include "services/NativeAdHolder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

void CheckLogo::Awake() {
    if (!holder) {
        holder = GetComponentInParent<NativeAdHolder>();
        if (holder)
            engine::Log::Info("CheckLogo: found the native-ad holder in the parents", this);
        else
            engine::Log::Warning("CheckLogo: no native-ad holder found; assign one to this component.", this);
    }
    if (NativeAdHolder* h = holder.get()) {
        loaded_ = engine::Subscription(h->onAdLoaded, [this] { OnAdLoaded(); });
        // Cleared so that a sprite left in the layout is not mistaken for an icon the ad brought.
        if (engine::Image* icon = h->adIcon.get()) icon->SetSprite({});
    }
    if (bigImgCanvasGrp) bigImgCanvasGrp->SetAlpha(0);
}

void CheckLogo::OnAdLoaded() {
    // Hidden during the wait, so the previous ad's choice does not linger.
    if (bigImgCanvasGrp) bigImgCanvasGrp->SetAlpha(0);
    StartCoroutine(Check());
}

engine::Routine CheckLogo::Check() {
    co_await engine::wait::Seconds(kCheckDelay);
    // Looked up after the wait, as either object may be gone by then.
    NativeAdHolder* h = holder.get();
    engine::CanvasGroup* group = bigImgCanvasGrp.get();
    if (!h || !group) co_return;
    engine::Image* icon = h->adIcon.get();
    if (!icon || icon->sprite().empty()) {
        // No icon came with the ad: the large image stands in for it.
        group->SetAlpha(1);
        // Alpha alone cannot show an inactive object.
        if (!group->gameObject()->activeSelf()) group->gameObject()->SetActive(true);
    } else {
        group->SetAlpha(0);
    }
}
