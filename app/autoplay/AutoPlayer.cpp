#include "app/autoplay/AutoPlayer.h"

#include "content/classroom/ClassroomScene.h"
#include "content/selection/SelectionAutoplay.h"

#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/level/LevelCompletePanel.h"
#include "game/level/StandInLevel.h"
#include "game/medals/LeaderboardManager.h"
#include "game/progress/GameData.h"
#include "game/selection/NewGamePanel.h"
#include "game/settings/Settings.h"
#include "platform/headless/HeadlessRunner.h"
#include "services/AdController.h"
#include "services/DeviceSettingsManager.h"
#include "services/GameDialogs.h"
#include "services/NativePopups.h"
#include "services/RateUs.h"
#include "services/ServiceBackends.h"
#include "services/StandInAds.h"
#include "services/ZPAnalysisManager.h"
#include "services/doubles/ScriptedServices.h"

#include <array>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>

namespace autoplay {
namespace {

std::array<std::optional<LevelPolicy>, kLevelTypeCount>& policyTable() {
    static std::array<std::optional<LevelPolicy>, kLevelTypeCount> table;
    return table;
}

// Counts warnings (and errors) written while the player runs.
class WarningCounter : public engine::LogSink {
public:
    int count = 0;
    void Write(const engine::LogRecord& r) override { count += r.level >= engine::LogLevel::Warning; }
};

// Counts the events the game sends, in place of the analysis manager.
class CountingAnalytics : public IAnalyticsSink {
public:
    int count = 0;
    void CustomEvent(const std::string&) override { ++count; }
};

std::map<std::string, ScenePolicy>& scenePolicies() {
    static std::map<std::string, ScenePolicy> table;
    return table;
}

std::map<std::string, SceneWatch>& sceneWatches() {
    static std::map<std::string, SceneWatch> table;
    return table;
}

bool StandInPolicy(Level& level, AutoPlayer& player) {
    auto* standIn = dynamic_cast<StandInLevel*>(&level);
    if (!standIn || standIn->answered() >= standIn->tasks) return false;
    const bool markRight = (player.Chance() < player.accuracy) == standIn->statementTrue();
    return player.TapNamed(markRight ? "RightButton" : "WrongButton");
}

} // namespace

void Policies::Register(LevelType type, LevelPolicy policy) {
    const int i = static_cast<int>(type);
    if (i >= 0 && i < kLevelTypeCount) policyTable()[i] = std::move(policy);
}

const LevelPolicy* Policies::Find(LevelType type) {
    const int i = static_cast<int>(type);
    if (i < 0 || i >= kLevelTypeCount || !policyTable()[i]) return nullptr;
    return &*policyTable()[i];
}

void Policies::RegisterScene(const std::string& name, ScenePolicy policy) {
    scenePolicies()[name] = std::move(policy);
}

void Policies::RegisterWatch(const std::string& name, SceneWatch watch) {
    sceneWatches()[name] = std::move(watch);
}

void Policies::Clear() {
    policyTable() = {};
}

struct AutoPlayer::Impl {
    std::mt19937_64 rng{1};
    int daysToPlay = 1;
    int startPreview = 0;
    bool configured = false;
    double nextThink = 0;
    std::optional<engine::Vector2> pressed; // a press waiting for its release
    std::optional<engine::Vector2> held;    // a drag held down by a scene policy
    std::uint64_t run = 0;
    bool awaitingReaction = false;         // released; the click lands next frame
    bool clicked = false;                  // the tapped button's onClick fired
    engine::Ref<engine::Button> tapped;    // the button pressed last
    engine::Event<>::Token clickWatch = 0; // its onClick listener while the tap lands
    void StopWatching() {
        // The button may be gone by now: only a live one still holds the listener.
        if (tapped && clickWatch) tapped->onClick.Remove(clickWatch);
        tapped.Reset();
        clickWatch = 0;
    }
    int missedTaps = 0;
    double leaderboardSeen = -1; // when the open leaderboard was first seen
    // The end-of-day menu's side screens, looked at now and then: the day each was last opened.
    int medalsDay = -1, leaderboardDay = -1, settingsDay = -1;
    bool languageLooked = false; // on this settings visit
    engine::Ref<Level> lastLevel;
    // The last sign of progress and when it was seen (game time).
    // What counts as progress: compared every frame, so kept as plain values.
    struct ProgressMark {
        int day = 0, levelNum = 0;
        const void* level = nullptr;
        bool claimed = false;
        int cash = 0, stars = 0;
        std::uint64_t tallied = 0; // what scene policies counted, changed
        bool operator==(const ProgressMark&) const = default;
    };
    std::optional<ProgressMark> progressMark;
    double progressAt = 0;
    std::string stall;
    Summary counts;
    std::uint64_t tallied = 0; // bumped whenever a policy's count changes
    std::shared_ptr<WarningCounter> warnings = std::make_shared<WarningCounter>();
    CountingAnalytics analytics;
    ScriptedMediationAds ads;
    engine::Clock::TimePoint clockStart{};
    bool countsEvents = false;
    double dialogSeen = -1; // when the dialog on screen was first seen
};

AutoPlayer::AutoPlayer() : impl_(std::make_unique<Impl>()) {
    engine::Log::AddSink(impl_->warnings);
    impl_->countsEvents = !ServiceBackends::Analytics();
    if (impl_->countsEvents) ServiceBackends::Analytics().Register(&impl_->analytics);
}

AutoPlayer::~AutoPlayer() {
    impl_->StopWatching();
    engine::Log::RemoveSink(impl_->warnings);
    ServiceBackends::Mediation().Unregister(&impl_->ads);
    ServiceBackends::Analytics().Unregister(&impl_->analytics);
}

void AutoPlayer::UseInstantAds() {
    if (!ServiceBackends::Mediation()) ServiceBackends::Mediation().Register(&impl_->ads);
}

void AutoPlayer::Configure(std::uint64_t seed, int daysToPlay) {
    static std::uint64_t runs = 0; // across players: each runtime has its own
    impl_->run = ++runs;
    impl_->rng.seed(seed);
    impl_->daysToPlay = daysToPlay;
    impl_->startPreview = GameManager::PreviewDayNum();
    impl_->configured = true;
    // The player runs on the runtime's clock; ad capping reads the wall
    // clock, which follows it, so a seed repeats a run on any machine.
    impl_->clockStart = engine::Clock::Now();
    engine::Clock::Set(impl_->clockStart);
    AdStats::Reset();
    ZPAnalysisManager::eventsSent = 0;
    ZPAnalysisManager::gameEventsHeard = 0;
    rating::promptsShown = 0;
    impl_->progressMark.reset();
    impl_->progressAt = engine::Time::time();
    impl_->stall.clear();
    content::selection::autoplay::Reset(); // a new run shops afresh
    impl_->medalsDay = impl_->leaderboardDay = impl_->settingsDay = -1;
    impl_->languageLooked = false;
}

double AutoPlayer::Chance() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(impl_->rng);
}

bool AutoPlayer::Done() const {
    if (impl_->configured && secondsToPlay > 0)
        return !impl_->stall.empty() || engine::Time::time() >= secondsToPlay;
    return impl_->configured && (!impl_->stall.empty() ||
                                 (impl_->daysToPlay > 0 &&
                                  GameManager::PreviewDayNum() - impl_->startPreview >= impl_->daysToPlay));
}

int AutoPlayer::missedTaps() const {
    return impl_->missedTaps;
}

bool AutoPlayer::stalled() const {
    return !impl_->stall.empty();
}

Summary AutoPlayer::summary() const {
    Summary s = impl_->counts;
    s.daysPlayed = GameManager::PreviewDayNum() - impl_->startPreview;
    s.cash = GameData::Cash();
    s.stars = GameData::Stars();
    s.medals = MedalsBase::instance ? MedalsBase::instance->ClaimedMedalCount() : 0;
    if (GameManager* gm = GameManager::Instance.get())
        if (auto* ng = dynamic_cast<NewGamePanel*>(gm->newGamePanel.get()))
            for (const LevelSpriteData& entry : ng->data)
                s.miniGamesBought += entry.IsUnlocked() && !entry.isUnlockedByDefault;
    // The player's own counter hears the game's events unless the analysis
    // manager came first; then the manager's count of them is the same number.
    s.eventsSent = impl_->countsEvents ? impl_->analytics.count : ZPAnalysisManager::gameEventsHeard.load();
    s.adsRequested = AdStats::requested;
    if (s.adsRequested == 0)
        s.adsRequested =
            impl_->ads.CountShown(AdType::INTERSTITIAL) + impl_->ads.CountShown(AdType::REWARDED);
    s.adsShown = AdStats::shown;
    s.rewardsGranted = AdStats::rewardsGranted;
    s.warnings = impl_->warnings->count;
    s.deviceTier = DeviceSettingsManager::lastTier();
    s.tallies["rate prompts"] = rating::promptsShown;
    s.gameSeconds = engine::Time::time();
    s.saveProblem = engine::PlayerPrefs::problem();
    s.stall = impl_->stall;
    return s;
}

void AutoPlayer::Tally(const std::string& what, int n) {
    impl_->counts.tallies[what] += n;
    impl_->tallied += n != 0;
}

void AutoPlayer::Note(const std::string& what, int value) {
    int& figure = impl_->counts.tallies[what];
    impl_->tallied += figure != value;
    figure = value;
}

std::uint64_t AutoPlayer::run() const {
    return impl_->run;
}

bool AutoPlayer::holding() const {
    return impl_->held.has_value();
}

void AutoPlayer::Hold(engine::Vector2 from, engine::Vector2 to) {
    // Let go by something else (the window lost focus): press again.
    if (impl_->held && !engine::Input::GetMouseButton(0)) impl_->held.reset();
    if (!impl_->held) {
        engine::InputFeed::PointerMove(from);
        engine::InputFeed::PointerDown(from);
        engine::InputFeed::NextFrame(); // the press lands where it began, then the drag moves
    }
    engine::InputFeed::PointerMove(to);
    impl_->held = to;
}

void AutoPlayer::ReleaseHold() {
    if (!impl_->held) return;
    engine::InputFeed::PointerUp(*impl_->held);
    impl_->held.reset();
}

namespace {

// Where a player would press the button: its middle, when the button is up,
// takes taps and nothing covers it there (a hidden canvas's buttons are never hit).
std::optional<engine::Vector2> PressPoint(engine::Button* button) {
    if (!button || !button->isActiveAndEnabled() || !button->interactable()) return std::nullopt;
    auto* rt = button->GetComponent<engine::RectTransform>();
    if (!rt) return std::nullopt;
    const engine::Vector2 point = rt->screenRect().center();
    const engine::UiRaycastResult hit =
        engine::Runtime::Current().GetSystem<engine::UiSystem>().Raycast(point);
    if (!hit.gameObject || !hit.gameObject->transform()->IsChildOf(button->transform())) return std::nullopt;
    return point;
}

} // namespace

bool AutoPlayer::Tap(engine::Button* button) {
    const std::optional<engine::Vector2> pressAt = PressPoint(button);
    if (!pressAt) return false;
    const engine::Vector2 point = *pressAt;
    // A drag that is down lets go first; the tap comes at the next decision.
    if (impl_->held) {
        ReleaseHold();
        return false;
    }
    engine::InputFeed::PointerMove(point);
    engine::InputFeed::PointerDown(point);
    impl_->pressed = point;
    impl_->StopWatching();
    impl_->clicked = false;
    impl_->tapped = button;
    impl_->clickWatch = button->onClick.Add([impl = impl_.get()] { impl->clicked = true; });
    return true;
}

bool AutoPlayer::TapNamed(const std::string& name) {
    for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == name && Tap(b)) return true;
    return false;
}

bool AutoPlayer::TapNamedIn(const std::string& parent, const std::string& name) {
    for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>()) {
        if (b->gameObject()->name() != name) continue;
        for (engine::Transform* t = b->transform()->parent(); t; t = t->parent())
            if (t->gameObject()->name() == parent) {
                if (Tap(b)) return true;
                break;
            }
    }
    return false;
}

void AutoPlayer::EarlyUpdate() {
    if (impl_->configured)
        engine::Clock::Set(impl_->clockStart +
                           std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                               std::chrono::duration<double>(engine::Time::unscaledTime())));
}

// Stand-in ads are closed as a player closes them: a rewarded one once it
// has run to the end (the reward needs it), the others once they can be.
// A system dialog is read for a moment, then answered.
bool AutoPlayer::CloseServiceScreens() {
    if (StandInAdScreen* ad = StandInAdScreen::instance.get(); ad && ad->showing()) {
        if (ad->watchedToEnd()) TapNamed("AdCloseButton");
        return true;
    }
    // An opened collapsible banner covers the bottom of the screen: collapse it.
    if (StandInAdScreen* ad = StandInAdScreen::instance.get(); ad && ad->collapsibleOpen())
        if (TapNamed("AdCollapseButton")) return true;
    auto* dialogs = NativePopups::_instance ? NativePopups::_instance->GetComponent<GameDialogs>() : nullptr;
    if (!dialogs || !dialogs->showing()) {
        impl_->dialogSeen = -1;
        return false;
    }
    const double now = engine::Time::unscaledTime();
    if (impl_->dialogSeen < 0) impl_->dialogSeen = now;
    if (now - impl_->dialogSeen < 2.0) return true;
    impl_->dialogSeen = now; // the same dialog may come back (still offline)
    return TapNamed("DialogOkButton") || true;
}

// The end-of-day pop-ups: claim what can be claimed, watch the climb on the
// leaderboard for a moment, then close them as a player would.
bool AutoPlayer::CloseShellPanels() {
    if (TapNamedIn("MedalUnlockPanel", "Ok")) return true;
    if (TapNamedIn("MedalsPanel", "Claim") || TapNamedIn("MedalsPanel", "Close")) return true;
    LeaderboardManager* board = LeaderboardManager::Instance.get();
    const bool boardOpen = board && board->leaderboardPanel && board->leaderboardPanel->activeInHierarchy();
    if (!boardOpen) {
        impl_->leaderboardSeen = -1;
        return false;
    }
    const double now = engine::Time::unscaledTime();
    if (impl_->leaderboardSeen < 0) impl_->leaderboardSeen = now;
    if (now - impl_->leaderboardSeen < 3.0) return true; // still watching
    return TapNamedIn("LeaderboardPanel", "Close");
}

// The end-of-day menu's own side screens, as a player looks at them now and
// then before going on: the medals, the leaderboard, the settings. On a
// fixed round of evenings, so the choices of the rest of the run stay as they
// were; never during a level (the menu is up only between days).
bool AutoPlayer::VisitMenuScreens() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm || !gm->ShopMenuPanel || !gm->ShopMenuPanel->activeInHierarchy()) return false;
    const int day = GameManager::PreviewDayNum();
    auto visit = [&](int& lastDay, int every, int on, const char* button) {
        if (lastDay == day || day % every != on || !TapNamed(button)) return false;
        lastDay = day;
        return true;
    };
    if (visit(impl_->medalsDay, 3, 1, content::classroom::names::MenuMedals)) return true;
    if (visit(impl_->leaderboardDay, 3, 2, content::classroom::names::MenuLeaderboard)) return true;
    if (visit(impl_->settingsDay, 4, 3, content::classroom::names::SettingsButton)) {
        impl_->languageLooked = false;
        return true;
    }
    return false;
}

void AutoPlayer::Observe() {
    GameManager* gm = GameManager::Instance.get();
    Level* level = gm ? gm->currentLevel.get() : nullptr;
    if (level && !(impl_->lastLevel == level)) {
        impl_->lastLevel = level;
        std::string name(ToString(level->type));
        if (dynamic_cast<StandInLevel*>(level)) name += " (stand-in)";
        ++impl_->counts.levelsPlayed[name];
    }
    if (impl_->configured)
        for (auto& [name, watch] : sceneWatches())
            watch(*this);
}

namespace {

// Names what a player would see: the scene, the level and every button that
// could be pressed now.
std::string OnScreen() {
    engine::Runtime& rt = engine::Runtime::Current();
    std::string text = "scene " + rt.activeScene().name();
    GameManager* gm = GameManager::Instance.get();
    if (Level* level = gm ? gm->currentLevel.get() : nullptr)
        text += ", level " + std::string(ToString(level->type)) + (level->claimed() ? " (claimed)" : "");
    std::string buttons;
    // Only what a tap could reach: a hidden panel's buttons are not on screen.
    for (engine::Button* b : rt.FindObjectsOfType<engine::Button>())
        if (PressPoint(b)) buttons += (buttons.empty() ? "" : ", ") + b->gameObject()->name();
    return text + ", buttons: " + (buttons.empty() ? "(none)" : buttons);
}

} // namespace

void AutoPlayer::WatchForStall() {
    if (!impl_->configured || !impl_->stall.empty()) return;
    GameManager* gm = GameManager::Instance.get();
    const Level* level = gm ? gm->currentLevel.get() : nullptr;
    const Impl::ProgressMark mark{GameManager::PreviewDayNum(),
                                  GameManager::LevelNum(),
                                  level,
                                  level && level->claimed(),
                                  GameData::Cash(),
                                  GameData::Stars(),
                                  impl_->tallied};
    const double now = engine::Time::time();
    if (impl_->progressMark != mark) {
        impl_->progressMark = mark;
        impl_->progressAt = now;
        return;
    }
    if (now - impl_->progressAt < stallSeconds) return;
    char head[96];
    std::snprintf(head, sizeof head, "no progress for %.0f s of game time; ", now - impl_->progressAt);
    impl_->stall = head + OnScreen();
    engine::Log::Error("Autoplay stalled: " + impl_->stall);
}

void AutoPlayer::AfterLateUpdate() {
    Observe();
    WatchForStall();
    if (!driving) return;
    const double now = engine::Time::unscaledTime();
    if (impl_->pressed) {
        engine::InputFeed::PointerUp(*impl_->pressed);
        impl_->pressed.reset();
        impl_->awaitingReaction = true;
        impl_->nextThink = now + thinkInterval;
        return;
    }
    if (impl_->awaitingReaction) {
        // The release was handled in this frame's input: did the button take it?
        impl_->awaitingReaction = false;
        impl_->StopWatching();
        if (!impl_->clicked) {
            ++impl_->missedTaps;
            impl_->nextThink = now; // the screen still asks: try again
        }
    }
    if (now < impl_->nextThink || Done()) return;
    impl_->nextThink = now + thinkInterval;
    Think();
}

void AutoPlayer::Think() {
    if (CloseServiceScreens()) return;
    // The first-run language panel: confirm the language shown.
    if (Settings::instance && Settings::instance->languageCanvas &&
        Settings::instance->languageCanvas->enabled()) {
        for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>())
            if (b->transform()->IsChildOf(Settings::instance->languageCanvas->transform()) &&
                (b->gameObject()->name().find("Close") != std::string::npos ||
                 b->gameObject()->name().find("Confirm") != std::string::npos) &&
                Tap(b))
                return;
    }
    // The settings: on a visit from the end-of-day menu the language list is looked at once (and
    // confirmed as it is); opened any other way (a tap that fell through a closing ad onto the
    // gear), the panel covers the level's buttons: either way it is closed as a player would.
    if (Settings::instance && Settings::instance->canvas && Settings::instance->canvas->enabled()) {
        const bool visiting = impl_->settingsDay == GameManager::PreviewDayNum() && !impl_->languageLooked;
        if (visiting && TapNamedIn("SettingsCanvas", "LanguageButton")) {
            impl_->languageLooked = true;
            return;
        }
        if (TapNamedIn("SettingsCanvas", "CloseButton")) return;
    }
    if (CloseShellPanels()) return;
    if (VisitMenuScreens()) return;
    // Whole-scene policies (the school visits).
    for (auto& [name, policy] : scenePolicies())
        if (policy(*this)) return;
    // Choice screens and purchases come before the generic continue buttons.
    if (content::selection::autoplay::Step(
            {[this](engine::Button* b) { return Tap(b); }, [this] { return Chance(); }}))
        return;
    for (const char* name :
         {"StartMenuContinueButton", "TapToContinueButton", "NextLevelButtonEndDay", "NextLevelButtonMidDay"})
        if (TapNamed(name)) return;

    GameManager* gm = GameManager::Instance.get();
    Level* level = gm ? gm->currentLevel.get() : nullptr;
    if (!level) return;
    LevelCompletePanel* panel = level->levelCompletePanel.get();
    if (panel && panel->gameObject()->activeInHierarchy() && !level->claimed()) {
        if (Chance() < multiplyChance && TapNamed("StopButton")) return;
        TapNamed("ClaimButton");
        return;
    }
    if (const LevelPolicy* policy = Policies::Find(level->type);
        policy && !dynamic_cast<StandInLevel*>(level)) {
        (*policy)(*level, *this);
        return;
    }
    StandInPolicy(*level, *this);
}

std::string Summary::Text() const {
    std::ostringstream out;
    out << "School Day autoplay summary\n";
    out << "  days played:    " << daysPlayed << "\n";
    int total = 0;
    for (auto& [name, n] : levelsPlayed)
        total += n;
    out << "  levels played:  " << total << "\n";
    for (auto& [name, n] : levelsPlayed)
        out << "    " << name << ": " << n << "\n";
    out << "  cash:           $" << cash << "\n";
    out << "  stars:          " << stars << "\n";
    out << "  medals:         " << medals << "\n";
    out << "  games bought:   " << miniGamesBought << "\n";
    out << "  events sent:    " << eventsSent << "\n";
    out << "  ads requested:  " << adsRequested << "\n";
    out << "  ads shown:      " << adsShown << "\n";
    out << "  rewards granted: " << rewardsGranted << "\n";
    out << "  warnings:       " << warnings << "\n";
    for (const char* key : {"school visits", "students admitted", "students rejected", "rooms unlocked",
                            "school mini-games", "sponsored board looks", "rate prompts"}) {
        const auto it = tallies.find(key);
        out << "  " << key << ": " << (it == tallies.end() ? 0 : it->second) << "\n";
    }
    for (const char* key :
         {"workshop visits", "items gathered", "items made", "items sold", "stations unlocked",
          "workers hired", "storeroom runs", "workshop cash at start", "workshop cash"}) {
        const auto it = tallies.find(key);
        out << "  " << key << ": " << (it == tallies.end() ? 0 : it->second) << "\n";
    }
    out << "  device tier:    " << (deviceTier.empty() ? "not applied" : deviceTier) << "\n";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", gameSeconds);
    out << "  game time:      " << buf << " s\n";
    out << "  saving:         " << (saveProblem.empty() ? "ok" : "FAILED: " + saveProblem) << "\n";
    if (!stall.empty()) out << "  stalled:        " << stall << "\n";
    return out.str();
}

namespace {

// Plays headless until the player is done or the game-time limit, prints the summary and returns it.
Summary RunAndReport(AutoPlayer& player, double maxSeconds, const HeadlessHooks& hooks) {
    engine::Runtime& rt = engine::Runtime::Current();
    platform::HeadlessOptions run;
    run.maxSeconds = maxSeconds;
    run.done = [&player] { return player.Done(); };
    run.beforeFrame = hooks.beforeFrame;
    run.afterFrame = hooks.afterFrame;
    run.nextStep = hooks.nextStep;
    platform::RunHeadless(rt, run);
    Summary s = player.summary();
    std::fputs(s.Text().c_str(), stdout);
    return s;
}

} // namespace

int PlayHeadless(std::uint64_t seed, int days, double maxGameSeconds, const HeadlessHooks& hooks) {
    auto& player = engine::Runtime::Current().GetSystem<AutoPlayer>();
    player.driving = !hooks.replaying;
    player.Configure(seed, days);
    const Summary s =
        RunAndReport(player, maxGameSeconds > 0 ? maxGameSeconds : 600.0 * (days > 0 ? days : 1), hooks);
    if (!s.stall.empty()) return 1;
    if (!player.Done()) {
        std::fprintf(stderr, "autoplay: stopped after %.0f s of game time with %d of %d day(s) played\n",
                     engine::Time::time(), s.daysPlayed, days);
        return 1;
    }
    return s.saveProblem.empty() ? 0 : 4;
}

int PlayHeadlessFor(std::uint64_t seed, double seconds, const HeadlessHooks& hooks) {
    auto& player = engine::Runtime::Current().GetSystem<AutoPlayer>();
    player.secondsToPlay = seconds;
    player.driving = !hooks.replaying;
    player.Configure(seed, 0);
    const Summary s = RunAndReport(player, seconds, hooks);
    if (!s.stall.empty()) return 1;
    return s.saveProblem.empty() ? 0 : 4;
}

} // namespace autoplay
