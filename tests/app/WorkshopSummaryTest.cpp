// The automatic player's summary of a workshop visit holds the workshop's own
// figures as they stand on the frame it is read, a sale just made included.
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/policies/LevelPolicies.h"
#include "content/Scenes.h"
#include "content/workshop/WorkshopSave.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/progress/GameData.h"
#include "services/ServiceBackends.h"
#include "services/ZPRemoteConfig.h"
#include "tests/support/EngineTest.h"

namespace {

using content::workshop::WorkshopSave;

// A missing key gives -1, which no count of sales can equal, so an absent tally fails the
// comparison instead of passing as zero.
int Tally(const autoplay::Summary& s, const char* key) {
    const auto it = s.tallies.find(key);
    return it == s.tallies.end() ? -1 : it->second;
}

TEST(WorkshopSummary, EverySaleIsInTheSummaryOnTheFrameItIsMade) {
    engine::LogCapture log;
    sdtest::TempDir dir;
    engine::Application::SetPersistentDataPath(dir.path());
    engine::PlayerPrefs::Open(dir.path());
    engine::Random::InitState(1);
    ZPRemoteConfig::ResetToDefaults();
    ServiceBackends::ClearAll();
    GameData::ResetMemoryState();
    // The workshop's variables are reached through static calls and outlive the runtime, so they
    // are reset before the run and again after it.
    WorkshopSave::ResetForNewRun();
    int salesChecked = 0;
    {
        engine::Runtime rt;
        content::RegisterScenes(rt);
        autoplay::RegisterLevelPolicies();
        rt.LoadScene(content::kWorkshopScene);
        rt.ProcessPendingLoad();
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        player.secondsToPlay = 600;
        // Zero days means no day count to stop at; the 600 seconds set above and the loop's 600 *
        // 60 steps of 1/60 s bound the visit.
        player.Configure(1, 0);
        auto& vars = WorkshopSave::Variables();
        int sold = vars.sold.RuntimeValue();
        for (int i = 0; i < 600 * 60 && !player.Done() && salesChecked < 3; ++i) {
            rt.Step(1.0 / 60.0);
            // Only a frame that changed the counter is checked, so two sales in one step count as
            // one check.
            if (vars.sold.RuntimeValue() == sold) continue;
            sold = vars.sold.RuntimeValue();
            ++salesChecked;
            // Read before the next step: a summary refreshed a frame late would still hold the old
            // count here.
            const autoplay::Summary s = player.summary();
            EXPECT_EQ(Tally(s, "items sold"), sold)
                << "sale " << salesChecked << " at " << engine::Time::time();
            EXPECT_EQ(Tally(s, "workshop cash"), vars.cash.RuntimeValue()) << "sale " << salesChecked;
        }
        EXPECT_EQ(player.summary().stall, "");
    }
    WorkshopSave::ResetForNewRun();
    engine::PlayerPrefs::Close();
    // Without this, a visit with no sales would pass having compared nothing.
    EXPECT_EQ(salesChecked, 3) << "the visit sold too little to check";
}

} // namespace
