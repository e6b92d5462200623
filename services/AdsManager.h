#pragma once

#include "services/ServiceBackends.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

// The ads facade. Every operation looks up its back end (ServiceBackends) and,
// with none present, has a safe result: no ad, no panel, and a rewarded
// request grants its reward at once. Survives scene changes; a later copy
// keeps its object alive but never replaces the registered instance.
class AdsManager : public engine::Component {
public:
    static engine::Ref<AdsManager> instance;
    // Input gate of the classroom levels; only the level flow changes it.
    static bool interactable;

    // Full-screen ad-break notice, shown for the 1.5 s before an interstitial.
    engine::Ref<engine::GameObject> adBreakPanel;
    // The collapsible-banner component, registered with its owning object
    // when that back end exists.
    BackendSlot<ICollapsibleBanner> admobAds;

    // Seconds of real time the notice stays up before the interstitial.
    static constexpr double kAdBreakSeconds = 1.5;

    static void ShowBanner();
    static void HideBanner();
    static void ShowMaxBanner();
    static void HideMaxBanner();
    static bool IsInterstitialAvailable();
    static void ShowInterstitilAd(const std::string& placement, bool showAdBreak);
    static bool IsRewardedAvailable();
    static void ShowRewardedAd(const std::string& placement, std::function<void()> rewardAction);
    static void ShowMrec(const std::string& placement);
    static void HideMrec();
    static void SendFirebaseEevents(const std::string& eventName);
    void ShowAdmobBanner();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine AdBreak(std::string placement);
};
