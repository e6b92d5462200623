/*
 * Simulates a mediation SDK and an ad-network SDK on the desktop, and draws their ads in the
 * game's UI. Both SDKs put delayed answers in a queue that their Tick delivers once the time has
 * come. Full-screen ads go through StandInFullScreen, a slot for one ad that stops game time while
 * it is taken. StandInAdScreen::Update drives everything: it ticks the SDKs, then the slot, and
 * sets the panels from the resulting state. Its buttons close or collapse an ad, which comes back
 * to the game as an event.
 */
#include "services/StandInAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "services/SettingsFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

engine::Ref<StandInAdScreen> StandInAdScreen::instance;

namespace {

// The same text serves as the ad format in mediation events and as the kind of a full-screen ad.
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

// A bad field is reported and keeps its built-in value, so one mistake does not discard the rest
// of the file.
StandInAdSettings StandInAdSettings::Parse(std::string_view json, std::string_view source,
                                           std::vector<std::string>& errors) {
    StandInAdSettings s;
    const std::string src(source);
    const auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back(src + ": not a JSON object; the built-in stand-in settings are used.");
        return s;
    }
    // Both limits are allowed values, and a missing field is no error. When a value is refused,
    // `out` still holds the built-in one, which the message names: a fillRate of 1.5 is reported
    // and changes nothing.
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
    number("collapsibleRate", s.collapsibleRate, 0, 1);
    if (auto it = j.find("seed"); it != j.end()) {
        // This holds only for whole numbers written without a sign or fraction, so -1 and 2.0 are
        // both refused.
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

namespace {
// Kept outside the settings so that it applies to every later Load; settings already loaded do not
// change.
std::optional<double> g_fillRate;
}

void StandInAdSettings::OverrideFillRate(std::optional<double> rate) {
    g_fillRate = rate;
}

StandInAdSettings StandInAdSettings::Load() {
    StandInAdSettings s = LoadSettingsFile<StandInAdSettings>(kPath, &StandInAdSettings::Parse);
    // The override did not go through Parse's range check, so it is limited here: 1.7 becomes 1.
    if (g_fillRate) s.fillRate = std::clamp(*g_fillRate, 0.0, 1.0);
    return s;
}

// ---- The full-screen slot -------------------------------------------------------

bool StandInFullScreen::Present(Showing ad) {
    // A second ad is refused, not swapped in: replacing the first would lose its closing callback
    // and save a time scale of 0 as the one to restore.
    if (showing_) return false;
    showing_ = std::move(ad);
    // The game pauses behind the ad.
    savedTimeScale_ = engine::Time::timeScale();
    // Scaled time stands still from here on, so `start` and the `now` given to Tick must come from
    // a clock that keeps running, as unscaled time does.
    engine::Time::SetTimeScale(0);
    return true;
}

double StandInFullScreen::Remaining(double now) const {
    if (!showing_) return 0;
    // An ad of 30 s started at 100 has 18 s left at 112, and 0 from 130 on.
    return std::max(0.0, showing_->start + showing_->length - now);
}

void StandInFullScreen::Tick(double now) {
    if (showing_ && showing_->rewarded && !showing_->rewardSent && Remaining(now) <= 0) {
        // The reward is due when the countdown ends, not when the ad closes, so an ad closed early
        // earns none. Marking it first keeps a Tick reached from the callback from paying twice.
        showing_->rewardSent = true;
        if (showing_->onReward) showing_->onReward();
    }
}

void StandInFullScreen::Close() {
    if (!showing_) return;
    // The callback is moved out because the reset destroys it with the ad. It runs last, with the
    // slot empty and the time scale restored, so it can present another ad at once.
    auto closed = std::move(showing_->onClosed);
    showing_.reset();
    engine::Time::SetTimeScale(savedTimeScale_);
    if (closed) closed();
}

// ---- The mediation SDK -------------------------------------------------------------

StandInMediationSdk::StandInMediationSdk(StandInAdSettings settings,
                                         std::shared_ptr<StandInFullScreen> screen)
    : settings_(std::move(settings)), screen_(std::move(screen)), rng_(settings_.seed) {
}

void StandInMediationSdk::SetListener(Listener listener) {
    listener_ = std::move(listener);
}

// Builds an event about a shown or refused ad. The placement is the one stored by the format's
// latest Show, so Show must store it before emitting.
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
    // Banner only fills the format field here: Tick leaves the slots alone for this kind of event.
    // Even a delay of 0 waits for the next Tick.
    pending_.push_back(
        {now_ + settings_.initSeconds, {MediationFormat::Banner, MediationEventKind::Initialized, {}, {}}});
}

void StandInMediationSdk::Create(MediationFormat format, const std::string&, const MediationLayout& layout) {
    At(format).layout = layout;
}

void StandInMediationSdk::Load(MediationFormat format, const std::string& unitId) {
    Slot& s = At(format);
    // One load per format runs at a time; a repeated call adds no second answer.
    if (s.loading) return;
    s.loading = true;
    // The draw lies from 0 up to but not including 1, so a rate of 0 never fills and a rate of 1
    // always does. It is made at the request, so the results for a seed depend on the order of
    // loads, not on when answers arrive.
    const bool fills = std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.fillRate;
    MediationEvent e{format,
                     fills ? MediationEventKind::Loaded : MediationEventKind::LoadFailed,
                     fills ? "" : "NO_FILL",
                     {}};
    e.info.adUnitId = unitId;
    pending_.push_back({now_ + settings_.loadSeconds, e});
}

bool StandInMediationSdk::IsReady(MediationFormat format, const std::string&) {
    return At(format).loaded && !screen_->showing();
}

void StandInMediationSdk::Show(MediationFormat format, const std::string& unitId,
                               const std::string& placement) {
    Slot& s = At(format);
    s.placement = placement;
    if (format == MediationFormat::Banner || format == MediationFormat::Mrec) {
        // A banner may be shown before it has loaded. The wish is remembered, and BannerVisible
        // turns true once the load succeeds.
        s.visible = true;
        if (!s.loaded) Load(format, unitId);
        return;
    }
    if (!s.loaded || screen_->showing()) {
        Emit(format, MediationEventKind::DisplayFailed, "AD_NOT_READY");
        return;
    }
    // One showing uses the ad up; another Load must succeed before the next. The refusal above
    // comes earlier, so a refused Show keeps the ad.
    s.loaded = false;
    StandInFullScreen::Showing ad;
    ad.kind = FormatName(format);
    ad.rewarded = format == MediationFormat::Rewarded;
    ad.placement = placement;
    ad.start = now_;
    ad.length = format == MediationFormat::Rewarded       ? settings_.rewardedSeconds
                : format == MediationFormat::Interstitial ? settings_.interstitialSeconds
                                                          : settings_.appOpenSeconds;
    ad.onReward = [this] { Emit(MediationFormat::Rewarded, MediationEventKind::RewardReceived); };
    ad.onClosed = [this, format] { Emit(format, MediationEventKind::Closed); };
    screen_->Present(std::move(ad));
    // Sent after Present, so a listener already finds the slot taken and the game paused.
    Emit(format, MediationEventKind::Displayed);
    Emit(format, MediationEventKind::RevenuePaid);
}

void StandInMediationSdk::Hide(MediationFormat format, const std::string&) {
    // The loaded ad is kept, so the next Show brings it back without a new load.
    At(format).visible = false;
}

void StandInMediationSdk::Tick(double now) {
    now_ = now;
    // Answers due by now, in the order they were asked for.
    std::vector<Pending> due;
    // Due answers leave the queue before any is delivered, because a listener may call Load, which
    // adds to the queue and would disturb a loop over it. Such a new request waits for a later
    // Tick.
    std::erase_if(pending_, [&](const Pending& p) {
        if (p.at > now) return false;
        due.push_back(p);
        return true;
    });
    for (const Pending& p : due) {
        if (p.event.kind != MediationEventKind::Initialized) {
            Slot& s = At(p.event.format);
            // The slot is brought up to date before the listener hears of it, so the listener can
            // call Show or Load straight away.
            s.loading = false;
            s.loaded = p.event.kind == MediationEventKind::Loaded;
        }
        if (listener_) listener_(p.event);
    }
}

bool StandInMediationSdk::BannerVisible(MediationFormat f) const {
    const Slot& s = slots_[static_cast<int>(f)];
    // A full-screen ad is not considered here; StandInAdScreen::Update hides the banners behind
    // one.
    return s.visible && s.loaded;
}

const std::string& StandInMediationSdk::BannerPlacement(MediationFormat f) const {
    return slots_[static_cast<int>(f)].placement;
}

const MediationLayout& StandInMediationSdk::Layout(MediationFormat f) const {
    return slots_[static_cast<int>(f)].layout;
}

// ---- The ad-network SDK ------------------------------------------------------------

namespace {

// A stand-in app-open ad of the ad network.
class StandInNetworkAppOpenAd : public INetworkAppOpenAd,
                                public std::enable_shared_from_this<StandInNetworkAppOpenAd> {
public:
    // The weak reference means an ad the game still holds does not keep the SDK alive. Once the
    // SDK is gone, Show does nothing and sends no event.
    StandInNetworkAppOpenAd(std::weak_ptr<StandInNetworkSdk> sdk) : sdk_(std::move(sdk)) {}
    void SetListener(Listener listener) override { listener_ = std::move(listener); }
    bool CanShowAd() override {
        auto sdk = sdk_.lock();
        return sdk && !used_ && !destroyed_ && !sdk->fullScreen()->showing();
    }
    std::string ResponseInfo() override { return "StandInNetwork app-open fill"; }
    void Show() override {
        auto sdk = sdk_.lock();
        if (!sdk) return;
        if (!CanShowAd()) {
            NetworkEvent e;
            e.kind = NetworkEventKind::FailedToOpen;
            e.error = {1, "StandInNetwork", "The ad was used or another is on screen", "", ""};
            Emit(e);
            return;
        }
        used_ = true;
        StandInFullScreen::Showing ad;
        ad.kind = "APPOPEN";
        ad.placement = "AppOpen";
        ad.start = sdk->now();
        ad.length = sdk->settings().appOpenSeconds;
        // The slot must not keep the ad alive through its callback. If the owner drops the ad
        // while it is on screen, closing it still frees the slot but sends no event.
        std::weak_ptr<StandInNetworkAppOpenAd> self = weak_from_this();
        ad.onClosed = [self] {
            if (auto me = self.lock()) me->Emit({NetworkEventKind::Closed, {}, {}, 0, {}});
        };
        sdk->fullScreen()->Present(std::move(ad));
        Emit({NetworkEventKind::Opened, {}, {}, 0, {}});
        Emit({NetworkEventKind::Impression, {}, {}, 0, {}});
        // The value is in millionths of the currency unit: a revenue of 0.5 is sent as 500000.
        Emit({NetworkEventKind::Paid, {}, {}, static_cast<long long>(sdk->settings().revenue * 1e6), "USD"});
    }
    // This only blocks later showings. An ad already on screen stays there, and its Closed event
    // is still sent.
    void Destroy() override { destroyed_ = true; }

private:
    void Emit(const NetworkEvent& e) {
        if (listener_) listener_(e);
    }
    std::weak_ptr<StandInNetworkSdk> sdk_;
    Listener listener_;
    bool used_ = false, destroyed_ = false;
};

} // namespace

// The seed is shifted by one so that this SDK does not repeat the mediation SDK's random draws
// when both get the same settings.
StandInNetworkSdk::StandInNetworkSdk(StandInAdSettings settings, std::shared_ptr<StandInFullScreen> screen)
    : settings_(std::move(settings)), screen_(std::move(screen)), rng_(settings_.seed + 1) {
}

void StandInNetworkSdk::After(double seconds, std::function<void()> work) {
    // The delay counts from the latest Tick, and the work runs inside a later Tick, not inside
    // this call, even for a delay of 0.
    pending_.push_back({now_ + seconds, std::move(work)});
}

bool StandInNetworkSdk::Fills() {
    return std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.fillRate;
}

bool StandInNetworkSdk::FillsCollapsible() {
    return std::uniform_real_distribution<double>(0, 1)(rng_) < settings_.collapsibleRate;
}

void StandInNetworkSdk::Initialize(std::function<void()> onComplete) {
    After(settings_.initSeconds, std::move(onComplete));
}

std::shared_ptr<INetworkBannerView>
StandInNetworkSdk::CreateBannerView(const std::string& unitId, NetworkAdSize size, NetworkBannerPosition) {
    // The SDK must itself be held by a shared_ptr: otherwise weak_from_this gives an empty
    // reference, and the view's Load returns without an answer.
    auto view = std::make_shared<StandInNetworkBannerView>(weak_from_this(), unitId, size);
    // The list does not own the views, so entries whose owners let go are cleared out before a new
    // one is added.
    std::erase_if(views_, [](const auto& v) { return v.expired(); });
    views_.push_back(view);
    return view;
}

void StandInNetworkSdk::LoadAppOpenAd(const std::string&, AppOpenAnswer answer) {
    const bool fills = Fills();
    std::weak_ptr<StandInNetworkSdk> self = weak_from_this();
    After(settings_.loadSeconds, [self, fills, answer = std::move(answer)] {
        auto sdk = self.lock();
        if (!sdk || !answer) return;
        if (!fills) {
            // The error is a local, so the pointer is good only during the call; the receiver must
            // copy what it wants to keep. An answer carries either an ad or an error, with the
            // other null.
            const NetworkAdError error{3, "StandInNetwork", "No fill.", "", ""};
            answer(nullptr, &error);
            return;
        }
        answer(std::make_shared<StandInNetworkAppOpenAd>(sdk), nullptr);
    });
}

void StandInNetworkSdk::Tick(double now) {
    now_ = now;
    // As in the mediation SDK, the work is taken out of the queue first, since it may call After
    // again.
    std::vector<Pending> due;
    std::erase_if(pending_, [&](Pending& p) {
        if (p.at > now) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (Pending& p : due)
        if (p.work) p.work();
}

// Searches from the newest view back, so a later banner covers an earlier one. The returned
// pointer owns nothing and lasts only as long as the view's owner keeps it, so use it at once and
// do not store it.
StandInNetworkBannerView* StandInNetworkSdk::VisibleBanner() const {
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if (auto v = it->lock(); v && v->onScreen()) return v.get();
    return nullptr;
}

StandInNetworkBannerView::StandInNetworkBannerView(std::weak_ptr<StandInNetworkSdk> sdk, std::string unitId,
                                                   NetworkAdSize size)
    : sdk_(std::move(sdk)), unitId_(std::move(unitId)), size_(size) {
}

void StandInNetworkBannerView::Emit(NetworkEventKind kind, NetworkAdError error) {
    if (!listener_ || destroyed_) return;
    NetworkEvent e;
    e.kind = kind;
    e.error = std::move(error);
    if (kind == NetworkEventKind::Loaded) e.response = "StandInNetwork banner fill";
    if (kind == NetworkEventKind::Paid) {
        if (auto sdk = sdk_.lock()) e.valueMicros = static_cast<long long>(sdk->settings().revenue * 1e6);
        e.currency = "USD";
    }
    listener_(e);
}

void StandInNetworkBannerView::Load(const std::map<std::string, std::string>& extras) {
    auto sdk = sdk_.lock();
    if (!sdk || destroyed_) return;
    // Only the presence of the key counts; its value is not read.
    collapsibleRequest_ = extras.count("collapsible") > 0;
    const bool fills = sdk->Fills();
    // The second draw is made only for a collapsible request that fills. Changing the order of
    // these tests would change the random sequence that a seed gives.
    const bool collapsible = collapsibleRequest_ && fills && sdk->FillsCollapsible();
    const int load = ++loads_;
    // The view may be dropped before its answer: the answer then goes nowhere.
    std::weak_ptr<StandInNetworkBannerView> self = weak_from_this();
    sdk->After(sdk->settings().loadSeconds, [self, load, fills, collapsible] {
        auto view = self.lock();
        // Only the latest request is answered. If Load is called twice before the first answer,
        // that answer carries 1 while the counter stands at 2, and it is dropped.
        if (!view || view->loads_ != load || view->destroyed_) return;
        // The loaded mark is left as it was, so a failed refresh does not take down a banner that
        // loaded earlier.
        if (!fills) {
            view->Emit(NetworkEventKind::LoadFailed,
                       {3, "StandInNetwork", "No fill.", "StandInAdapter", "{}"});
            return;
        }
        // The state is set before the events, so a listener sees the finished banner. If it
        // destroys the view during one event, Emit drops the remaining ones.
        view->loaded_ = true;
        view->collapsible_ = collapsible;
        view->expanded_ = collapsible;
        view->Emit(NetworkEventKind::Loaded);
        view->Emit(NetworkEventKind::Impression);
        view->Emit(NetworkEventKind::Paid);
        if (collapsible) view->Emit(NetworkEventKind::Opened);
    });
}

void StandInNetworkBannerView::Collapse() {
    if (!expanded()) return;
    expanded_ = false;
    Emit(NetworkEventKind::Closed);
}

void StandInNetworkBannerView::Destroy() {
    destroyed_ = true;
    loaded_ = false;
}

// ---- The screen --------------------------------------------------------------

void StandInAdScreen::Awake() {
    instance = this;
    if (closeButton)
        closeButton->onClick.Add([this] {
            // Update disables the button under the same rule; testing it again here covers a press
            // that arrives before the button's state was refreshed. A rewarded ad may be closed
            // early, which gives up the reward.
            const auto* screen = fullScreen();
            if (!screen || !screen->showing()) return;
            // An interstitial or app-open ad can be closed once its countdown ran out.
            if (screen->showing()->rewarded || watchedToEnd()) fullScreen()->Close();
        });
    if (collapseButton)
        collapseButton->onClick.Add([this] {
            if (!network) return;
            if (StandInNetworkBannerView* v = network->VisibleBanner()) v->Collapse();
        });
    // Everything starts hidden; Update switches on what the SDKs report.
    if (card) card->SetActive(false);
    if (banner) banner->SetActive(false);
    if (mrec) mrec->SetActive(false);
    if (collapsible) collapsible->SetActive(false);
}

void StandInAdScreen::OnDestroy() {
    // Another screen may have taken over `instance` since, and its reference must stay.
    if (instance == this) instance.Reset();
}

// When both SDKs are set, only the mediation SDK's slot is returned, and that is the one Update
// ticks and draws. Both must therefore be built with the same StandInFullScreen, or an ad of the
// network SDK would pause the game with no card to close it.
StandInFullScreen* StandInAdScreen::fullScreen() const {
    if (sdk) return sdk->fullScreen().get();
    if (network) return network->fullScreen().get();
    return nullptr;
}

bool StandInAdScreen::showing() const {
    const StandInFullScreen* s = fullScreen();
    return s && s->showing().has_value();
}

bool StandInAdScreen::watchedToEnd() const {
    // This must be the clock that Update passes to the SDKs, because the ad's start time was taken
    // from it.
    return showing() && fullScreen()->Remaining(engine::Time::unscaledTime()) <= 0;
}

bool StandInAdScreen::collapsibleOpen() const {
    StandInNetworkBannerView* v = network ? network->VisibleBanner() : nullptr;
    return v && v->expanded();
}

namespace {

// The stand-in's own words in the game's language (a real SDK speaks the device's).
std::string Say(std::string_view term) {
    return engine::LocalizationManager::GetTranslation(term);
}

} // namespace

void StandInAdScreen::Update() {
    const double now = engine::Time::unscaledTime();
    // The SDKs go first, so an ad or banner that becomes due in this frame is also drawn in it.
    if (sdk) sdk->Tick(now);
    if (network) network->Tick(now);
    StandInFullScreen* screen = fullScreen();
    if (!screen) return;
    screen->Tick(now);
    const auto& s = screen->showing();
    if (card && card->activeSelf() != s.has_value()) card->SetActive(s.has_value());
    if (s) {
        // Rounding up shows 5 for 4.2 s left and reaches 0 only when the countdown has really
        // ended, so the text, the button and watchedToEnd agree.
        const int left = static_cast<int>(std::ceil(screen->Remaining(now)));
        if (kindText) kindText->SetText(Say(s->rewarded ? "Ad_WatchToEnd" : "Ad_GoesOn"));
        if (countdownText)
            countdownText->SetText(left > 0 ? std::to_string(left)
                                            : (s->rewarded ? Say("Ad_RewardEarned") : ""));
        if (closeButton) closeButton->SetInteractable(s->rewarded || left <= 0);
        if (closeLabel) closeLabel->SetText(Say(s->rewarded && left > 0 ? "Ad_Skip" : "Ad_Close"));
    }
    // The bottom of the screen: a network banner when one is up, else the mediation banner.
    StandInNetworkBannerView* net = network ? network->VisibleBanner() : nullptr;
    // A full-screen ad hides all banners. Without one, an expanded network banner takes the place
    // of the bottom banner, even if a mediation banner is up.
    const bool open = net && net->expanded() && !s;
    if (collapsible && collapsible->activeSelf() != open) collapsible->SetActive(open);
    const bool netUp = net && !net->expanded() && !s;
    const bool mediationUp = sdk && sdk->BannerVisible(MediationFormat::Banner) && !s;
    const bool bannerUp = (netUp || mediationUp) && !open;
    if (banner && banner->activeSelf() != bannerUp) banner->SetActive(bannerUp);
    // When netUp is false here, mediationUp must be true, so `sdk` is set wherever the label reads
    // it.
    if (bannerUp && bannerLabel)
        bannerLabel->SetText(netUp ? Say("Ad_NetworkBanner")
                                   : Say("Ad_Banner") + "  |  " +
                                         sdk->BannerPlacement(MediationFormat::Banner));
    const bool mrecUp = sdk && sdk->BannerVisible(MediationFormat::Mrec) && !s;
    // The panel is placed just before it appears, so it is not seen at its old spot. A layout
    // changed while it is visible takes effect at its next showing.
    if (mrec && mrecUp && !mrec->activeSelf()) PlaceMrec();
    if (mrec && mrec->activeSelf() != mrecUp) mrec->SetActive(mrecUp);
    if (mrecUp && mrecLabel)
        mrecLabel->SetText(Say("Ad_Mrec") + "\n" + sdk->BannerPlacement(MediationFormat::Mrec));
}

// Needs both `mrec` and `sdk`, which Update has tested before the call.
void StandInAdScreen::PlaceMrec() {
    auto* r = mrec->GetComponent<engine::RectTransform>();
    if (!r) return;
    const MediationLayout& layout = sdk->Layout(MediationFormat::Mrec);
    const float d = StandInMediationSdk::kDensity;
    r->SetSizeDelta({300 * d, 250 * d});
    if (layout.anchor.empty()) {
        // Computed coordinates: the top-left corner, in density-independent pixels from the top-left.
        r->SetAnchors({0, 1}, {0, 1});
        r->SetPivot({0, 1});
        // The layout counts y downward and the UI counts it upward, hence the minus: a y of 100
        // lies 100 * d below the top edge.
        r->SetAnchoredPosition({layout.x * d, -layout.y * d});
        return;
    }
    // An SDK anchor such as "TopCenter" or "BottomLeft": flush with that edge.
    const std::string& a = layout.anchor;
    // A match at position 0 means the name starts with that word. "TopCenter" gives v = 1 and u =
    // 0.5, "BottomLeft" gives 0 and 0, and a name with none of these words lands in the middle.
    const float v = a.rfind("Top", 0) == 0 ? 1.0f : a.rfind("Bottom", 0) == 0 ? 0.0f : 0.5f;
    const auto endsWith = [&a](std::string_view tail) {
        return a.size() >= tail.size() && a.compare(a.size() - tail.size(), tail.size(), tail) == 0;
    };
    const float u = endsWith("Left") ? 0.0f : endsWith("Right") ? 1.0f : 0.5f;
    r->SetAnchors({u, v}, {u, v});
    // With the pivot at the same point as the anchor, an offset of zero keeps the panel inside the
    // edge; a centred pivot would push half of it out.
    r->SetPivot({u, v});
    r->SetAnchoredPosition({0, 0});
}
