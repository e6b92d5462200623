#pragma once

#include "services/MediationSdk.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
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

    static constexpr const char* kPath = "services/stand_in_ads.json";
    // Reads the file; a bad value is reported by file and field and keeps its default.
    static StandInAdSettings Load();
    static StandInAdSettings Parse(std::string_view json, std::string_view source,
                                   std::vector<std::string>& errors);
};

// The desktop's mediation SDK: loads fill (or not) after a short real-time
// wait, full-screen ads become the "Advertisement" card with a countdown and
// a close button while the game is paused behind it, banners and MRECs are
// labelled placeholders. It runs on the main thread, driven by
// StandInAdScreen, which also draws it.
class StandInMediationSdk : public IMediationSdk {
public:
    explicit StandInMediationSdk(StandInAdSettings settings);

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

    // Advances the stand-in to real time `now` (seconds).
    void Tick(double now);
    // The full-screen ad on screen.
    struct Showing {
        MediationFormat format;
        std::string placement;
        double start = 0;
        double length = 0;
        bool rewardSent = false;
    };
    const std::optional<Showing>& showing() const { return showing_; }
    double Remaining(double now) const;
    // The close button was pressed.
    void Close();
    bool BannerVisible(MediationFormat f) const;
    const std::string& BannerPlacement(MediationFormat f) const;
    const MediationLayout& Layout(MediationFormat f) const;
    const StandInAdSettings& settings() const { return settings_; }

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
    std::mt19937_64 rng_;
    Listener listener_;
    std::vector<Pending> pending_;
    std::array<Slot, 5> slots_;
    std::optional<Showing> showing_;
    float savedTimeScale_ = 1;
    double now_ = 0;
};

// Draws the stand-in SDK and drives its clock: the card, its countdown and
// close button, the banner and MREC placeholders.
class StandInAdScreen : public engine::Component {
public:
    static engine::Ref<StandInAdScreen> instance;
    std::shared_ptr<StandInMediationSdk> sdk;

    engine::Ref<engine::GameObject> card;
    engine::Ref<engine::Text> kindText;
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeLabel;
    engine::Ref<engine::GameObject> banner;
    engine::Ref<engine::Text> bannerLabel;
    engine::Ref<engine::GameObject> mrec;
    engine::Ref<engine::Text> mrecLabel;

    // A full-screen ad is on screen.
    bool showing() const;
    // It has run its countdown: a player may close it and keep what it gives.
    bool watchedToEnd() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
};
