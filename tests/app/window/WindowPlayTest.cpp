// The automatic player through the window's own loop (offscreen): the code
// path `schoolday --autoplay` takes with a display.
#include "app/window/WindowPlay.h"
#include "app/autoplay/AutoPlayer.h"
#include "content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/i18n/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/flow/GameManager.h"
#include "game/level/Level.h"
#include "game/settings/Settings.h"
#include "services/ServiceBackends.h"
#include "services/doubles/ScriptedServices.h"
#include "tests/support/desktop/WindowRun.h"

#include <functional>
#include <map>

namespace {

struct DaysRun {
    autoplay::Summary summary;
    int exitCode = -1;
    std::vector<std::string> events;
    std::vector<int> slotsPerDay;
};

// Plays `days` days from the splash in a small offscreen window; `eachFrame`
// looks on (or meddles) before every frame.
DaysRun PlayDays(std::uint64_t seed, int days, float runSpeed, const std::function<void()>& eachFrame = {}) {
    sdtest::WindowRun install(seed);
    GameManager::EventDelay = 0;
    RecordingAnalytics analytics;
    ServiceBackends::Analytics().Register(&analytics);
    DaysRun run;
    {
        engine::Runtime rt;
        engine::Time::SetRunSpeed(runSpeed);
        sdtest::WindowRun::Load(rt, content::kSplashScene);
        platform::DesktopOptions window = sdtest::WindowRun::SmallWindow();
        int lastDay = -1;
        window.beforeFrame = [&] {
            // A run that stops moving ends itself (the player's stall watch); this only
            // stops one that moves for ever.
            if (engine::Time::time() > 3600.0 * days) engine::Application::Quit();
            GameManager* gm = GameManager::Instance.get();
            if (gm && lastDay != GameManager::PreviewDayNum()) {
                lastDay = GameManager::PreviewDayNum();
                if (const Day* day = gm->CurrentDay(); day && lastDay < days)
                    run.slotsPerDay.push_back(static_cast<int>(day->levelsData.size()));
            }
            if (eachFrame) eachFrame();
        };
        run.exitCode = autoplay::PlayInWindow(rt, seed, days, window).exitCode;
        run.summary = rt.GetSystem<autoplay::AutoPlayer>().summary();
    }
    ServiceBackends::Analytics().Unregister(&analytics);
    run.events = analytics.events;
    return run;
}

bool Shown(const engine::Ref<engine::Canvas>& canvas) {
    return canvas && canvas->enabled();
}

// The level being played, until its reward is claimed.
Level* LevelUnderWay() {
    GameManager* gm = GameManager::Instance.get();
    Level* level = gm ? gm->currentLevel.get() : nullptr;
    return level && !level->claimed() ? level : nullptr;
}

TEST(WindowPlay, TheFirstThreeDaysOpenEverySlotExactlyOnce) {
    engine::LogCapture log;
    constexpr int kDays = 3;
    const DaysRun run = PlayDays(1, kDays, 1.0f);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.summary.daysPlayed, kDays) << run.summary.Text();
    std::map<std::pair<int, int>, int> opened; // (day, slot) -> openings
    for (const std::string& e : run.events) {
        int day = 0, slot = 0;
        char tail[16] = {};
        if (std::sscanf(e.c_str(), "Day_%d_Class_%d_%15s", &day, &slot, tail) == 3 &&
            std::string(tail) == "Start")
            ++opened[{day, slot}];
    }
    ASSERT_EQ(static_cast<int>(run.slotsPerDay.size()), kDays);
    for (int d = 1; d <= kDays; ++d)
        for (int s = 1; s <= run.slotsPerDay[d - 1]; ++s)
            EXPECT_EQ((opened[{d, s}]), 1) << "day " << d << " slot " << s;
    int total = 0;
    for (auto& [key, n] : opened)
        total += n;
    int slots = 0;
    for (int n : run.slotsPerDay)
        slots += n;
    EXPECT_EQ(total, slots) << run.summary.Text();
}

// Fast-forwarded (--speed), the game's real-time animations (a paper sliding
// in, a pupil walking off) run as fast as its game time, so the player keeps
// moving; and it never opens the settings or their language list in a level.
TEST(WindowPlay, AFastForwardedRunPlaysItsDaysWithoutStrayPanels) {
    engine::LogCapture log;
    constexpr int kDays = 2;
    int framesWithPanelOpen = 0;
    const DaysRun run = PlayDays(2, kDays, 8.0f, [&] {
        Settings* s = Settings::instance.get();
        if (s && LevelUnderWay() && (Shown(s->canvas) || Shown(s->languageCanvas))) ++framesWithPanelOpen;
    });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.summary.stall, "") << run.summary.Text();
    EXPECT_EQ(run.summary.daysPlayed, kDays) << run.summary.Text();
    EXPECT_EQ(framesWithPanelOpen, 0);
}

// The settings and their language list, open in the middle of a level as a
// stray tap would leave them: the player shuts them through their own
// buttons, keeps the language and plays the day on.
TEST(WindowPlay, ALanguageListLeftOpenInALevelIsShutThroughItsButtons) {
    engine::LogCapture log;
    bool opened = false;
    double openedAt = 0, shutAt = -1;
    std::map<std::string, int> clicks;
    std::string languageBefore, languageAfter;
    const DaysRun run = PlayDays(3, 1, 8.0f, [&] {
        Settings* s = Settings::instance.get();
        if (!s) return;
        if (!opened && LevelUnderWay() && engine::Time::time() > 20) {
            opened = true;
            openedAt = engine::Time::time();
            languageBefore = engine::LocalizationManager::CurrentLanguage();
            Settings::OpenPanel();
            Settings::OpenLanguagePanel();
            for (engine::Button* b : engine::Runtime::Current().FindObjectsOfType<engine::Button>())
                if (b->transform()->IsChildOf(s->canvas->transform()) ||
                    b->transform()->IsChildOf(s->languageCanvas->transform())) {
                    b->onClick.Add([&clicks, name = b->gameObject()->name()] { ++clicks[name]; });
                }
        }
        if (opened && shutAt < 0 && !Shown(s->canvas) && !Shown(s->languageCanvas)) {
            shutAt = engine::Time::time();
            languageAfter = engine::LocalizationManager::CurrentLanguage();
        }
    });
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(opened);
    ASSERT_GE(shutAt, 0) << run.summary.Text();
    EXPECT_LT(shutAt - openedAt, 5.0);
    EXPECT_EQ(clicks.size(), 2u) << "only the two closing taps";
    EXPECT_EQ(clicks["ConfirmButton"], 1);
    EXPECT_EQ(clicks["CloseButton"], 1);
    EXPECT_EQ(languageAfter, languageBefore);
    EXPECT_EQ(run.summary.daysPlayed, 1) << run.summary.Text();
    EXPECT_EQ(run.summary.stall, "") << run.summary.Text();
}

} // namespace
