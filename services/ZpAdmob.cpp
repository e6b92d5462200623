/*
 * Runs an ad network's bottom banner and app-open ads by turning load and show requests and SDK
 * callbacks into actions on one queue, which a routine started in Awake drains on the main thread.
 * Init starts the SDK, whose completion queues the first loads according to the remote flags. A
 * load creates an ad and attaches a listener that goes through the queue again before it reaches
 * the event handlers; these switch between this banner and the mediation one and start retries or
 * the next load. Nothing queued runs before Awake, and OnDestroy drops the queue, so later SDK
 * callbacks are ignored.
 */
#include "services/ZpAdmob.h"

#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/AdsManager.h"
#include "services/ZPRemoteConfig.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

// Empty until the first copy's Awake and emptied again by that copy's OnDestroy; a second copy
// alive at the same time does not replace it.
engine::Ref<ZpAdmob> ZpAdmob::Instance;

namespace {

void Print(const std::string& line) {
    engine::Log::Info(line);
}

// The largest custom banner height accepted, in density-independent pixels.
constexpr float kMaxBannerHeightDp = 1000;

} // namespace

// ---- The queue ---------------------------------------------------------------

void MainThreadQueue::Enqueue(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

// Moves the oldest action out and unlocks before the caller runs it. The mutex is not recursive,
// so running an action under the lock would deadlock as soon as that action queued another. An
// empty queue gives nullopt at once.
std::optional<std::function<void()>> MainThreadQueue::TryDequeue() {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return std::nullopt;
    std::function<void()> a = std::move(actions_.front());
    actions_.pop_front();
    return a;
}

std::size_t MainThreadQueue::size() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

void ZpAdmob::EnqueueOnMainThread(std::function<void()> action) {
    mainThreadQueue_->Enqueue(std::move(action));
}

// Takes at most one action per turn, then waits updateDelay, so work queued by an action runs on a
// later turn. With the default 0.05 s, three waiting actions start at about 0, 0.05 and 0.1 s. The
// wait is in real time, so the queue keeps moving while game time stands still.
engine::Routine ZpAdmob::RunQueue() {
    for (;;) {
        if (auto action = mainThreadQueue_->TryDequeue()) {
            // One action's failure must not stop the ones behind it.
            try {
                // The stored function may itself be empty, and calling an empty std::function
                // throws.
                if (*action) (*action)();
            } catch (const std::exception& e) {
                engine::Log::Error(std::string("ZpAdmob: a queued action failed: ") + e.what(), this);
            } catch (...) {
                engine::Log::Error("ZpAdmob: a queued action failed", this);
            }
        }
        co_await engine::wait::RealSeconds(updateDelay);
    }
}

// ---- Life --------------------------------------------------------------------

void ZpAdmob::Awake() {
    // A later copy does not register and does not serve the facades.
    if (!Instance) {
        Instance = this;
        registered_ = true;
        ServiceBackends::NetworkBanner().Register(this, gameObject());
        ServiceBackends::NetworkAppOpen().Register(this, gameObject());
    }
    StartCoroutine(RunQueue());
}

void ZpAdmob::OnDestroy() {
    if (bannerView_) bannerView_->Destroy();
    bannerView_.reset();
    // Notifications still on their way find no queue to land in.
    mainThreadQueue_.reset();
    // A copy that never registered has nothing to withdraw and must leave the first copy's
    // Instance alone.
    if (!registered_) return;
    ServiceBackends::NetworkBanner().Unregister(this);
    ServiceBackends::NetworkAppOpen().Unregister(this);
    if (Instance.get() == this) Instance.Reset();
}

void ZpAdmob::Init() {
    if (!sdk) {
        engine::Log::Warning("ZpAdmob: no ad-network SDK; no network ad will load.", this);
        return;
    }
    // The callback holds the queue weakly instead of reaching it through the component, because
    // the SDK may call from another thread or after OnDestroy. The remote flags are read when the
    // queued action runs, so values fetched between Init and that moment count. The loads queue
    // again: completion, banner and app-open each take a turn.
    std::weak_ptr<MainThreadQueue> queue = mainThreadQueue_;
    engine::Ref<ZpAdmob> self(this);
    sdk->Initialize([queue, self] {
        if (auto q = queue.lock())
            q->Enqueue([self] {
                if (!self) return;
                Print("ZpAdmob: ad-network SDK initialised");
                if (ZPRemoteConfig::use_admob_banner) self->LoadBanner();
                if (ZPRemoteConfig::use_admob_appOpen || ZPRemoteConfig::app_open_fs_admob)
                    self->LoadAppOpenAd();
            });
    });
}

// ---- Bottom banner -----------------------------------------------------------

int ZpAdmob::CustomBannerHeight(float density, float heightDp) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<int>(std::nearbyint(static_cast<double>(density) * std::trunc(heightDp)));
}

NetworkAdSize ZpAdmob::BannerAdSize() {
    switch (bannerSize) {
    case BannerType::SimpleBanner:
        return {320, 50};
    case BannerType::MediumRectangleBanner:
        return {300, 250};
    case BannerType::IABBanner:
        return {468, 60};
    case BannerType::leaderBoardBanner:
        return {728, 90};
    case BannerType::AnchoredBannerAutoHeight:
        return sdk->AnchoredAdaptiveSize();
    case BannerType::AnchoredBannerCustomHeight: {
        // For example, density 2.5 and height 49.9 give 2.5 x 49 = 122.5, rounded to 122, while
        // height 51 gives 127.5, rounded to 128.
        const int height = CustomBannerHeight(sdk->DisplayDensity(), anchoredBannerHeight);
        Print("Final Height: " + std::to_string(height));
        return {sdk->AnchoredAdaptiveSize().width, height};
    }
    }
    return {320, 50};
}

bool ZpAdmob::SetHeight(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Comparing ptr with end refuses trailing text such as "50dp"; empty text fails through ec.
    // from_chars also parses "nan", which would slip past both range comparisons, hence isfinite.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value <= 0 ||
        value > kMaxBannerHeightDp) {
        engine::Log::Warning("ZpAdmob: banner height '" + std::string(text) +
                                 "' is not a number of density-independent pixels from 0 to 1000; kept " +
                                 std::to_string(anchoredBannerHeight) + ".",
                             this);
        return false;
    }
    // Takes effect at the next DoLoadBanner, which computes the size again; an existing view keeps
    // its size.
    anchoredBannerHeight = value;
    return true;
}

void ZpAdmob::LoadBanner() {
    EnqueueOnMainThread([self = engine::Ref<ZpAdmob>(this)] {
        if (self) self->DoLoadBanner();
    });
}

void ZpAdmob::DoLoadBanner() {
    if (!sdk) return;
    // Destroyed explicitly, since another owner may still share the view and dropping this pointer
    // alone would not end it.
    if (bannerView_) bannerView_->Destroy();
    bannerView_.reset();
    const NetworkAdSize size = BannerAdSize();
    Print("ZpAdmob banner unit: " + bannerId);
    bannerView_ = sdk->CreateBannerView(bannerId, size, bannerPosition);
    if (!bannerView_) return;
    if (auto& attribution = INetworkAdAttribution::Current()) {
        const bool adaptive = bannerSize == BannerType::AnchoredBannerAutoHeight ||
                              bannerSize == BannerType::AnchoredBannerCustomHeight;
        if (adaptive)
            attribution->RegisterAdaptiveBanner(*bannerView_, bannerId);
        else
            attribution->RegisterBanner(*bannerView_, bannerId);
    }
    std::weak_ptr<MainThreadQueue> queue = mainThreadQueue_;
    engine::Ref<ZpAdmob> self(this);
    // Weak, because the view keeps the listener and a strong capture would keep the view alive
    // through itself. The expired() test in the queued action matters as much as the comparison:
    // an expired pointer locks to null, which would equal a null bannerView_ and let the Loaded
    // branch dereference it.
    std::weak_ptr<INetworkBannerView> view = bannerView_;
    bannerView_->SetListener([queue, self, view](const NetworkEvent& e) {
        if (auto q = queue.lock())
            q->Enqueue([self, view, e] {
                // A notification of a view that was replaced since is stale.
                if (self && !view.expired() && view.lock() == self->bannerView_) self->OnBannerEvent(e);
            });
    });
    // Comes last, so an answer that arrives during Load already finds the listener.
    bannerView_->Load({});
}

void ZpAdmob::OnBannerEvent(const NetworkEvent& e) {
    switch (e.kind) {
    case NetworkEventKind::Loaded:
        AdsManager::HideMaxBanner();
        Print("ZpAdmob: banner loaded");
        Print("Banner Height in pixels: " + std::to_string(bannerView_->HeightInPixels()));
        break;
    case NetworkEventKind::LoadFailed:
        Print("ZpAdmob: banner failed to load");
        AdsManager::ShowMaxBanner();
        Print("ZpAdmob banner error: " + e.error.ToString() + ", Adapter: " + e.error.adapterClassName +
              ", Response: " + e.error.response);
        // Each failure starts one routine, which waits and queues a fresh load. DoLoadBanner then
        // replaces the failed view, and another failure comes back here, with no limit on the
        // number of tries.
        StartCoroutine(BannerRetry());
        break;
    case NetworkEventKind::Paid:
        Print("ZpAdmob: banner paid " + std::to_string(e.valueMicros) + " " + e.currency);
        break;
    case NetworkEventKind::Impression:
        Print("ZpAdmob: banner impression");
        break;
    case NetworkEventKind::Clicked:
        Print("ZpAdmob: banner clicked");
        break;
    case NetworkEventKind::Opened:
        Print("ZpAdmob: banner opened");
        break;
    case NetworkEventKind::Closed:
        Print("ZpAdmob: banner closed");
        break;
    default:
        break;
    }
}

engine::Routine ZpAdmob::BannerRetry() {
    // Game time, fixed: the mediation banner covers the gap meanwhile.
    co_await engine::wait::Seconds(kBannerRetrySeconds);
    LoadBanner();
}

void ZpAdmob::ShowBanner() {
    // bannerView_ is tested when the action runs, not when it is queued, so a show queued behind a
    // load acts on the view that load creates.
    EnqueueOnMainThread([self = engine::Ref<ZpAdmob>(this)] {
        if (self && self->bannerView_) self->bannerView_->Show();
    });
}

void ZpAdmob::HideBanner() {
    EnqueueOnMainThread([self = engine::Ref<ZpAdmob>(this)] {
        if (self && self->bannerView_) self->bannerView_->Hide();
    });
}

// ---- App-open ----------------------------------------------------------------

bool ZpAdmob::IsAppOpenAvailable() {
    return appOpenAd_ && appOpenAd_->CanShowAd();
}

void ZpAdmob::LoadAppOpenAd() {
    EnqueueOnMainThread([self = engine::Ref<ZpAdmob>(this)] {
        if (self) self->DoLoadAppOpenAd();
    });
}

void ZpAdmob::DoLoadAppOpenAd() {
    if (!sdk) return;
    if (appOpenAd_) appOpenAd_->Destroy();
    appOpenAd_.reset();
    Print("ZpAdmob app-open unit: " + appOpenID);
    engine::Log::Info("Loading the app open ad.");
    std::weak_ptr<MainThreadQueue> queue = mainThreadQueue_;
    engine::Ref<ZpAdmob> self(this);
    sdk->LoadAppOpenAd(appOpenID,
                       [queue, self](std::shared_ptr<INetworkAppOpenAd> ad, const NetworkAdError* error) {
                           std::optional<NetworkAdError> err;
                           // The error is copied because the pointer may be valid only during the
                           // callback, while the action runs later. The captured ad pointer keeps
                           // the ad alive until then.
                           if (error) err = *error;
                           if (auto q = queue.lock())
                               q->Enqueue([self, ad, err] {
                                   if (self) self->OnAppOpenLoaded(ad, err);
                               });
                       });
}

void ZpAdmob::OnAppOpenLoaded(std::shared_ptr<INetworkAppOpenAd> ad, std::optional<NetworkAdError> error) {
    if (error || !ad) {
        // Not retried: the next close, failed open or show request loads again.
        engine::Log::Error("app open ad failed to load an ad with error : " +
                               (error ? error->ToString() : std::string("no ad")),
                           this);
        return;
    }
    engine::Log::Info("App open ad loaded with response : " + ad->ResponseInfo());
    appOpenAd_ = ad;
    if (auto& attribution = INetworkAdAttribution::Current()) attribution->RegisterAppOpen(*ad, appOpenID);
    std::weak_ptr<MainThreadQueue> queue = mainThreadQueue_;
    engine::Ref<ZpAdmob> self(this);
    // Weak for the same reason as in the banner listener: the ad would otherwise own itself
    // through its listener.
    std::weak_ptr<INetworkAppOpenAd> held = ad;
    ad->SetListener([queue, self, held](const NetworkEvent& e) {
        if (auto q = queue.lock())
            q->Enqueue([self, held, e] {
                if (self && !held.expired()) self->OnAppOpenEvent(e);
            });
    });
}

void ZpAdmob::OnAppOpenEvent(const NetworkEvent& e) {
    switch (e.kind) {
    case NetworkEventKind::Paid:
        engine::Log::Info("App open ad paid " + std::to_string(e.valueMicros) + " " + e.currency);
        break;
    case NetworkEventKind::Impression:
        engine::Log::Info("App open ad recorded an impression.");
        break;
    case NetworkEventKind::Clicked:
        engine::Log::Info("App open ad was clicked.");
        break;
    case NetworkEventKind::Opened:
        engine::Log::Info("App open ad full screen content opened.");
        // A successful open ends the run of failures, so the next failure starts again from the 2
        // s wait.
        appOpenRetryCount = 0;
        ++AdStats::shown;
        break;
    case NetworkEventKind::Closed:
        // Only queues the load; the closed ad stays in appOpenAd_ until DoLoadAppOpenAd destroys
        // it on a later turn.
        LoadAppOpenAd();
        engine::Log::Info("App open ad full screen content closed.");
        AdController::ShowMrecAfterAppOpen();
        break;
    case NetworkEventKind::FailedToOpen: {
        AdConstants::IsAdWasShowing = false;
        engine::Log::Error(
            "App open ad failed to open full screen content with error : " + e.error.ToString(), this);
        ++appOpenRetryCount;
        // Bounded like every other ad retry: 2, 4, ... 64 s.
        const double wait = AdController::BackoffSeconds(appOpenRetryCount);
        engine::Log::Info("Retrying the app open ad in " + std::to_string(wait) + " s");
        StartCoroutine(AppOpenRetry(wait));
        break;
    }
    default:
        break;
    }
}

engine::Routine ZpAdmob::AppOpenRetry(double seconds) {
    co_await engine::wait::RealSeconds(seconds);
    LoadAppOpenAd();
}

void ZpAdmob::ShowAppOpenAd() {
    EnqueueOnMainThread([self = engine::Ref<ZpAdmob>(this)] {
        if (self) self->DoShowAppOpenAd();
    });
}

void ZpAdmob::DoShowAppOpenAd() {
    // Availability is judged now, not when the show was requested. If no ad is ready, a load is
    // queued but nothing is shown when it finishes; the caller must ask again.
    if (IsAppOpenAvailable()) {
        engine::Log::Info("Showing the app open ad.");
        AdController::HideMrecForAppOpen();
        appOpenAd_->Show();
        return;
    }
    engine::Log::Info("App open ad is not ready yet.");
    LoadAppOpenAd();
}
