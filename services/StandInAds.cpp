#include "services/StandInAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "services/SettingsFile.h"

#include <nlohmann/json.hpp>

#include <cmath>

engine::Ref<StandInAdScreen> StandInAdScreen::instance;

namespace {

const char* FormatName(MediationFormat f) {
    switch (f) {
    case MediationFormat::Banner:
        return "BANNER";
    case MediationFormat::Mrec:
        return "MREC";
    case MediationFormat::Interstitial:
        return "INTER";
    case MediationFormat::Rewarded:
        return "REWARDED";
    case MediationFormat::AppOpen:
        return "APPOPEN";
    }
    return "";
}

} // namespace

StandInAdSettings StandInAdSettings::Parse(std::string_view json, std::string_view source,
                                           std::vector<std::string>& errors) {
    StandInAdSettings s;
    const std::string src(source);
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(src + ": not a JSON object; the built-in stand-in settings are used.");
        return s;
    }
    auto number = [&](const char* field, double& out, double lo, double hi) {
        auto it = j.find(field);
        if (it == j.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo ||
            it->get<double>() > hi) {
            errors.push_back(src + ": " + field + ": must be a number from " + std::to_string(lo) + " to " +
                             std::to_string(hi) + "; kept " + std::to_string(out) + ".");
            return;
        }
        out = it->get<double>();
    };
    number("fillRate", s.fillRate, 0, 1);
    number("loadSeconds", s.loadSeconds, 0, 60);
    number("initSeconds", s.initSeconds, 0, 60);
    number("interstitialSeconds", s.interstitialSeconds, 0, 120);
    number("rewardedSeconds", s.rewardedSeconds, 0, 120);
    number("appOpenSeconds", s.appOpenSeconds, 0, 120);
    number("revenue", s.revenue, 0, 1000);
    if (auto it = j.find("seed"); it != j.end()) {
        if (it->is_number_unsigned())
            s.seed = it->get<std::uint64_t>();
        else
            errors.push_back(src + ": seed: must be a whole number of at least 0; kept 1.");
    }
    if (auto it = j.find("network"); it != j.end()) {
        if (it->is_string())
            s.network = it->get<std::string>();
        else
            errors.push_back(src + ": network: must be a text.");
    }
    return s;
}

StandInAdSettings StandInAdSettings::Load() {
    return LoadSettingsFile<StandInAdSettings>(kPath, &StandInAdSettings::Parse);
}

StandInMediationSdk::StandInMediationSdk(StandInAdSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {
}

void StandInMediationSdk::SetListener(Listener listener) {
    listener_ = std::move(listener);
}

void StandInMediationSdk::Emit(MediationFormat f, MediationEventKind k, std::string error) {
    if (!listener_) return;
    MediationEvent e;
    e.format = f;
    e.kind = k;
    e.errorCode = std::move(error);
    e.info.networkName = settings_.network;
    e.info.adFormat = FormatName(f);
    e.info.revenue = settings_.revenue;
    e.info.placement = At(f).placement;
    listener_(e);
}

void StandInMediationSdk::Initialize() {
    pending_.push_back(
        {now_ + settings_.initSeconds, {MediationFormat::Banner, MediationEventKind::Initialized, {}, {}}});
}

void StandInMediationSdk::Create(MediationFormat format, const std::string&, const MediationLayout& layout) {
    At(format).layout = layout;
}

void StandInMediationSdk::Load(MediationFormat format, const std::string& unitId) {
    Slot& s = At(format);
    if (s.loading) return;
    s.loading = true;
    const bool fills = std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.fillRate;
    MediationEvent e{format,
                     fills ? MediationEventKind::Loaded : MediationEventKind::LoadFailed,
                     fills ? "" : "NO_FILL",
                     {}};
    e.info.adUnitId = unitId;
    pending_.push_back({now_ + settings_.loadSeconds, e});
}

bool StandInMediationSdk::IsReady(MediationFormat format, const std::string&) {
    return At(format).loaded && !showing_;
}

void StandInMediationSdk::Show(MediationFormat format, const std::string& unitId,
                               const std::string& placement) {
    Slot& s = At(format);
    s.placement = placement;
    if (format == MediationFormat::Banner || format == MediationFormat::Mrec) {
        s.visible = true;
        if (!s.loaded) Load(format, unitId);
        return;
    }
    if (!s.loaded || showing_) {
        Emit(format, MediationEventKind::DisplayFailed, "AD_NOT_READY");
        return;
    }
    s.loaded = false;
    const double length = format == MediationFormat::Rewarded       ? settings_.rewardedSeconds
                          : format == MediationFormat::Interstitial ? settings_.interstitialSeconds
                                                                    : settings_.appOpenSeconds;
    showing_ = Showing{format, placement, now_, length, false};
    // The game pauses behind the ad.
    savedTimeScale_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    Emit(format, MediationEventKind::Displayed);
    Emit(format, MediationEventKind::RevenuePaid);
}

void StandInMediationSdk::Hide(MediationFormat format, const std::string&) {
    At(format).visible = false;
}

double StandInMediationSdk::Remaining(double now) const {
    if (!showing_) return 0;
    return std::max(0.0, showing_->start + showing_->length - now);
}

void StandInMediationSdk::Tick(double now) {
    now_ = now;
    // Answers due by now, in the order they were asked for.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](const Pending& p) {
        if (p.at > now) return false;
        due.push_back(p);
        return true;
    });
    for (const Pending& p : due) {
        if (p.event.kind != MediationEventKind::Initialized) {
            Slot& s = At(p.event.format);
            s.loading = false;
            s.loaded = p.event.kind == MediationEventKind::Loaded;
        }
        if (listener_) listener_(p.event);
    }
    if (showing_ && showing_->format == MediationFormat::Rewarded && !showing_->rewardSent &&
        Remaining(now) <= 0) {
        showing_->rewardSent = true;
        Emit(MediationFormat::Rewarded, MediationEventKind::RewardReceived);
    }
}

void StandInMediationSdk::Close() {
    if (!showing_) return;
    const MediationFormat f = showing_->format;
    showing_.reset();
    engine::Time::SetTimeScale(savedTimeScale_);
    Emit(f, MediationEventKind::Closed);
}

bool StandInMediationSdk::BannerVisible(MediationFormat f) const {
    const Slot& s = slots_[static_cast<int>(f)];
    return s.visible && s.loaded;
}

const std::string& StandInMediationSdk::BannerPlacement(MediationFormat f) const {
    return slots_[static_cast<int>(f)].placement;
}

const MediationLayout& StandInMediationSdk::Layout(MediationFormat f) const {
    return slots_[static_cast<int>(f)].layout;
}

// ---- The screen --------------------------------------------------------------

void StandInAdScreen::Awake() {
    instance = this;
    if (closeButton)
        closeButton->onClick.Add([this] {
            if (sdk && sdk->showing()) {
                // An interstitial or app-open ad can be closed once its countdown ran out.
                const bool rewarded = sdk->showing()->format == MediationFormat::Rewarded;
                if (rewarded || watchedToEnd()) sdk->Close();
            }
        });
    if (card) card->SetActive(false);
    if (banner) banner->SetActive(false);
    if (mrec) mrec->SetActive(false);
}

void StandInAdScreen::OnDestroy() {
    if (instance == this) instance.Reset();
}

bool StandInAdScreen::showing() const {
    return sdk && sdk->showing().has_value();
}

bool StandInAdScreen::watchedToEnd() const {
    return showing() && sdk->Remaining(engine::Time::unscaledTime()) <= 0;
}

void StandInAdScreen::Update() {
    if (!sdk) return;
    const double now = engine::Time::unscaledTime();
    sdk->Tick(now);
    const auto& s = sdk->showing();
    if (card && card->activeSelf() != s.has_value()) card->SetActive(s.has_value());
    if (s) {
        const bool rewarded = s->format == MediationFormat::Rewarded;
        const int left = static_cast<int>(std::ceil(sdk->Remaining(now)));
        if (kindText)
            kindText->SetText(rewarded ? "Watch to the end for your reward"
                                       : "Your game goes on in a moment");
        if (countdownText)
            countdownText->SetText(left > 0 ? std::to_string(left) : (rewarded ? "Reward earned!" : ""));
        if (closeButton) closeButton->SetInteractable(rewarded || left <= 0);
        if (closeLabel) closeLabel->SetText(rewarded && left > 0 ? "Skip" : "Close");
    }
    const bool bannerUp = sdk->BannerVisible(MediationFormat::Banner) && !s;
    if (banner && banner->activeSelf() != bannerUp) banner->SetActive(bannerUp);
    if (bannerUp && bannerLabel)
        bannerLabel->SetText("Banner ad  |  " + sdk->BannerPlacement(MediationFormat::Banner));
    const bool mrecUp = sdk->BannerVisible(MediationFormat::Mrec) && !s;
    if (mrec && mrec->activeSelf() != mrecUp) mrec->SetActive(mrecUp);
    if (mrecUp && mrecLabel) mrecLabel->SetText("MREC ad\n" + sdk->BannerPlacement(MediationFormat::Mrec));
}
