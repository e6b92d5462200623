#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "content/kit/builders/Palette.h"
#include "content/kit/builders/UiBuilders.h"
#include "content/services/ServicesContent.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/medals/LeaderboardManager.h"
#include "game/medals/MedalsManager.h"
#include "game/progress/GameData.h"
#include "game/settings/Settings.h"
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/ServiceBackends.h"
#include "services/StandInAds.h"
#include "services/ZPRemoteConfig.h"
#include "services/doubles/ScriptedServices.h"
#include "tests/support/EngineTest.h"

#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace {

// One whole headless run in a fresh runtime and data folder.
struct PlayRun {
    autoplay::Summary summary;
    int slots = 0;                             // level slots of the days played, as the game loaded them
    std::map<std::pair<int, int>, int> opened; // (day, slot) -> times its level started
    std::vector<int> slotsPerDay;
};

// Which ads the player meets: the double that always fills and rewards at
// once, or the game's own stand-in ads (cards to watch and close, no fills).
enum class Ads { Instant, StandIn };

// Fill rate of the stand-in ads for one run (the file's value otherwise).
struct FillRate {
    explicit FillRate(double rate) { StandInAdSettings::OverrideFillRate(rate); }
    ~FillRate() { StandInAdSettings::OverrideFillRate(std::nullopt); }
};

// `meddle` runs before every frame with the game time, to do what a stray tap would.
PlayRun Play(std::uint64_t seed, int days, const std::function<void(double)>& meddle = {},
             Ads ads = Ads::Instant) {
    sdtest::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Open(dir.path());
    engine::Random::InitState(seed);
    ZPRemoteConfig::ResetToDefaults();
    AdConstants::ResetToDefaults();
    AdController::showMrecAfterAppOpen = false;
    AdController::gaveRewardAction = nullptr;
    ServiceBackends::ClearAll();
    GameData::ResetMemoryState();
    engine::Log::ResetOnce();
    GameManager::EventDelay = 0;
    content::services::SetAdsEnabled(ads == Ads::StandIn);
    RecordingAnalytics analytics;
    ServiceBackends::Analytics().Register(&analytics);
    PlayRun run;
    {
        engine::Runtime rt;
        content::RegisterScenes(rt);
        autoplay::RegisterLevelPolicies();
        rt.LoadScene(content::kSplashScene);
        rt.ProcessPendingLoad();
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        if (ads == Ads::Instant) player.UseInstantAds();
        player.Configure(seed, days);
        // The player's own stall watch ends a run that stops moving (and says
        // where); the cap only guards against one that moves for ever, so it is
        // far above what a day of the longest mini-games takes.
        int lastDay = -1;
        for (int i = 0; i < 60 * 3600 * days && !player.Done(); ++i) {
            if (meddle) meddle(engine::Time::time());
            rt.Step(1.0 / 60.0);
            GameManager* gm = GameManager::Instance.get();
            if (gm && lastDay != GameManager::PreviewDayNum()) {
                lastDay = GameManager::PreviewDayNum();
                if (const Day* day = gm->CurrentDay(); day && lastDay < days)
                    run.slotsPerDay.push_back(static_cast<int>(day->levelsData.size()));
            }
        }
        run.summary = player.summary();
        if (GameManager* gm = GameManager::Instance.get())
            for (int d = 0; d < days && d < static_cast<int>(gm->days.size()); ++d)
                run.slots += static_cast<int>(gm->days[d].levelsData.size());
    }
    ServiceBackends::Analytics().Unregister(&analytics);
    content::services::SetAdsEnabled(false);
    engine::PlayerPrefs::Close();
    for (const std::string& e : analytics.events) {
        int day = 0, slot = 0;
        char tail[16] = {};
        if (std::sscanf(e.c_str(), "Day_%d_Class_%d_%15s", &day, &slot, tail) == 3 &&
            std::string(tail) == "Start")
            ++run.opened[{day, slot}];
    }
    return run;
}

// Every slot of the days played started its level exactly once.
void ExpectEverySlotOpenedOnce(const PlayRun& run) {
    for (int d = 1; d <= static_cast<int>(run.slotsPerDay.size()); ++d)
        for (int s = 1; s <= run.slotsPerDay[d - 1]; ++s)
            EXPECT_EQ((run.opened.count({d, s}) ? run.opened.at({d, s}) : 0), 1)
                << "day " << d << " slot " << s;
    int total = 0;
    for (auto& [key, n] : run.opened)
        total += n;
    int slots = 0;
    for (int n : run.slotsPerDay)
        slots += n;
    EXPECT_EQ(total, slots) << run.summary.Text();
}

TEST(AutoPlayer, PlaysWholeDaysThroughTheUiAndRepeatsWithItsSeed) {
    engine::LogCapture log;
    const autoplay::Summary a = Play(7, 2).summary;
    EXPECT_EQ(a.daysPlayed, 2);
    int levels = 0;
    for (auto& [name, n] : a.levelsPlayed)
        levels += n;
    EXPECT_GE(levels, 2);
    EXPECT_GT(a.cash, 0);
    EXPECT_GE(a.stars, 2);
    EXPECT_GT(a.eventsSent, 0);

    const autoplay::Summary b = Play(7, 2).summary;
    EXPECT_EQ(a.Text(), b.Text());
}

// The end-of-day pop-ups (outfit offer, medals, leaderboard) and the new-game
// days must neither stall the player nor open a level twice.
TEST(AutoPlayer, PlaysEverySlotOfSixDaysOnce) {
    engine::LogCapture log;
    const PlayRun run = Play(2, 6);
    EXPECT_EQ(run.summary.stall, "");
    EXPECT_EQ(run.summary.daysPlayed, 6) << run.summary.Text();
    int levels = 0;
    for (auto& [name, n] : run.summary.levelsPlayed)
        levels += n;
    EXPECT_EQ(levels, run.slots) << run.summary.Text();
    ExpectEverySlotOpenedOnce(run);
}

// The same days with the game's own stand-in ads: cards that pause the game,
// count down and are closed, loads that do not always fill. No slot may open
// twice while an ad comes and goes around the day's first level.
TEST(AutoPlayer, WithStandInAdsPlaysEverySlotOfSixDaysOnce) {
    engine::LogCapture log;
    const PlayRun run = Play(2, 6, {}, Ads::StandIn);
    EXPECT_EQ(run.summary.stall, "");
    EXPECT_EQ(run.summary.daysPlayed, 6) << run.summary.Text();
    EXPECT_GT(run.summary.adsShown, 0) << run.summary.Text();
    EXPECT_EQ(static_cast<int>(run.slotsPerDay.size()), 6);
    ExpectEverySlotOpenedOnce(run);
}

// With no fill at all, an outfit or a class offered for an ad is tried once
// and then passed over, as a player would after "Try Later"; the days go on.
TEST(AutoPlayer, WithoutAnyFillGivesUpOnAdOffersAndPlaysOn) {
    engine::LogCapture log;
    const FillRate none(0);
    const PlayRun run = Play(2, 3, {}, Ads::StandIn);
    EXPECT_EQ(run.summary.stall, "") << run.summary.Text();
    EXPECT_EQ(run.summary.daysPlayed, 3) << run.summary.Text();
    EXPECT_EQ(run.summary.adsShown, 0);
    EXPECT_EQ(run.summary.rewardsGranted, 0);
}

// The end-of-day menu's ad-break notice must not keep the player from the
// new-game panel: over 24 days it buys a mini-game.
TEST(AutoPlayer, VisitsTheSchoolBetweenDaysAndJudgesCards) {
    const PlayRun run = Play(3, 4);
    const std::string text = run.summary.Text();
    EXPECT_EQ(run.summary.daysPlayed, 4) << text;
    const auto tally = [&](const char* key) {
        const auto it = run.summary.tallies.find(key);
        return it == run.summary.tallies.end() ? 0 : it->second;
    };
    EXPECT_GE(tally("school visits"), 1) << text;
    EXPECT_GE(tally("students admitted") + tally("students rejected"), 1) << text;
    EXPECT_GE(tally("sponsored board looks"), 1) << text;
    for (const char* line : {"school visits:", "students admitted:", "students rejected:", "rooms unlocked:",
                             "sponsored board looks:"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(AutoPlayer, BuysANewMiniGameWithinTwentyFourDays) {
    engine::LogCapture log;
    const PlayRun run = Play(1, 24);
    EXPECT_EQ(run.summary.daysPlayed, 24) << run.summary.Text();
    EXPECT_GE(run.summary.miniGamesBought, 1) << run.summary.Text();
}

// A tap that falls through a closing ad onto the gear opens the settings over
// the level; the player closes it and plays on instead of stalling under it.
TEST(AutoPlayer, ClosesASettingsPanelOpenedByAStrayTap) {
    engine::LogCapture log;
    std::vector<double> openAt = {20.0, 75.0, 130.0};
    const PlayRun run = Play(3, 2, [&](double t) {
        if (!openAt.empty() && t >= openAt.front()) {
            openAt.erase(openAt.begin());
            Settings::OpenPanel();
        }
    });
    EXPECT_TRUE(openAt.empty()) << "the run ended before the panel was opened";
    EXPECT_EQ(run.summary.daysPlayed, 2) << run.summary.Text();
}

// The end-of-day menu's side screens are looked at through their own buttons
// on some evenings (the medals, the leaderboard, the settings with their
// language list), never during a level, and the language stays as it was.
TEST(AutoPlayer, LooksAtTheMenusSideScreensBetweenDaysOnly) {
    engine::LogCapture log;
    std::map<std::string, int> seenOnMenu, seenInLevel;
    std::string languageFirst, languageLast;
    const PlayRun run = Play(2, 8, [&](double) {
        GameManager* gm = GameManager::Instance.get();
        if (!gm) return;
        const bool menu = gm->ShopMenuPanel && gm->ShopMenuPanel->activeInHierarchy();
        const bool level = !menu && gm->currentLevel && !gm->currentLevel->claimed();
        auto note = [&](const char* what, bool open) {
            if (open) ++(menu ? seenOnMenu : seenInLevel)[what];
        };
        if (Settings* s = Settings::instance.get()) {
            note("settings", s->canvas && s->canvas->enabled());
            if (s->languageCanvas && s->languageCanvas->enabled() && (menu || level))
                note("language list", true);
        }
        if (MedalsBase* m = MedalsBase::instance.get()) {
            auto* medals = dynamic_cast<MedalsManager*>(m);
            note("medals", medals && medals->medalsPanel && medals->medalsPanel->activeInHierarchy());
        }
        if (LeaderboardManager* b = LeaderboardManager::Instance.get())
            note("leaderboard", b->leaderboardPanel && b->leaderboardPanel->activeInHierarchy());
        if (GameData::CharacterType() != CharacterType::None) {
            const std::string lang = engine::LocalizationManager::CurrentLanguage();
            if (languageFirst.empty()) languageFirst = lang;
            languageLast = lang;
        }
    });
    EXPECT_EQ(run.summary.daysPlayed, 8) << run.summary.Text();
    EXPECT_EQ(run.summary.stall, "");
    for (const char* screen : {"medals", "leaderboard", "settings", "language list"}) {
        EXPECT_GT(seenOnMenu[screen], 0) << screen << " never looked at";
        EXPECT_EQ(seenInLevel[screen], 0) << screen << " opened during a level";
    }
    EXPECT_EQ(languageLast, languageFirst);
}

class AutoPlayerTapTest : public sdtest::EngineTest {};

struct TapCase {
    const char* name;
    bool coverBeforeRelease; // the button goes away between press and release
    int clicks, missed;
};

// A tap counts only when its button reacted; one that did not is retried at
// once, without waiting a player's pause.
TEST_F(AutoPlayerTapTest, ATapCountsOnlyWhenItsButtonReacted) {
    const TapCase cases[] = {
        {"the button takes the tap", false, 1, 0},
        {"the button went before the release", true, 0, 1},
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        const int missedBefore = player.missedTaps();
        int clicks = 0;
        engine::Button* button = nullptr;
        {
            engine::Runtime::BuildScope scope(rt);
            auto* canvas = content::kit::MakeCanvas("Canvas", 10);
            button = content::kit::MakeButton("Press", canvas->transform(), content::kit::kCentre, {0, 0},
                                              {200, 80}, "", content::kit::kButton, [&] { ++clicks; });
        }
        Frames(2);
        ASSERT_TRUE(player.Tap(button));
        Frames(1); // the press lands; the release is fed after this frame
        if (c.coverBeforeRelease) button->gameObject()->SetActive(false);
        Frames(2);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_EQ(player.missedTaps() - missedBefore, c.missed);
        engine::Destroy(button->transform()->root()->gameObject());
        Frames(1);
    }
}

// In the window, with no day count, the player plays on; with one it stops.
TEST_F(AutoPlayerTapTest, WithoutADayCountThePlayerNeverStops) {
    auto& player = rt.GetSystem<autoplay::AutoPlayer>();
    player.Configure(1, 0);
    GameManager::SetPreviewDayNum(40);
    EXPECT_FALSE(player.Done());
    player.Configure(1, 2);
    GameManager::SetPreviewDayNum(41);
    EXPECT_FALSE(player.Done());
    GameManager::SetPreviewDayNum(42);
    EXPECT_TRUE(player.Done());
}

} // namespace
