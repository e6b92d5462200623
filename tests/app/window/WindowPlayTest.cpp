// The automatic player through the window's own loop (offscreen): the code
// path `schoolday --autoplay` takes with a display.
#include "app/window/WindowPlay.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "game/progress/GameData.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "services/doubles/ScriptedServices.h"
#include "tests/support/EngineTest.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

constexpr int kDays = 3;

TEST(WindowPlay, TheFirstThreeDaysOpenEverySlotExactlyOnce) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::LogCapture log;
    sdtest::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Open(dir.path());
    engine::Random::InitState(1);
    ZPRemoteConfig::ResetToDefaults();
    ServiceBackends::ClearAll();
    GameData::ResetMemoryState();
    engine::Log::ResetOnce();
    engine::Application::ResetQuitRequest();
    GameManager::EventDelay = 0;
    RecordingAnalytics analytics;
    ServiceBackends::Analytics().Register(&analytics);

    std::map<std::pair<int, int>, int> opened; // (day, slot) -> openings
    std::vector<int> slotsPerDay;
    autoplay::Summary summary;
    {
        engine::Runtime rt;
        content::RegisterScenes(rt);
        autoplay::RegisterLevelPolicies();
        rt.LoadScene(content::kSplashScene);

        platform::DesktopOptions window;
        window.audio = false;
        window.vsync = false;
        window.fixedDt = 1.0 / 30.0; // the window's loop, in steps a test can repeat
        // A small window: the loop, input and drawing are the same, the pixels fewer.
        window.width = 270;
        window.height = 480;
        int lastDay = -1;
        window.beforeFrame = [&] {
            // A run that stops moving ends itself (the player's stall watch); this only
            // stops one that moves for ever.
            if (engine::Time::time() > 3600.0 * kDays) engine::Application::Quit();
            GameManager* gm = GameManager::Instance.get();
            if (gm && lastDay != GameManager::PreviewDayNum()) {
                lastDay = GameManager::PreviewDayNum();
                if (const Day* day = gm->CurrentDay(); day && lastDay < kDays)
                    slotsPerDay.push_back(static_cast<int>(day->levelsData.size()));
            }
        };
        const platform::DesktopResult result = autoplay::PlayInWindow(rt, 1, kDays, window);
        ASSERT_EQ(result.exitCode, 0);
        summary = rt.GetSystem<autoplay::AutoPlayer>().summary();
    }
    ServiceBackends::Analytics().Unregister(&analytics);
    engine::PlayerPrefs::Close();
    engine::Application::ResetQuitRequest();

    EXPECT_EQ(summary.daysPlayed, kDays) << summary.Text();
    for (const std::string& e : analytics.events) {
        int day = 0, slot = 0;
        char tail[16] = {};
        if (std::sscanf(e.c_str(), "Day_%d_Class_%d_%15s", &day, &slot, tail) == 3 &&
            std::string(tail) == "Start")
            ++opened[{day, slot}];
    }
    ASSERT_EQ(static_cast<int>(slotsPerDay.size()), kDays);
    for (int d = 1; d <= kDays; ++d)
        for (int s = 1; s <= slotsPerDay[d - 1]; ++s)
            EXPECT_EQ((opened[{d, s}]), 1) << "day " << d << " slot " << s;
    int total = 0;
    for (auto& [key, n] : opened)
        total += n;
    int slots = 0;
    for (int n : slotsPerDay)
        slots += n;
    EXPECT_EQ(total, slots) << summary.Text();
}

} // namespace
