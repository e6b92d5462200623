#pragma once

#include "services/MediationSdk.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A mediation SDK a test scripts: loads fail a given number of times before
// they fill (answered when the test says, or at once), shows can fail to
// display, a rewarded ad reports its reward before the close, after it or
// never, and every notification can come from a thread of its own.
class ScriptedMediationSdk : public IMediationSdk {
public:
    enum class Reward { BeforeClose, AfterClose, Never };

    struct Call {
        std::string what; // "Initialize", "Create", "Load", "Show", "Hide"
        MediationFormat format = MediationFormat::Banner;
        std::string placement;
    };

    // Per format: loads that fail before one fills.
    std::map<MediationFormat, int> failuresBeforeFill;
    bool answerLoadsAtOnce = true;
    bool failDisplay = false;
    Reward reward = Reward::BeforeClose;
    bool fromOtherThread = false;
    bool closeAtOnce = false; // a shown full-screen ad closes straight away
    std::map<MediationFormat, bool> ready;

    void SetListener(Listener l) override {
        std::lock_guard lock(mutex_);
        listener_ = std::move(l);
    }
    void SetExtraParameter(const std::string& k, const std::string& v) override { extras[k] = v; }
    void SetConsent(bool c, bool) override { consentDeclared = c; }
    void Initialize() override {
        calls.push_back({"Initialize", MediationFormat::Banner, {}});
        Emit({MediationFormat::Banner, MediationEventKind::Initialized, {}, {}});
    }
    void Create(MediationFormat f, const std::string&, const MediationLayout& layout) override {
        calls.push_back({"Create", f, {}});
        layouts[f] = layout;
    }
    void Load(MediationFormat f, const std::string&) override {
        calls.push_back({"Load", f, {}});
        if (answerLoadsAtOnce) AnswerLoad(f);
    }
    // Answers the oldest load of that format.
    void AnswerLoad(MediationFormat f) {
        int& left = failuresBeforeFill[f];
        if (left > 0) {
            --left;
            Emit({f, MediationEventKind::LoadFailed, "NO_FILL", {}});
            return;
        }
        ready[f] = true;
        Emit({f, MediationEventKind::Loaded, {}, {}});
    }
    bool IsReady(MediationFormat f, const std::string&) override { return ready[f]; }
    void Show(MediationFormat f, const std::string&, const std::string& placement) override {
        calls.push_back({"Show", f, placement});
        if (f == MediationFormat::Banner || f == MediationFormat::Mrec) return;
        if (failDisplay) {
            Emit({f, MediationEventKind::DisplayFailed, "DISPLAY_FAILED", {}});
            return;
        }
        ready[f] = false;
        showing_ = f;
        Emit({f, MediationEventKind::Displayed, {}, {}});
        if (closeAtOnce) Close();
    }
    void Hide(MediationFormat f, const std::string&) override { calls.push_back({"Hide", f, {}}); }
    void SetPlacement(MediationFormat f, const std::string&, const std::string& p) override {
        placements[f] = p;
    }
    float BannerHeightDp() override { return bannerHeight; }
    float ScreenDensity() override { return density; }
    void SafeArea(float& w, float& h) override {
        w = safeWidth;
        h = safeHeight;
    }

    // The player closes the full-screen ad on screen.
    void Close() {
        const MediationFormat f = showing_;
        if (f == MediationFormat::Rewarded && reward == Reward::BeforeClose)
            Emit({f, MediationEventKind::RewardReceived, {}, {}});
        Emit({f, MediationEventKind::Closed, {}, {}});
        if (f == MediationFormat::Rewarded && reward == Reward::AfterClose)
            Emit({f, MediationEventKind::RewardReceived, {}, {}});
    }
    void Emit(const MediationEvent& e) {
        Listener l;
        {
            std::lock_guard lock(mutex_);
            l = listener_;
        }
        if (!l) return;
        if (fromOtherThread)
            std::thread([l, e] { l(e); }).join();
        else
            l(e);
    }
    int Count(const std::string& what, MediationFormat f) const {
        int n = 0;
        for (const Call& c : calls)
            n += c.what == what && c.format == f;
        return n;
    }

    std::vector<Call> calls;
    std::map<std::string, std::string> extras;
    std::map<MediationFormat, MediationLayout> layouts;
    std::map<MediationFormat, std::string> placements;
    bool consentDeclared = false;
    float bannerHeight = 50, density = 2, safeWidth = 1080, safeHeight = 1920;

private:
    std::mutex mutex_;
    Listener listener_;
    MediationFormat showing_ = MediationFormat::Interstitial;
};
