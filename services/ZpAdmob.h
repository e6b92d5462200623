#pragma once

#include "services/AdNetworkSdk.h"
#include "services/ServiceBackends.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The ad network's sizes of the bottom banner.
enum class BannerType {
    SimpleBanner = 0,
    MediumRectangleBanner = 1,
    IABBanner = 2,
    leaderBoardBanner = 3,
    AnchoredBannerAutoHeight = 4,
    AnchoredBannerCustomHeight = 5,
};

// A first-in-first-out list of work that any thread may add to and the main
// thread takes from, one piece at a time.
class MainThreadQueue {
public:
    void Enqueue(std::function<void()> action);
    std::optional<std::function<void()>> TryDequeue();
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};

// The second ad source: the ad network's bottom banner and app-open ads,
// which replace the mediation ones by remote switch. Every operation only
// queues its work; a routine runs one queued action per 0.05 s of real time
// on the main thread, so SDK notifications from other threads are safe. A
// failing banner load retries every 5 s while the mediation banner covers
// the bottom; a failed open retries after a doubling (and bounded) wait.
class ZpAdmob : public engine::Component, public INetworkBanner, public IAppOpenSource {
public:
    static engine::Ref<ZpAdmob> Instance;
    // The SDK (the desktop stand-in, a test double); none: nothing loads.
    std::shared_ptr<IAdNetworkSdk> sdk;

    std::string bannerId;
    NetworkBannerPosition bannerPosition = NetworkBannerPosition::Bottom;
    BannerType bannerSize = BannerType::AnchoredBannerAutoHeight;
    float anchoredBannerHeight = 100;
    double updateDelay = 0.05; // real seconds between two queued actions
    std::string appOpenID;
    int appOpenRetryCount = 0;

    static constexpr double kBannerRetrySeconds = 5;

    void Init();
    void LoadBanner();
    void ShowBanner() override;
    void HideBanner() override;
    void LoadAppOpenAd();
    void ShowAppOpenAd() override;
    // An app-open ad is held and the SDK says it can be shown (answered at once).
    bool IsAppOpenAvailable() override;
    // anchoredBannerHeight <- the text as a number; text that is not a finite
    // positive number of sane size is refused with a warning and changes nothing.
    bool SetHeight(std::string_view text);
    // Safe from any thread.
    void EnqueueOnMainThread(std::function<void()> action);

    // The pixel height of a custom-height anchored banner: d x trunc(h), halves to even.
    static int CustomBannerHeight(float density, float heightDp);
    // The size a BannerType asks for.
    NetworkAdSize BannerAdSize();
    std::size_t queued() const { return mainThreadQueue_->size(); }
    bool hasBannerView() const { return bannerView_ != nullptr; }
    bool hasAppOpenAd() const { return appOpenAd_ != nullptr; }

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine RunQueue();
    engine::Routine BannerRetry();
    engine::Routine AppOpenRetry(double seconds);
    void DoLoadBanner();
    void DoLoadAppOpenAd();
    void DoShowAppOpenAd();
    void OnBannerEvent(const NetworkEvent& e);
    void OnAppOpenLoaded(std::shared_ptr<INetworkAppOpenAd> ad, std::optional<NetworkAdError> error);
    void OnAppOpenEvent(const NetworkEvent& e);
    // Shared with the SDK's listeners, which hold it weakly: once the
    // component is gone their notifications have nowhere to go.
    std::shared_ptr<MainThreadQueue> mainThreadQueue_ = std::make_shared<MainThreadQueue>();
    std::shared_ptr<INetworkBannerView> bannerView_;
    std::shared_ptr<INetworkAppOpenAd> appOpenAd_;
    bool registered_ = false;
};
