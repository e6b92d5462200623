#include "app/autoplay/AutoPlayer.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"

namespace {

// One whole headless run in a fresh runtime and data folder.
autoplay::Summary Play(std::uint64_t seed, int days) {
    sdtest::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Open(dir.path());
    engine::Random::InitState(seed);
    ZPRemoteConfig::ResetToDefaults();
    ServiceBackends::ClearAll();
    GameData::ResetMemoryState();
    engine::Log::ResetOnce();
    GameManager::EventDelay = 0;
    autoplay::Summary s;
    {
        engine::Runtime rt;
        content::RegisterScenes(rt);
        rt.LoadScene(content::kSplashScene);
        rt.ProcessPendingLoad();
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        player.Configure(seed, days);
        for (int i = 0; i < 60 * 60 * 5 && !player.Done(); ++i)
            rt.Step(1.0 / 60.0);
        s = player.summary();
    }
    engine::PlayerPrefs::Close();
    return s;
}

TEST(AutoPlayer, PlaysWholeDaysThroughTheUiAndRepeatsWithItsSeed) {
    engine::LogCapture log;
    const autoplay::Summary a = Play(7, 2);
    EXPECT_EQ(a.daysPlayed, 2);
    int levels = 0;
    for (auto& [name, n] : a.levelsPlayed)
        levels += n;
    EXPECT_GE(levels, 2);
    EXPECT_GT(a.cash, 0);
    EXPECT_GE(a.stars, 2);
    EXPECT_GT(a.eventsSent, 0);

    const autoplay::Summary b = Play(7, 2);
    EXPECT_EQ(a.Text(), b.Text());
}

} // namespace
