#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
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
        // A bound, not a measure: days now include a school visit each.
        for (int i = 0; i < 60 * 60 * 20 && !player.Done(); ++i)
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
    EXPECT_EQ(run.summary.daysPlayed, 6);
    int levels = 0;
    for (auto& [name, n] : run.summary.levelsPlayed)
        levels += n;
    EXPECT_EQ(levels, run.slots) << run.summary.Text();
}

} // namespace
