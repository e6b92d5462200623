/*
 * Drives the fade overlay, the splash and the delayed scene loader through simulated time and
 * checks their state at chosen frames. ShellTest builds an overlay on demand and steps the runtime
 * in frames of fixed length, so a test can look just before and just after an event. SplashTest
 * adds a splash scene and a classroom scene on top of that. Several tests set the time scale to 0
 * to tell real-time behaviour from game-time behaviour, and set it back to 1 because it is static.
 */
#include "game/shell/LoadSceneManager.h"
#include "game/shell/Splash.h"
#include "game/shell/Transition.h"

#include "tests/support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

namespace {

// Frames of 1/64 s, exact in binary, so the marks of the timelines fall on frames.
constexpr double kDt = 1.0 / 64.0;

class ShellTest : public sdtest::EngineTest {
protected:
    void Run(double seconds) { rt.Advance(seconds, kDt); }

    // Builds an overlay in its idle state, with the canvas off and the black image fully
    // transparent, so that any change seen later comes from a fade.
    Transition* MakeOverlay(const char* name = "Transition") {
        engine::Runtime::BuildScope scope(rt);
        auto* go = engine::GameObject::Create(name);
        auto* t = go->AddComponent<Transition>();
        t->canvas = go->AddComponent<engine::Canvas>();
        t->canvas->SetEnabled(false);
        auto* black = engine::GameObject::Create("Black", go->transform());
        t->blackImg = black->AddComponent<engine::Image>();
        t->blackImg->SetColor(engine::Color(0, 0, 0, 0));
        return t;
    }
    float Alpha() { return Transition::instance->blackImg->color().a; }
    bool CanvasOn() { return Transition::instance->canvas->enabled(); }
};

// ---------------------------------------------------------------- fades

TEST_F(ShellTest, FadeInRunsItsCallbackBeforeAnyBlackShows) {
    MakeOverlay();
    // Both start values differ from the expected ones, so the test also fails if the callback is
    // not run. No frame is advanced, so it has to run inside FadeIn itself.
    float alphaInCallback = -1;
    bool canvasInCallback = false;
    Transition::FadeIn(
        [&] {
            alphaInCallback = Alpha();
            canvasInCallback = CanvasOn();
        },
        0.5f);
    EXPECT_EQ(alphaInCallback, 0.0f);
    EXPECT_TRUE(canvasInCallback);
}

// Fades run in real time: the same timeline at time scale 1 and 0.
TEST_F(ShellTest, FadeTimelinesIgnoreTheTimeScale) {
    MakeOverlay();
    // The second pass starts from what the first one leaves, a transparent image and a disabled
    // canvas, which is also how MakeOverlay sets them up.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        Transition::FadeIn(nullptr, 0.5f);
        Run(0.25);
        EXPECT_GT(Alpha(), 0.0f);
        EXPECT_LT(Alpha(), 1.0f);
        Run(0.25);
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);
        EXPECT_TRUE(CanvasOn()) << "a fade-in leaves the screen black and blocking";

        int done = 0;
        Transition::FadeOut([&] { ++done; }, 0.4f);
        // Starting a fade-out must not change the alpha at once; the screen is still black until
        // frames run.
        EXPECT_FLOAT_EQ(Alpha(), 1.0f);
        struct Row {
            double at;
            bool canvas;
            int done;
        };
        // Row times count from the start of the fade-out, so each step runs only the difference
        // from the row before. With 0.4 * 64 = 25.6, the fade is still going after frame 25
        // (0.390625 s) and over after frame 26 (0.40625 s).
        double now = 0;
        // 0.4 s ends within the 26th frame of 1/64 s.
        for (const Row& row :
             {Row{0.2, true, 0}, Row{25 * kDt, true, 0}, Row{26 * kDt, false, 1}, Row{1.0, false, 1}}) {
            Run(row.at - now);
            now = row.at;
            SCOPED_TRACE(row.at);
            EXPECT_EQ(CanvasOn(), row.canvas);
            EXPECT_EQ(done, row.done);
        }
        EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(ShellTest, FadeOutWithoutCallbackStillDisablesTheCanvas) {
    MakeOverlay();
    Transition::FadeOut(nullptr, 0.5f);
    // MakeOverlay left the canvas off, so this shows that FadeOut switches it on itself.
    EXPECT_TRUE(CanvasOn());
    Run(0.5);
    EXPECT_FALSE(CanvasOn());
}

TEST_F(ShellTest, LaterFadeWinsAndOnlyFadeOutSwitchesTheCanvasOff) {
    MakeOverlay();
    // The fade-out would run from 0 to 1.0 s. The fade-in starts at 0.25 s and ends at 0.5 s,
    // where the alpha is checked; the last step reaches 1.0 s, where the end of the fade-out takes
    // effect.
    Transition::FadeOut(nullptr, 1.0f);
    Run(0.25);
    Transition::FadeIn(nullptr, 0.25f);
    Run(0.25);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f) << "the later fade-in holds the alpha";
    Run(0.5);
    EXPECT_FALSE(CanvasOn()) << "the fade-out still ends and switches the canvas off";
}

// No overlay is made and no frame is run, so both callbacks must fire inside the calls. Otherwise
// a flow that waits for a fade would stop when there is no overlay.
TEST_F(ShellTest, WithoutOverlayTheFlowStillGoesOn) {
    int in = 0, out = 0;
    Transition::FadeIn([&] { ++in; }, 0.5f);
    Transition::FadeOut([&] { ++out; }, 0.5f);
    EXPECT_EQ(in, 1);
    EXPECT_EQ(out, 1);
}

TEST_F(ShellTest, SecondOverlayDestroysItselfAndTheFirstKeepsWorking) {
    rt.RegisterScene(0, "A", [](engine::Scene&) {});
    rt.RegisterScene(1, "B", [this](engine::Scene&) { MakeOverlay("Transition (copy)"); });
    Transition* first = MakeOverlay();
    // The Ref can report that its object is gone, which the raw pointer cannot.
    engine::Ref<Transition> firstRef(first);
    rt.LoadScene(1);
    Run(kDt * 2);
    EXPECT_TRUE(firstRef);
    EXPECT_EQ(Transition::instance, firstRef);
    EXPECT_EQ(rt.FindObjectsOfType<Transition>().size(), 1u);
    int done = 0;
    Transition::FadeOut([&] { ++done; }, 0.25f);
    Run(0.25);
    EXPECT_EQ(done, 1);
}

// ---------------------------------------------------------------- splash

class SplashTest : public ShellTest {
protected:
    void SetUp() override {
        // The builder runs at each load of scene 0 and points splash and fill at the new objects.
        // They belong to that scene, so tests read them only before scene 1 takes over.
        rt.RegisterScene(0, "Splash", [this](engine::Scene&) {
            auto* go = engine::GameObject::Create("Splash");
            splash = go->AddComponent<Splash>();
            auto* bar = engine::GameObject::Create("Fill", go->transform());
            fill = bar->AddComponent<engine::Image>();
            fill->SetType(engine::Image::Type::Filled);
            fill->SetFillAmount(0);
            splash->fillBar = fill;
        });
        rt.RegisterScene(1, "Classroom", [](engine::Scene&) { engine::GameObject::Create("Classroom"); });
    }
    Splash* splash = nullptr;
    engine::Image* fill = nullptr;
};

// Scene 1 comes `duration` seconds of real time after the splash starts, paused or not.
TEST_F(SplashTest, ClassroomFollowsAfterTheDurationInRealTime) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        engine::Time::SetTimeScale(scale);
        rt.LoadScene(0);
        rt.ProcessPendingLoad();
        const double start = engine::Time::unscaledTime();
        Run(1.0);
        EXPECT_EQ(rt.activeScene().buildIndex(), 0);
        EXPECT_GT(fill->fillAmount(), 0.0f) << "the bar fills over the same real time";
        EXPECT_LT(fill->fillAmount(), 1.0f);
        // Together with the first second this makes 127 of the 128 frames in two seconds, the last
        // moment at which the splash must still be waiting.
        Run(1.0 - kDt);
        EXPECT_EQ(rt.activeScene().buildIndex(), 0);
        Run(kDt);
        EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
        Run(kDt); // the load runs at the start of the next frame
        EXPECT_EQ(rt.activeScene().buildIndex(), 1);
        // The load comes in frame 129, and 129 / 64 = 2.015625 s.
        EXPECT_NEAR(engine::Time::unscaledTime() - start, 2.0 + kDt, 1e-9);
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(SplashTest, SplashRunsTheOutfitKeyMigration) {
    engine::PlayerPrefs::SetInt("IsCharacterSelected", 1); // the female teacher
    engine::PlayerPrefs::SetInt("SkinUnlocked2", 1);
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    Run(kDt);
    // The old key names no teacher. The selected character decides which one it goes to, so
    // SkinUnlocked2 becomes SkinUnlockedFemale2 within the first frame of the splash.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SkinUnlockedFemale2", 0), 1);
}

TEST_F(SplashTest, LeavingTheSplashKillsRunningTweensWithoutCompleting) {
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    bool completed = false;
    float value = 0;
    // Ten seconds is far longer than the splash, so the tween is still running when scene 1 loads.
    // It counts as killed only if nothing is playing, its completion callback has not run and the
    // value has stopped short of 1.
    engine::Tweens::To<float>([&] { return value; }, [&](float v) { value = v; }, 1.0f, 10.0f)
        .SetUpdate(true)
        .OnComplete([&] { completed = true; });
    Run(2.0 + 2 * kDt);
    ASSERT_EQ(rt.activeScene().buildIndex(), 1);
    EXPECT_EQ(engine::Tweens::TotalPlayingTweens(), 0);
    EXPECT_FALSE(completed);
    EXPECT_LT(value, 1.0f);
}

// ---------------------------------------------------------------- LoadSceneManager

TEST_F(ShellTest, LoadSceneManagerLoadsByNameAfterItsDelayInGameTime) {
    rt.RegisterScene(0, "Boot", [](engine::Scene&) {
        auto* m = engine::GameObject::Create("Loader")->AddComponent<LoadSceneManager>();
        m->delay = 1.0f;
        m->sceneName = "MainMenu";
    });
    rt.RegisterScene(1, "MainMenu", [](engine::Scene&) {});
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    engine::Time::SetTimeScale(0);
    // Three times the delay passes in real time, yet none of it may count towards the delay.
    Run(3);
    EXPECT_EQ(rt.activeScene().buildIndex(), 0) << "game time stands still at scale 0";
    engine::Time::SetTimeScale(1);
    Run(1 - kDt);
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
    // After 63 frames the delay is one frame short. Three more leave room for its end and for the
    // load that follows.
    Run(3 * kDt);
    EXPECT_EQ(rt.activeScene().name(), "MainMenu");
}

TEST_F(ShellTest, LoadSceneManagerWithUnknownSceneReportsIt) {
    rt.RegisterScene(0, "Boot", [](engine::Scene&) {
        auto* m = engine::GameObject::Create("Loader")->AddComponent<LoadSceneManager>();
        m->delay = 0.0f;
        m->sceneName = "Nowhere";
    });
    rt.LoadScene(0);
    rt.ProcessPendingLoad();
    Run(0.5);
    // A failed load leaves the current scene active, and the error has to contain the requested
    // name.
    EXPECT_EQ(rt.activeScene().buildIndex(), 0);
    EXPECT_TRUE(log->Contains(engine::LogLevel::Error, "Nowhere"));
}

} // namespace
