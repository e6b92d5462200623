// The school played by the automatic player through the window's own loop
// (offscreen): the path `schoolday --scene school --autoplay` takes with a
// display, from the first card at the counter to a room's mini-game and the
// sponsored board.
#include "app/autoplay/AutoPlayer.h"
#include "app/window/WindowPlay.h"
#include "content/Scenes.h"
#include "idle/ClassRoom.h"
#include "idle/IdleGameController.h"
#include "idle/StudentHandler.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/level/Level.h"
#include "game/progress/GameData.h"
#include "tests/support/desktop/WindowRun.h"

#include <string>

namespace {

int Tally(const autoplay::Summary& s, const char* key) {
    const auto it = s.tallies.find(key);
    return it == s.tallies.end() ? 0 : it->second;
}

struct SchoolRun {
    autoplay::Summary summary;
    int exitCode = -1;
    bool leftTheSchool = false;
    double endedAt = 0;
    // Game seconds the teacher was up and about while an open room's pad
    // waited and no mini-game ran: the walk to the pad and its ring.
    double padWaitedFor = 0;
    bool gamePlayedToItsEnd = false;
};

SchoolRun PlayTheSchool(std::uint64_t seed) {
    sdtest::WindowRun install(seed);
    GameData::SetCharacterType(CharacterType::Female);
    GameData::SetCash(300); // the general knowledge room (200) at once
    SchoolRun run;
    {
        engine::Runtime rt;
        sdtest::WindowRun::Load(rt, content::kSchoolScene);
        platform::DesktopOptions window = sdtest::WindowRun::SmallWindow();
        auto& player = rt.GetSystem<autoplay::AutoPlayer>();
        bool inSchool = false;
        double last = 0;
        engine::Ref<Level> game;
        window.beforeFrame = [&] {
            const double now = engine::Time::time();
            const double dt = now - last;
            last = now;
            IdleGameController* c = IdleGameController::Instance.get();
            if (c) inSchool = true;
            if (!c && inSchool) { // the play button took the teacher back to class
                run.leftTheSchool = true;
                engine::Application::Quit();
                return;
            }
            if (!c) return;
            if (c->currentLevel) game = c->currentLevel;
            bool padOpen = false;
            if (StudentHandler* h = StudentHandler::instance.get())
                for (const auto& room : h->room)
                    padOpen = padOpen || (room && room->miniGame && room->miniGame->activeInHierarchy());
            const bool up = c->player && c->player->activeSelf();
            if (padOpen && up && !c->currentLevel && Tally(player.summary(), "school mini-games") == 0)
                run.padWaitedFor += dt;
            const autoplay::Summary& s = player.summary();
            const bool judged = Tally(s, "students admitted") + Tally(s, "students rejected") > 0;
            // Played to its end: the game came and went, and the school is back.
            run.gamePlayedToItsEnd = Tally(s, "school mini-games") > 0 && !c->currentLevel &&
                                     c->currentGame == IdleGameController::CurrentGame::IdleGame;
            const bool boardLooked = Tally(s, "sponsored board looks") > 0;
            if ((judged && run.gamePlayedToItsEnd && boardLooked) || now > 600) engine::Application::Quit();
        };
        run.exitCode = autoplay::PlayInWindow(rt, seed, 0, window).exitCode;
        run.summary = player.summary();
        run.endedAt = engine::Time::time();
    }
    return run;
}

TEST(SchoolWindowPlay, JudgesACardAndPlaysARoomsMiniGameInsideTheSchool) {
    engine::LogCapture log;
    for (std::uint64_t seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const SchoolRun run = PlayTheSchool(seed);
        const std::string text = run.summary.Text();
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_FALSE(run.leftTheSchool) << "the visit ended first, at " << run.endedAt << " s\n" << text;
        EXPECT_GE(Tally(run.summary, "students admitted") + Tally(run.summary, "students rejected"), 1)
            << text;
        EXPECT_EQ(Tally(run.summary, "rooms unlocked"), 1) << text;
        EXPECT_EQ(Tally(run.summary, "school mini-games"), 1) << text;
        EXPECT_TRUE(run.gamePlayedToItsEnd) << text;
        // After the game, the sponsored board by the south wall: its card shown while standing by it.
        EXPECT_EQ(Tally(run.summary, "sponsored board looks"), 1) << text;
        // From the pad's corner of the room: a few seconds' walk and the 2 s ring, never a circling.
        EXPECT_LT(run.padWaitedFor, 10.0) << text;
        EXPECT_EQ(run.summary.stall, "") << text;
    }
}

} // namespace
