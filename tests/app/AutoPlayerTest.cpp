#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "content/kit/builders/Palette.h"
#include "content/kit/builders/UiBuilders.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "services/AdConstants.h"
#include "services/AdController.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"

namespace {

// One whole headless run in a fresh runtime and data folder.
struct PlayRun {
    autoplay::Summary summary;
    int slots = 0; // level slots of the days played, as the game loaded them
};

PlayRun Play(std::uint64_t seed, int days) {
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
    PlayRun run;
    {
        engine::Runtime rt;
        content::RegisterScenes(rt);
        autoplay::RegisterLevelPolicies();
        rt.LoadScene(content::kSplashScene);
        rt.ProcessPendingLoad();
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        player.Configure(seed, days);
        // The player's own stall watch ends a run that stops moving (and says
        // where); the cap only guards against one that moves for ever, so it is
        // far above what a day of the longest mini-games takes.
        for (int i = 0; i < 60 * 3600 * days && !player.Done(); ++i)
            rt.Step(1.0 / 60.0);
        run.summary = player.summary();
        if (GameManager* gm = GameManager::Instance.get())
            for (int d = 0; d < days && d < static_cast<int>(gm->days.size()); ++d)
                run.slots += static_cast<int>(gm->days[d].levelsData.size());
    }
    engine::PlayerPrefs::Close();
    return run;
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
    for (const char* line : {"school visits:", "students admitted:", "students rejected:", "rooms unlocked:"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(AutoPlayer, BuysANewMiniGameWithinTwentyFourDays) {
    engine::LogCapture log;
    const PlayRun run = Play(1, 24);
    EXPECT_EQ(run.summary.daysPlayed, 24) << run.summary.Text();
    EXPECT_GE(run.summary.miniGamesBought, 1) << run.summary.Text();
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
