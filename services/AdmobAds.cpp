/*
 * Keeps at most one collapsible banner view and swaps it with the mediation banner that AdsManager
 * shows. RequestBanner leads to LoadAd, which creates a view if none is held; the SDK's answers
 * return through the listener and the main-thread dispatcher to OnBannerEvent. That handler hides
 * the mediation banner on a fill and brings it back after a failed load, a non-collapsible fill or
 * a close. Start picks the unit id, and LoadAd does nothing while that is empty.
 */
#include "services/AdmobAds.h"

#include "services/AdsIds.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"

#include <cstdio>

bool AdmobAds::isBannerShowing = false;
bool AdmobAds::isBannerAdClicked = false;
bool AdmobAds::isBannerCalledFirstTime = false;

namespace {
void Print(const std::string& line) {
    engine::Log::Info(line);
}
} // namespace

void AdmobAds::Start() {
    // The id is copied once here, so a remote value that arrives later does not reach adUnitId by
    // itself.
    adUnitId = testAds ? AdsIds::Settings().networkTestBannerId : ZPRemoteConfig::clps_bnr_id;
    if (sdk) sdk->Initialize([] {}); // its completion is not waited for
}

void AdmobAds::OnDestroy() {
    // Dropped before the view is destroyed, so notifications still queued on the dispatcher find
    // the token expired and return.
    alive_.reset();
    if (bannerView_) bannerView_->Destroy();
    bannerView_.reset();
}

void AdmobAds::OnApplicationPause(bool paused) {
    if (!paused) isBannerAdClicked = false;
}

void AdmobAds::RequestBanner() {
    // isBannerShowing rises when a fill arrives, not when one is requested, so a request made
    // during a load loads again on the same view.
    if (!isBannerCalledFirstTime || isBannerShowing) return;
    Print("Test_RequestAdmobCall");
    LoadAd();
}

void AdmobAds::CreateBannerView() {
    Print("Creating banner view");
    if (bannerView_) {
        Print("Destroying banner view.");
        DestroyBanner();
    }
    bannerView_ = sdk->CreateBannerView(adUnitId, {320, 50}, NetworkBannerPosition::Bottom);
    if (!bannerView_) return;
    std::weak_ptr<int> alive = alive_;
    // Held weakly because the view stores this listener, and a strong pointer in it could keep the
    // view alive.
    std::weak_ptr<INetworkBannerView> view = bannerView_;
    engine::Ref<AdmobAds> self(this);
    // The SDK may answer from its own thread: game state is touched on the
    // main thread only, and not at all once this banner or component is gone.
    bannerView_->SetListener([alive, view, self](const NetworkEvent& e) {
        engine::MainThreadDispatcher::Post([alive, view, self, e] {
            if (alive.expired() || !self) return;
            auto v = view.lock();
            // A late notification from a replaced view must not act on the new one, so the sender
            // has to be the view now held.
            if (!v || v != self->bannerView_) return;
            self->OnBannerEvent(e);
        });
    });
}

void AdmobAds::LoadAd() {
    if (!sdk || adUnitId.empty()) return;
    if (!bannerView_) CreateBannerView();
    if (!bannerView_) return;
    if (auto& attribution = INetworkAdAttribution::Current())
        attribution->RegisterBanner(*bannerView_, adUnitId);
    Print("Loading banner ad.");
    bannerView_->Load({{"collapsible", "bottom"}});
}

void AdmobAds::OnBannerEvent(const NetworkEvent& e) {
    switch (e.kind) {
    case NetworkEventKind::Loaded: {
        AdsManager::HideMaxBanner();
        const bool collapsible = bannerView_->IsCollapsible();
        Print("Banner view loaded an ad with response : " + e.response);
        Print(collapsible ? "Banner is collapsible." : "Banner is not collapsible.");
        // Must come before the check below: for a non-collapsible fill DestroyBanner sets the flag
        // back to false, and a later request can pass.
        isBannerShowing = true;
        if (!collapsible) {
            // Only a collapsible fill may take the bottom of the screen.
            DestroyBanner();
            AdsManager::ShowMaxBanner();
        }
        break;
    }
    case NetworkEventKind::LoadFailed:
        isBannerShowing = false;
        // No fill is the network's ordinary answer, not a fault of the game.
        Print("Banner view failed to load an ad with error : " + e.error.ToString());
        AdsManager::ShowMaxBanner();
        break;
    case NetworkEventKind::Paid: {
        char line[96];
        std::snprintf(line, sizeof line, "Banner view paid %lld %s.", e.valueMicros, e.currency.c_str());
        Print(line);
        break;
    }
    case NetworkEventKind::Impression:
        Print("Banner view recorded an impression.");
        break;
    case NetworkEventKind::Clicked:
        isBannerAdClicked = true;
        Print("Banner view was clicked.");
        break;
    case NetworkEventKind::Opened:
        Print("Banner view full screen content opened.");
        break;
    case NetworkEventKind::Closed:
        Print("Banner view full screen content closed.");
        DestroyBanner();
        AdsManager::ShowMaxBanner();
        break;
    default:
        break;
    }
}

void AdmobAds::ShowBanner() {
    if (bannerView_) bannerView_->Show();
}

void AdmobAds::HideBanner() {
    if (bannerView_) bannerView_->Hide();
}

void AdmobAds::DestroyBanner() {
    if (bannerView_) bannerView_->Destroy();
    bannerView_.reset();
    isBannerShowing = false;
}
