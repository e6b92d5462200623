/*
 * Stands in for an ad network by storing requests and handing their answers back when a test asks.
 * Banner views and app-open ads raise events through Emit, which passes them to the owner's
 * Deliver; initialisation and app-open answers take the same path. Deliver alone decides the
 * thread, so one test can run with callbacks on the caller's thread or on another. The views and
 * ads hold a plain pointer back to the SDK, which must outlive their use.
 */
#pragma once

#include "services/AdNetworkSdk.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An ad-network SDK a test scripts: every banner view and app-open ad it
// made is kept, with the calls it got; the test answers loads (fill, no fill,
// collapsible or not), opens and closes, from the main thread or from a
// thread of its own.
class ScriptedAdNetworkSdk : public IAdNetworkSdk {
public:
    bool fromOtherThread = false;
    bool initializeAtOnce = true;
    float density = 2;
    NetworkAdSize anchored{411, 61};

    struct View : INetworkBannerView {
        ScriptedAdNetworkSdk* owner = nullptr;
        std::string unitId;
        NetworkAdSize size;
        NetworkBannerPosition position = NetworkBannerPosition::Bottom;
        std::vector<std::string> calls; // "Load", "Show", "Hide", "Destroy"
        std::map<std::string, std::string> extras;
        bool collapsible = false;
        Listener listener;
        void SetListener(Listener l) override {
            std::lock_guard lock(mutex);
            listener = std::move(l);
        }
        void Load(const std::map<std::string, std::string>& e) override {
            calls.push_back("Load");
            extras = e;
        }
        void Show() override { calls.push_back("Show"); }
        void Hide() override { calls.push_back("Hide"); }
        void Destroy() override { calls.push_back("Destroy"); }
        // With the default density 2, a view 61 high reports 122 pixels.
        float HeightInPixels() override { return static_cast<float>(size.height) * owner->density; }
        bool IsCollapsible() override { return collapsible; }
        void Emit(NetworkEventKind kind, NetworkAdError error = {}) {
            Listener l;
            {
                // The listener is copied under the lock and called after it is released, so a
                // listener that calls SetListener on the same view does not deadlock.
                std::lock_guard lock(mutex);
                l = listener;
            }
            NetworkEvent e;
            e.kind = kind;
            e.error = std::move(error);
            e.response = "scripted";
            if (l) owner->Deliver([l, e] { l(e); });
        }
        std::mutex mutex;
    };

    struct AppOpen : INetworkAppOpenAd {
        ScriptedAdNetworkSdk* owner = nullptr;
        bool canShow = true;
        bool failOpen = false;
        int shows = 0;
        bool destroyed = false;
        Listener listener;
        void SetListener(Listener l) override { listener = std::move(l); }
        bool CanShowAd() override { return canShow && !destroyed; }
        std::string ResponseInfo() override { return "scripted app-open"; }
        void Show() override {
            // Counts attempts, including those that failOpen turns into FailedToOpen. CanShowAd is
            // not consulted here; that check is the caller's part. Closed is not raised by itself,
            // so a test emits it.
            ++shows;
            if (failOpen) {
                Emit(NetworkEventKind::FailedToOpen, {1, "scripted", "cannot open", "", ""});
                return;
            }
            Emit(NetworkEventKind::Opened);
        }
        void Destroy() override { destroyed = true; }
        void Emit(NetworkEventKind kind, NetworkAdError error = {}) {
            NetworkEvent e;
            e.kind = kind;
            e.error = std::move(error);
            if (auto l = listener) owner->Deliver([l, e] { l(e); });
        }
    };

    void Initialize(std::function<void()> onComplete) override {
        ++initializations;
        // Stored before the flag is tested, so with initializeAtOnce off the callback waits here
        // until the test calls CompleteInitialize.
        pendingInit = std::move(onComplete);
        if (initializeAtOnce) CompleteInitialize();
    }
    void CompleteInitialize() {
        if (auto f = std::move(pendingInit)) Deliver(f);
    }
    std::shared_ptr<INetworkBannerView> CreateBannerView(const std::string& unitId, NetworkAdSize size,
                                                         NetworkBannerPosition position) override {
        auto v = std::make_shared<View>();
        v->owner = this;
        v->unitId = unitId;
        v->size = size;
        v->position = position;
        // This shared ownership keeps replaced views alive, so a test can emit a late event from
        // an old view and see whether it is ignored.
        views.push_back(v);
        return v;
    }
    void LoadAppOpenAd(const std::string& unitId, AppOpenAnswer answer) override {
        appOpenRequests.push_back(unitId);
        pendingAppOpen.push_back(std::move(answer));
    }
    // Answers the oldest app-open request: with an ad, or with an error.
    std::shared_ptr<AppOpen> AnswerAppOpen(bool fill) {
        if (pendingAppOpen.empty()) return nullptr;
        AppOpenAnswer answer = std::move(pendingAppOpen.front());
        // Removed before the answer is delivered, so a callback that requests another ad at once
        // appends to a list that no longer holds this request.
        pendingAppOpen.erase(pendingAppOpen.begin());
        if (!fill) {
            Deliver([answer] {
                // Lives only for the duration of the call, so a receiver that defers its work must
                // copy it.
                const NetworkAdError error{3, "scripted", "No fill.", "", ""};
                answer(nullptr, &error);
            });
            return nullptr;
        }
        auto ad = std::make_shared<AppOpen>();
        ad->owner = this;
        appOpenAds.push_back(ad);
        Deliver([answer, ad] { answer(ad, nullptr); });
        return ad;
    }
    NetworkAdSize AnchoredAdaptiveSize() override { return anchored; }
    float DisplayDensity() override { return density; }

    void Deliver(std::function<void()> f) {
        // Joining at once keeps the script in step: when Deliver returns, the callback has
        // finished, even on the other thread. A caller holding a lock that the callback needs
        // would therefore hang.
        if (fromOtherThread)
            std::thread(std::move(f)).join();
        else
            f();
    }
    View* LastView() const { return views.empty() ? nullptr : views.back().get(); }

    int initializations = 0;
    std::function<void()> pendingInit;
    std::vector<std::shared_ptr<View>> views;
    std::vector<std::string> appOpenRequests;
    std::vector<AppOpenAnswer> pendingAppOpen;
    std::vector<std::shared_ptr<AppOpen>> appOpenAds;
};
