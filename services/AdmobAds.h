#pragma once

#include "services/AdNetworkSdk.h"
#include "services/ServiceBackends.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>

// The collapsible ad-network banner that pops up at the end of classroom
// levels. While it is up it replaces the mediation banner; a fill that is
// not collapsible is thrown away at once, and once the player has opened and
// collapsed it the mediation banner comes back. A request while one is up,
// or before the classroom showed its first banner, is ignored. SDK
// notifications are moved to the main thread and dropped once it is gone.
class AdmobAds : public engine::Component, public ICollapsibleBanner {
public:
    // The SDK (the desktop stand-in, a test double); none: nothing loads.
    std::shared_ptr<IAdNetworkSdk> sdk;
    bool testAds = true;
    std::string adUnitId;
    static bool isBannerShowing;
    static bool isBannerAdClicked;
    static bool isBannerCalledFirstTime;

    void RequestBanner() override;
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool hasBannerView() const { return bannerView_ != nullptr; }

    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    void LoadAd();
    void CreateBannerView();
    void OnBannerEvent(const NetworkEvent& e);
    std::shared_ptr<INetworkBannerView> bannerView_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
