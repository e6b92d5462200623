#pragma once

#include "services/AdNetworkSdk.h"
#include "services/MediationSdk.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

// How the desktop's stand-in ads behave, from assets/services/stand_in_ads.json.
struct StandInAdSettings {
    double fillRate = 0.9;    // chance that a load fills
    double loadSeconds = 1.5; // real time from a load request to its answer
    double initSeconds = 0.2;
    std::uint64_t seed = 1;
    double interstitialSeconds = 4; // countdown before the close button
    double rewardedSeconds = 6;     // watching time that earns the reward
    double appOpenSeconds = 3;
    double revenue = 0.002; // per impression, USD
    std::string network = "StandInNetwork";
    double collapsibleRate = 0.75; // chance that a collapsible request gets a collapsible fill

    static constexpr const char* kPath = "services/stand_in_ads.json";
    // Reads the file; a bad value is reported by file and field and keeps its default.
    // A run's own fill rate (--ad-fill), when set, replaces the file's.
    static StandInAdSettings Load();
    static void OverrideFillRate(std::optional<double> rate);
    static StandInAdSettings Parse(std::string_view json, std::string_view source,
                                   std::vector<std::string>& errors);
};

// The desktop's one full-screen ad slot, shared by both stand-in SDKs: an ad
// shown there is the "Advertisement" card with a countdown, and the game is
// paused behind it until it closes.
class StandInFullScreen {
public:
    struct Showing {
        std::string kind; // "INTER", "REWARDED", "APPOPEN"
        bool rewarded = false;
        std::string placement;
        double start = 0;
        double length = 0;
        bool rewardSent = false;
        std::function<void()> onReward; // a rewarded one watched to the end
        std::function<void()> onClosed;
    };
    // False when another ad is on screen.
    bool Present(Showing ad);
    // At real time `now`: a rewarded ad that has run its length earns its reward.
    void Tick(double now);
    // The close button was pressed.
    void Close();
    const std::optional<Showing>& showing() const { return showing_; }
    double Remaining(double now) const;

private:
    std::optional<Showing> showing_;
    float savedTimeScale_ = 1;
};

// The desktop's mediation SDK: loads fill (or not) after a short real-time
// wait, full-screen ads go to the shared full-screen slot, banners and MRECs
// are labelled placeholders. It runs on the main thread, driven by
// StandInAdScreen, which also draws it.
class StandInMediationSdk : public IMediationSdk {
public:
    explicit StandInMediationSdk(StandInAdSettings settings, std::shared_ptr<StandInFullScreen> screen =
                                                                 std::make_shared<StandInFullScreen>());

    void SetListener(Listener listener) override;
    void SetExtraParameter(const std::string&, const std::string&) override {}
    void SetConsent(bool, bool) override {}
    void Initialize() override;
    void Create(MediationFormat format, const std::string& unitId, const MediationLayout& layout) override;
    void Load(MediationFormat format, const std::string& unitId) override;
    bool IsReady(MediationFormat format, const std::string& unitId) override;
    void Show(MediationFormat format, const std::string& unitId, const std::string& placement) override;
    void Hide(MediationFormat format, const std::string& unitId) override;
    void SetPlacement(MediationFormat, const std::string&, const std::string&) override {}
    // The stand-in's screen is the game's canvas: 540 x 960 units, 1.1 units a
    // density-independent pixel (so the 300 x 250 MREC is the 330 x 275
    // placeholder), the 60-unit banner placeholder.
    static constexpr float kScreenWidth = 540, kScreenHeight = 960, kDensity = 1.1f, kBannerHeight = 60;
    float ScreenDensity() override { return kDensity; }
    float BannerHeightDp() override { return kBannerHeight / kDensity; }
    void SafeArea(float& widthPx, float& heightPx) override {
        widthPx = kScreenWidth;
        heightPx = kScreenHeight;
    }

    // Advances the stand-in to real time `now` (seconds).
    void Tick(double now);
    bool BannerVisible(MediationFormat f) const;
    const std::string& BannerPlacement(MediationFormat f) const;
    const MediationLayout& Layout(MediationFormat f) const;
    const StandInAdSettings& settings() const { return settings_; }
    const std::shared_ptr<StandInFullScreen>& fullScreen() const { return screen_; }

private:
    struct Pending {
        double at;
        MediationEvent event;
    };
    struct Slot {
        bool loaded = false, loading = false, visible = false;
        std::string placement;
        MediationLayout layout;
    };
    void Emit(MediationFormat f, MediationEventKind k, std::string error = {});
    Slot& At(MediationFormat f) { return slots_[static_cast<int>(f)]; }
    StandInAdSettings settings_;
    std::shared_ptr<StandInFullScreen> screen_;
    std::mt19937_64 rng_;
    Listener listener_;
    std::vector<Pending> pending_;
    std::array<Slot, 5> slots_;
    double now_ = 0;
};

class StandInNetworkBannerView;

// The desktop's ad-network SDK: banner views and app-open ads that fill (or
// not) after the same real-time wait, the app-open ad on the shared
// full-screen slot, a collapsible fill opened large at the bottom until the
// player collapses it. Main thread, driven by StandInAdScreen.
class StandInNetworkSdk : public IAdNetworkSdk, public std::enable_shared_from_this<StandInNetworkSdk> {
public:
    StandInNetworkSdk(StandInAdSettings settings, std::shared_ptr<StandInFullScreen> screen);

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<INetworkBannerView> CreateBannerView(const std::string& unitId, NetworkAdSize size,
                                                         NetworkBannerPosition position) override;
    void LoadAppOpenAd(const std::string& unitId, AppOpenAnswer answer) override;
    NetworkAdSize AnchoredAdaptiveSize() override { return {360, 56}; }
    float DisplayDensity() override { return 2; }

    void Tick(double now);
    // The banner view on screen, if any (the newest shown one).
    StandInNetworkBannerView* VisibleBanner() const;
    const std::shared_ptr<StandInFullScreen>& fullScreen() const { return screen_; }

    // Internal to the stand-in's views and ads.
    void After(double seconds, std::function<void()> work);
    bool Fills();
    bool FillsCollapsible();
    const StandInAdSettings& settings() const { return settings_; }
    double now() const { return now_; }

private:
    struct Pending {
        double at;
        std::function<void()> work;
    };
    StandInAdSettings settings_;
    std::shared_ptr<StandInFullScreen> screen_;
    std::mt19937_64 rng_;
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<StandInNetworkBannerView>> views_;
    double now_ = 0;
};

// One stand-in banner view of the ad network.
class StandInNetworkBannerView : public INetworkBannerView,
                                 public std::enable_shared_from_this<StandInNetworkBannerView> {
public:
    StandInNetworkBannerView(std::weak_ptr<StandInNetworkSdk> sdk, std::string unitId, NetworkAdSize size);
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    void Load(const std::map<std::string, std::string>& extras) override;
    void Show() override { visible_ = true; }
    void Hide() override { visible_ = false; }
    void Destroy() override;
    float HeightInPixels() override { return static_cast<float>(size_.height) * 2; }
    bool IsCollapsible() override { return collapsible_; }

    bool onScreen() const { return loaded_ && visible_ && !destroyed_; }
    bool expanded() const { return expanded_ && onScreen(); }
    bool collapsibleRequest() const { return collapsibleRequest_; }
    const std::string& unitId() const { return unitId_; }
    // The player collapses the opened collapsible banner.
    void Collapse();

private:
    void Emit(NetworkEventKind kind, NetworkAdError error = {});
    std::weak_ptr<StandInNetworkSdk> sdk_;
    std::string unitId_;
    NetworkAdSize size_;
    Listener listener_;
    bool loaded_ = false, visible_ = true, destroyed_ = false;
    bool collapsible_ = false, collapsibleRequest_ = false, expanded_ = false;
    int loads_ = 0; // answers of earlier loads are stale
};

// Draws the stand-in SDKs and drives their clocks: the card, its countdown
// and close button, the banner and MREC placeholders, the opened
// collapsible banner and its collapse button.
class StandInAdScreen : public engine::Component {
public:
    static engine::Ref<StandInAdScreen> instance;
    std::shared_ptr<StandInMediationSdk> sdk;
    std::shared_ptr<StandInNetworkSdk> network;

    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Text> kindText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeLabel;
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> bannerLabel;
    engine::Ref<engine::GameObject> mrec;
    engine::Ref<engine::Text> mrecLabel;
    engine::Ref<engine::GameObject> collapsible;
    engine::Ref<engine::Button> collapseButton;

    // A full-screen ad is on screen.
    bool showing() const;
    // It has run its countdown: a player may close it and keep what it gives.
    bool watchedToEnd() const;
    // A collapsible network banner is open large at the bottom.
    bool collapsibleOpen() const;
    StandInFullScreen* fullScreen() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // Puts the MREC placeholder where the controller laid the MREC out.
    void PlaceMrec();
};
